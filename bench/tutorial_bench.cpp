// Cost of a frame of the whole game while a new player is guided: the welcome waiting for Next,
// and the merge step with the finger showing the drag every 1.5 s. Reported per frame and per
// finger pass, with the heap allocations (goal: none, once the tween pool has settled).
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/Log.h"
#include "game/scene/GameApp.h"
#include "game/shell/TutorialManager.h"

#include "bench/AllocationCounter.h"
#include "bench/GameWorld.h"
#include "bench/Goals.h"

using mf::bench::g_allocations;

namespace {

using mf::bench::kFrame;

// A new player's game (no stored step), one frame in.
std::unique_ptr<mf::GameApp> NewPlayer() {
    mf::Log::SetEcho(false);
    mf::AppOptions options;
    auto app = std::make_unique<mf::GameApp>(options);
    app->SetAudio(std::make_unique<mf::bench::SilentAudio>());
    app->Start();
    app->Frame(kFrame);
    return app;
}

// Past the start's one-off work (the play time's first date is stored 6 s in).
constexpr int kSettleFrames = 6 * 40 + 10;

void BM_WelcomeFrame(benchmark::State& state) {
    auto app = NewPlayer();
    for (int i = 0; i < kSettleFrames; ++i) app->Frame(kFrame);
    long long before = g_allocations.load();
    for (auto _ : state) app->Frame(kFrame);
    state.counters["allocs_per_frame"] = benchmark::Counter(
        static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations()));
    if (mf::TutorialManager::Instance->currentStep != mf::TutorialStep::Welcome)
        state.SkipWithError("the welcome ended while it was measured");
}
// The rest of the welcome's 10 s.
BENCHMARK(BM_WelcomeFrame)->Iterations(140);

// One finger pass (1.5 s) of the merge step, before the pieces merge by themselves 10 s into it.
void BM_MergeStepFingerPass(benchmark::State& state) {
    auto app = NewPlayer();
    // The welcome goes on by itself at 10 s; the first banner shows at 10 s too.
    for (int i = 0; i < 11 * 40 + 80; ++i) app->Frame(kFrame);
    long long before = g_allocations.load();
    for (auto _ : state)
        for (int i = 0; i < 60; ++i) app->Frame(kFrame);
    state.counters["allocs_per_pass"] = benchmark::Counter(
        static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations()));
    if (mf::TutorialManager::Instance->currentStep != mf::TutorialStep::IdenticalCanBeMerged)
        state.SkipWithError("the merge step ended while it was measured");
}
BENCHMARK(BM_MergeStepFingerPass)->Iterations(4)->Unit(benchmark::kMicrosecond);

}  // namespace
int main(int argc, char** argv) {
    using mf::bench::Goal;
    return mf::bench::RunWithGoals(
        argc, argv,
        {Goal::NoAllocations("BM_WelcomeFrame/iterations:140", "allocs_per_frame"),
         Goal::NoAllocations("BM_MergeStepFingerPass/iterations:4", "allocs_per_pass")});
}
