// Cost of the production tick on a full board: 20 pieces each paying into the wallet, refreshing the
// coin label, the cell's popup (text and tweens) and its static label. Reported per tick, with the
// heap allocations per tick (goal: none once the board has settled).
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/Audio.h"
#include "engine/Log.h"
#include "game/board/MinionsManager.h"
#include "game/boosts/UnlockCellForVideo.h"
#include "game/scene/GameApp.h"
#include "game/scene/ProtocolOps.h"

#include "bench/AllocationCounter.h"

using mf::bench::g_allocations;

namespace {

// An audio output that keeps nothing, so the bench measures the game and not a recorder.
class SilentAudio : public mf::AudioOutput {
  public:
    void LoadClips(const mf::ClipBank&) override {}
    void PlayOneShot(int, float) override {}
    void SetMusic(int, bool) override {}
    void SetMusicVolume(float) override {}
    void SetMusicPitch(float) override {}
    void SetSoundVolume(float) override {}
};

constexpr float kFrame = 1.0f / 40.0f;

// An app with a full board of pieces of mixed tiers, run long enough for every pool to settle.
std::unique_ptr<mf::GameApp> FullBoard() {
    mf::Log::SetEcho(false);
    auto app = std::make_unique<mf::GameApp>(mf::AppOptions{});
    app->SetAudio(std::make_unique<SilentAudio>());
    app->Start();
    app->Frame(kFrame);
    // Every cell open, the locked ones too.
    mf::Features::UnlockCellForVideo::Instance->CountVideos(10);
    nlohmann::json spawns = nlohmann::json::array();
    for (int cell = 0; cell < 20; ++cell) spawns.push_back({{"tier", cell * 17 % 300}, {"cell", cell}});
    mf::CheatOp(*app, {{"spawn", spawns}});
    for (int i = 0; i < 400; ++i) app->Frame(kFrame);
    return app;
}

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

BENCHMARK_MAIN();
