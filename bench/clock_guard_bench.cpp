// The clock guard on the per-frame path: a frame's Frame() (the hold and the once-a-minute store of
// the highest time) and the reads of the guarded now that the waits make, with the device clock
// running on and with it set back (a hold). Goal: no heap allocation per frame in either case,
// the once-a-minute write of the highest time included.
#include <benchmark/benchmark.h>

#include "bench/Goals.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/MemoryStore.h"
#include "game/core/ClockGuard.h"

namespace {

using mf::bench::g_allocations;

constexpr double kFrame = 1.0 / 40.0;

// Frames of the guard with five waits reading the guarded now each frame; `heldSeconds` sets the
// device clock that far back first.
void RunFrames(benchmark::State& state, double heldSeconds) {
    mf::Log::SetEcho(false);
    mf::TestClock device(mf::TicksFromDateTime(2026, 6, 1, 12).value(), 60);
    mf::MemoryStore store;
    mf::ClockGuard guard(device, &store);
    guard.Frame(kFrame);  // the first store of the highest time
    device.Advance(-heldSeconds);
    guard.Frame(kFrame);  // a set-back is stored at once
    long long before = g_allocations.load();
    std::int64_t sum = 0;
    for (auto _ : state) {
        device.Advance(kFrame);
        guard.Frame(kFrame);
        for (int wait = 0; wait < 5; ++wait) sum += guard.NowLocalTicks();
    }
    benchmark::DoNotOptimize(sum);
    long long allocations = g_allocations.load() - before;
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    state.counters["held"] = guard.HeldTicks() > 0 ? 1 : 0;
    mf::Log::SetEcho(true);
}

void BM_GuardFrame(benchmark::State& state) {
    RunFrames(state, 0);
}
BENCHMARK(BM_GuardFrame)->Iterations(40 * 600);

void BM_GuardFrameHeld(benchmark::State& state) {
    RunFrames(state, 3600);
}
BENCHMARK(BM_GuardFrameHeld)->Iterations(40 * 600);

}  // namespace

int main(int argc, char** argv) {
    using mf::bench::Goal;
    return mf::bench::RunWithGoals(
        argc, argv,
        {Goal::NoAllocations("BM_GuardFrame/iterations:24000", "allocs_per_frame"),
         Goal::NoAllocations("BM_GuardFrameHeld/iterations:24000", "allocs_per_frame")});
}
