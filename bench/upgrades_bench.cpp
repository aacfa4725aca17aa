// Cost of the upgrade markers on the per-coin path: every coin change refreshes the three main-screen
// shortcuts (their affordability, button look and marker). Reported per coin change, with the heap
// allocations per change. Goal: none; the program exits with status 1 when a change allocates.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "engine/Log.h"
#include "game/board/GameManager.h"
#include "game/progression/BuyingFactor.h"
#include "game/progression/UpgradeBase.h"
#include "game/progression/UpgradesManager.h"
#include "game/scene/GameApp.h"

#include "bench/AllocationCounter.h"
#include "bench/Goals.h"
#include "tests/support/FinishedGame.h"

using mf::bench::g_allocations;

namespace {

constexpr float kFrame = 1.0f / 40.0f;

// The main scene with the three shortcuts at levels whose markers can show.
std::unique_ptr<mf::GameApp> Game() {
    mf::Log::SetEcho(false);
    auto app = std::make_unique<mf::GameApp>(mf::FinishedGame());
    app->Start();
    for (int i = 0; i < 120; ++i) app->Frame(kFrame);
    return app;
}

// Coins that swing across the shortcuts' prices, so buttons and markers change look at every call.
void BM_CoinChangeRefreshesMarkers(benchmark::State& state) {
    auto app = Game();
    mf::GameManager* wallet = mf::GameManager::Instance;
    double price = mf::UpgradesManager::Instance->At(mf::UpgradesManager::kProfit)->NextPrice();
    for (int i = 0; i < 64; ++i) wallet->AddCoins(i % 2 ? price : -price);
    wallet->AddCoins(-wallet->TotalCoins);
    long long before = g_allocations.load();
    bool up = true;
    for (auto _ : state) {
        wallet->AddCoins(up ? price : -price);
        up = !up;
    }
    double perChange =
        static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations());
    state.counters["allocs_per_change"] = benchmark::Counter(perChange);
    if (perChange > 0) {
        state.SkipWithError("a coin change allocated");
    }
}
BENCHMARK(BM_CoinChangeRefreshesMarkers);

// The same with the Max factor and the panel open: every coin change also rewrites what a tap on
// each shortcut and each row would charge.
void BM_CoinChangeRefreshesMaxCharges(benchmark::State& state) {
    auto app = Game();
    mf::GameManager* wallet = mf::GameManager::Instance;
    mf::UpgradesManager* manager = mf::UpgradesManager::Instance;
    manager->OnClick_OpenUpgradesPanel();
    manager->BuyingFactor->OnClick_Switch(1);
    double price = manager->At(mf::UpgradesManager::kProfit)->NextPrice() * 40;
    for (int i = 0; i < 64; ++i) wallet->AddCoins(i % 2 ? price : -price);
    wallet->AddCoins(-wallet->TotalCoins);
    long long before = g_allocations.load();
    bool up = true;
    for (auto _ : state) {
        wallet->AddCoins(up ? price : -price);
        up = !up;
    }
    double perChange =
        static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations());
    state.counters["allocs_per_change"] = benchmark::Counter(perChange);
    if (perChange > 0) {
        state.SkipWithError("a coin change allocated");
    }
}
BENCHMARK(BM_CoinChangeRefreshesMaxCharges);

}  // namespace

int main(int argc, char** argv) {
    using mf::bench::Goal;
    return mf::bench::RunWithGoals(
        argc, argv,
        {Goal::NoAllocations("BM_CoinChangeRefreshesMarkers", "allocs_per_change"),
         Goal::NoAllocations("BM_CoinChangeRefreshesMaxCharges", "allocs_per_change")});
}
