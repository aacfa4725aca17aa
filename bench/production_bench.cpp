// Cost of the production tick on a full board: 20 pieces each paying into the wallet, refreshing the
// coin label, the cell's popup (text and tweens) and its static label. Reported per tick, with the
// heap allocations per tick (goal: none once the board has settled).
#include <benchmark/benchmark.h>

#include <memory>

#include "game/board/MinionsManager.h"

#include "bench/AllocationCounter.h"
#include "bench/GameWorld.h"
#include "bench/Goals.h"

using mf::bench::FullBoard;
using mf::bench::g_allocations;
using mf::bench::kFrame;

namespace {

void BM_ProductionTick(benchmark::State& state) {
    auto app = FullBoard();
    mf::MinionsManager* mm = mf::MinionsManager::Instance;
    for (int i = 0; i < 8; ++i) mm->ProduceCoins();
    long long before = g_allocations.load();
    for (auto _ : state) mm->ProduceCoins();
    state.counters["allocs_per_tick"] = benchmark::Counter(
        static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_ProductionTick);

// The tick as the game meets it: one tick every 80 frames, the frames animating the popups between.
void BM_TwoSecondsOfPlay(benchmark::State& state) {
    auto app = FullBoard();
    long long before = g_allocations.load();
    for (auto _ : state)
        for (int i = 0; i < 80; ++i) app->Frame(kFrame);
    state.counters["allocs_per_2s"] = benchmark::Counter(static_cast<double>(g_allocations.load() - before) /
                                                         static_cast<double>(state.iterations()));
}
BENCHMARK(BM_TwoSecondsOfPlay)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    using mf::bench::Goal;
    return mf::bench::RunWithGoals(argc, argv,
                                   {Goal::NoAllocations("BM_ProductionTick", "allocs_per_tick"),
                                    Goal::NoAllocations("BM_TwoSecondsOfPlay", "allocs_per_2s")});
}
