// Per-frame cost of the daily reward and the reward boxes with everything counting at once: the daily
// wait with its two clocks and bar (rewritten each minute), the gift's cooldown with its clock
// (rewritten each second), the mystery and coin boxes' countdowns and a crate owed waiting on a full
// board. Goal: no heap allocation in their frame steps. The program exits with status 1 when the goal
// is missed.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <vector>

#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "game/events/CoinsBox.h"
#include "game/events/CratesOwed.h"
#include "game/events/DailyReward.h"
#include "game/events/GiftBox.h"
#include "game/events/MysteryBox.h"
#include "game/protocol/ProtocolOps.h"
#include "game/scene/GameApp.h"

#include "bench/AllocationCounter.h"
#include "bench/Goals.h"
#include "tests/support/FinishedGame.h"

using mf::bench::g_allocations;

namespace {

constexpr float kFrame = 1.0f / 40.0f;

// A full board of pieces that never pair, a daily claim waiting, the gift cooling down, both box
// countdowns running and the daily crate owed.
struct RewardsGame {
    mf::GameApp app{mf::FinishedGame()};
    std::vector<mf::Component*> updates;
    mf::DailyReward::Timer* timer = nullptr;

    RewardsGame() {
        mf::Log::SetEcho(false);
        app.Start();
        for (int i = 0; i < 40 * 4; ++i) app.Frame(kFrame);
        nlohmann::json spawns = nlohmann::json::array();
        for (int i = 0; i < 16; ++i) spawns.push_back({{"tier", 20 + i}, {"cell", i}});
        mf::CheatOp(app, {{"spawn", spawns}, {"bestTier", 40}});
        for (int i = 0; i < 40; ++i) app.Frame(kFrame);
        auto* daily = mf::DailyReward::DailyReward::Instance;
        daily->OnClick_Claim();
        timer = daily->gameObject().GetComponent<mf::DailyReward::Timer>();
        for (int i = 0; i < 40; ++i) app.Frame(kFrame);
        updates = {timer, mf::GiftBox::Instance, mf::MysteryBox::Instance, mf::CoinsBox::Instance,
                   mf::CratesOwed::Instance};
    }
    // What keeps everything counting for as long as the benchmark runs; not part of a frame.
    void Refresh() {
        if (timer->SecondsLeft() < 3600) timer->timeToEnd += 20 * 3600 * mf::kTicksPerSecond;
        auto* gift = mf::GiftBox::Instance;
        if (gift->_currTimer < 2) gift->_currTimer = 90;
        for (float* t : {&mf::MysteryBox::Instance->_currTimer, &mf::CoinsBox::Instance->_currTimer})
            if (*t < 2) *t = 1e6f;
    }
};

// The features' frame steps alone; each round moves the device clock on by a minute and the gift by a
// second, so every clock text is rewritten.
void BM_RewardBoxUpdates(benchmark::State& state) {
    RewardsGame game;
    long long counted = 0;
    for (auto _ : state) {
        state.PauseTiming();
        game.Refresh();
        game.app.MoveClock(60);
        mf::GiftBox::Instance->_currTimer -= 1;
        state.ResumeTiming();
        long long before = g_allocations.load();
        for (mf::Component* c : game.updates) c->Update();
        counted += g_allocations.load() - before;
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(counted) / static_cast<double>(state.iterations()));
    state.counters["crateOwed"] = static_cast<double>(mf::CratesOwed::Instance->Owed().size());
}
BENCHMARK(BM_RewardBoxUpdates);

// Whole frames of that game.
void BM_FrameWithRewardBoxes(benchmark::State& state) {
    RewardsGame game;
    long long counted = 0;
    for (auto _ : state) {
        state.PauseTiming();
        game.Refresh();
        state.ResumeTiming();
        long long before = g_allocations.load();
        game.app.Frame(kFrame);
        counted += g_allocations.load() - before;
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(counted) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_FrameWithRewardBoxes)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    using mf::bench::Goal;
    // A whole frame also carries the other features' occasional allocations, so its counter is
    // reported and the goal is on these features' own steps.
    return mf::bench::RunWithGoals(argc, argv,
                                   {Goal::NoAllocations("BM_RewardBoxUpdates", "allocs_per_frame")});
}
