// How fast the game runs headless, in game-seconds per wall-second: a full board of 20 pieces with
// every feature of the main scene running (goal: at least 50,000, and no heap allocation in a
// steady frame), and the bot playing an hour from a new game (goal: at least 10,000).
#include <benchmark/benchmark.h>

#include "game/protocol/Bot.h"
#include "game/protocol/DropsOps.h"

#include "bench/AllocationCounter.h"
#include "bench/GameWorld.h"
#include "bench/Goals.h"

using mf::bench::g_allocations;
using mf::bench::kFrame;

namespace {

constexpr int kFramesPerRound = 400;  // ten seconds of play

void BM_FullBoard(benchmark::State& state) {
    auto app = mf::bench::FullBoard();
    long long before = g_allocations.load();
    long long frames = 0;
    for (auto _ : state) {
        for (int i = 0; i < kFramesPerRound; ++i) app->Frame(kFrame);
        frames += kFramesPerRound;
    }
    // Counted before the counters are added: adding one allocates.
    double allocations = static_cast<double>(g_allocations.load() - before);
    state.counters["allocs_per_frame"] = allocations / static_cast<double>(frames ? frames : 1);
    state.counters["game_s_per_wall_s"] = benchmark::Counter(static_cast<double>(kFramesPerRound) * kFrame,
                                                             benchmark::Counter::kIsIterationInvariantRate);
}
// Repeated, and held to the median: the machine is shared.
BENCHMARK(BM_FullBoard)->Unit(benchmark::kMicrosecond)->UseRealTime()->Repetitions(5);

// An hour of the bot from a new game: merges, crates, the shop, level-ups and videos.
void BM_BotHour(benchmark::State& state) {
    constexpr double kSeconds = 3600;
    for (auto _ : state) {
        state.PauseTiming();
        auto app = mf::bench::NewGame();
        state.ResumeTiming();
        auto reply = mf::BotOp(*app, {{"seconds", kSeconds}, {"seed", 1}});
        benchmark::DoNotOptimize(reply);
        state.PauseTiming();
        app.reset();
        state.ResumeTiming();
    }
    state.counters["game_s_per_wall_s"] =
        benchmark::Counter(kSeconds, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_BotHour)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
    using mf::bench::Goal;
    return mf::bench::RunWithGoals(
        argc, argv,
        {Goal::AtLeast("BM_FullBoard/repeats:5/real_time", "game_s_per_wall_s", 50000),
         Goal::NoAllocations("BM_FullBoard/repeats:5/real_time", "allocs_per_frame"),
         Goal::AtLeast("BM_BotHour/iterations:1/repeats:5/real_time", "game_s_per_wall_s", 10000)});
}
