// Per-frame cost of the ad pacing, the banner view and a running double-production boost, with the
// heap allocations per frame (goal: none; the boost's clocks are written into buffers). The program
// exits with status 1 when a goal is missed.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "game/ads/AdBannerView.h"
#include "game/ads/InterstitialsManager.h"
#include "game/boosts/DoubleCoinsProduction.h"
#include "game/boosts/UnlockCellForVideo.h"
#include "game/protocol/ProtocolOps.h"
#include "game/scene/GameApp.h"

#include "bench/AllocationCounter.h"
#include "bench/Goals.h"
#include "tests/support/FinishedGame.h"

using mf::bench::g_allocations;

namespace {

constexpr float kFrame = 1.0f / 40.0f;

// The game with a full board, the banner on screen and a boost of two hours running.
struct BoostGame {
    mf::GameApp app{mf::FinishedGame()};
    mf::AdBannerView* banner = nullptr;

    BoostGame() {
        mf::Log::SetEcho(false);
        app.Start();
        app.Frame(kFrame);
        // Every cell open, the locked ones too.
        mf::Features::UnlockCellForVideo::Instance->CountVideos(10);
        nlohmann::json spawns = nlohmann::json::array();
        for (int i = 0; i < 20; ++i) spawns.push_back({{"tier", 0}, {"cell", i}});
        mf::CheatOp(app, {{"spawn", spawns}});
        for (int i = 0; i < 12; ++i) mf::DoubleCoinsProduction::Instance->DoubleProductionStart();
        for (int i = 0; i < 40 * 12; ++i) app.Frame(kFrame);
        app.scene().ForEachComponent([this](mf::Component& c) {
            if (auto* view = dynamic_cast<mf::AdBannerView*>(&c)) banner = view;
        });
    }
};

void Report(benchmark::State& state, long long allocations, const char* counter) {
    double perFrame = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters[counter] = benchmark::Counter(perFrame);
    if (allocations != 0) {
        state.SkipWithError("heap allocations on the per-frame path");
    }
}

// The three per-frame steps alone, each frame a second later on the clock so the boost's clocks
// count down through their minutes.
void BM_BoostBannerAndPacingUpdates(benchmark::State& state) {
    BoostGame game;
    mf::DoubleCoinsProduction* boost = mf::DoubleCoinsProduction::Instance;
    mf::InterstitialsManager* pacing = mf::InterstitialsManager::Instance;
    long long before = g_allocations.load();
    for (auto _ : state) {
        game.app.MoveClock(1.0);
        boost->Update();
        pacing->Update();
        if (game.banner) game.banner->Update();
        // Keep the boost running for as long as the benchmark wants; the new video's store write is
        // no part of a frame and is not counted.
        if (boost->SecondsLeft() < 60) {
            long long restart = g_allocations.load();
            boost->DoubleProductionStart();
            before += g_allocations.load() - restart;
        }
    }
    Report(state, g_allocations.load() - before, "allocs_per_frame");
}
BENCHMARK(BM_BoostBannerAndPacingUpdates);

// Whole frames of that game, for the cost of a frame with everything running.
void BM_FrameWithBoostAndBanner(benchmark::State& state) {
    BoostGame game;
    long long before = g_allocations.load();
    for (auto _ : state) game.app.Frame(kFrame);
    state.counters["allocs_per_frame"] = benchmark::Counter(
        static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations()));
    state.counters["boostActive"] = mf::DoubleCoinsProduction::Instance->isActivated ? 1 : 0;
}
BENCHMARK(BM_FrameWithBoostAndBanner)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    using mf::bench::Goal;
    return mf::bench::RunWithGoals(
        argc, argv, {Goal::NoAllocations("BM_BoostBannerAndPacingUpdates", "allocs_per_frame")});
}
