// Cost of the upgrade markers on the per-coin path: every coin change refreshes the three main-screen
// shortcuts (their affordability, button look and marker). Reported per coin change, with the heap
// allocations per change. Goal: none; the program exits with status 1 when a change allocates.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "engine/Log.h"
#include "game/board/GameManager.h"
#include "game/progression/UpgradeBase.h"
#include "game/progression/UpgradesManager.h"
#include "game/scene/GameApp.h"

#include "bench/AllocationCounter.h"
#include "tests/support/FinishedGame.h"

using mf::bench::g_allocations;

namespace {

constexpr float kFrame = 1.0f / 40.0f;
bool g_goalMissed = false;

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
        g_goalMissed = true;
        state.SkipWithError("a coin change allocated");
    }
}
BENCHMARK(BM_CoinChangeRefreshesMarkers);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_goalMissed) std::fprintf(stderr, "upgrades bench: a coin change allocated; the goal is none\n");
    return g_goalMissed ? 1 : 0;
}
