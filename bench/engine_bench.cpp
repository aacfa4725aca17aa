// Frame cost of the scene runtime, and heap allocations per steady frame (goal: none).
#include <benchmark/benchmark.h>

#include "engine/Scene.h"
#include "engine/UI.h"

#include "bench/AllocationCounter.h"
#include "bench/Goals.h"

using mf::bench::g_allocations;

namespace {

// A component with work in Update and a routine that wakes every frame and every half second.
class Busy : public mf::Component {
  public:
    long updates = 0;
    long wakes = 0;
    void Start() override {
        StartCoroutine(EveryFrame());
        StartCoroutine(EveryHalfSecond());
        InvokeRepeating("Tick", 1.0f, 1.0f, [this] { ++wakes; });
    }
    void Update() override { ++updates; }

  private:
    mf::Routine EveryFrame() {
        for (;;) {
            co_await mf::NextFrame{};
            ++wakes;
        }
    }
    mf::Routine EveryHalfSecond() {
        for (;;) {
            co_await mf::WaitForSeconds{0.5f};
            ++wakes;
        }
    }
};

void BuildBusyScene(mf::Scene& scene, int count) {
    mf::GameObject* root = scene.CreateObject("Canvas");
    for (int i = 0; i < count; ++i) {
        mf::GameObject* o = scene.CreateObject("Busy", root);
        o->AddComponent<mf::Image>();
        o->AddComponent<Busy>();
        // A tween that loops for ever keeps the tween runner busy too.
        if (i % 10 == 0) scene.tweens().Scale(o, {1.1f, 1.1f}, 0.5f).SetLoops(-1, true);
    }
}

void BM_FrameOfThousandComponents(benchmark::State& state) {
    mf::Scene scene;
    BuildBusyScene(scene, static_cast<int>(state.range(0)));
    for (int i = 0; i < 80; ++i) scene.Frame(1.0f / 40.0f);  // past Start and the first waits
    long long before = g_allocations.load();
    long frames = 0;
    for (auto _ : state) {
        scene.Frame(1.0f / 40.0f);
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(g_allocations.load() - before) / static_cast<double>(frames ? frames : 1);
}
BENCHMARK(BM_FrameOfThousandComponents)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    using mf::bench::Goal;
    return mf::bench::RunWithGoals(
        argc, argv, {Goal::NoAllocations("BM_FrameOfThousandComponents/1000", "allocs_per_frame")});
}
