// Cost of the level bar's refresh on the per-production path: every production of every piece adds
// level points, moves the bar (a fill tween) and keeps the label. Reported per call, with the heap
// allocations per call (goal: none once the tween pool has settled).
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/Log.h"
#include "engine/MemoryStore.h"
#include "engine/Scene.h"
#include "engine/Services.h"
#include "engine/Sprites.h"
#include "game/progression/LevelsManager.h"
#include "game/scene/LevelsScene.h"

#include "bench/AllocationCounter.h"
#include "bench/Goals.h"

using mf::bench::g_allocations;

namespace {

constexpr float kFrame = 1.0f / 40.0f;

struct LevelsScene {
    mf::MemoryStore store;
    mf::SpriteRegistry sprites;
    std::unique_ptr<mf::Scene> scene;
    mf::Levels::LevelsManager* levels = nullptr;

    LevelsScene() {
        mf::Log::SetEcho(false);
        mf::Services s;
        s.store = &store;
        s.sprites = &sprites;
        scene = std::make_unique<mf::Scene>(s);
        mf::GameObject* canvas = scene->CreateObject("Canvas");
        levels = mf::BuildLevelsScene(*scene, canvas).levelsManager;
        for (int i = 0; i < 8; ++i) scene->Frame(kFrame);
        // A level whose threshold is far away, so every call takes the bar-moving path.
        levels->currentLevel = 40;
    }
};

void BM_AddPoints(benchmark::State& state) {
    LevelsScene world;
    for (int i = 0; i < 64; ++i) world.levels->AddPoints(1);
    long long before = g_allocations.load();
    for (auto _ : state) world.levels->AddPoints(1);
    state.counters["allocs_per_call"] = benchmark::Counter(
        static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_AddPoints);

// A board's worth of productions (20 pieces) and the frames of the tween that follows.
void BM_TwentyProductionsAndTheirFrames(benchmark::State& state) {
    LevelsScene world;
    for (int i = 0; i < 4; ++i) {
        for (int p = 0; p < 20; ++p) world.levels->AddPoints(1);
        for (int f = 0; f < 10; ++f) world.scene->Frame(kFrame);
    }
    long long before = g_allocations.load();
    for (auto _ : state) {
        for (int p = 0; p < 20; ++p) world.levels->AddPoints(1);
        for (int f = 0; f < 10; ++f) world.scene->Frame(kFrame);
    }
    state.counters["allocs_per_round"] = benchmark::Counter(
        static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_TwentyProductionsAndTheirFrames)->Unit(benchmark::kMicrosecond);

}  // namespace
int main(int argc, char** argv) {
    using mf::bench::Goal;
    return mf::bench::RunWithGoals(
        argc, argv,
        {Goal::NoAllocations("BM_AddPoints", "allocs_per_call"),
         Goal::NoAllocations("BM_TwentyProductionsAndTheirFrames", "allocs_per_round")});
}
