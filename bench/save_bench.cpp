// The save of a full board of 20 pieces on the SQLite store, and the load that rebuilds it.
// Goals: a save under 1 ms; a load with the board rebuilt under 5 ms.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>

#include "bench/AllocationCounter.h"
#include "engine/Audio.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Services.h"
#include "engine/Sprites.h"
#include "engine/SqliteStore.h"
#include "game/board/GameManager.h"
#include "game/board/Map.h"
#include "game/board/MinionsManager.h"
#include "game/boosts/UnlockCellForVideo.h"
#include "game/core/Save.h"
#include "game/scene/MainScene.h"

namespace fs = std::filesystem;

namespace {

constexpr float kFrame = 1.0f / 40.0f;

// The main scene on a SQLite store in a folder of its own, removed afterwards.
struct Game {
    explicit Game(const char* name)
        : dir(fs::temp_directory_path() / ("mf_save_bench_" + std::to_string(getpid()) + "_" + name)),
          clock(mf::TicksFromDateTime(2026, 1, 1, 12).value()) {
        mf::Log::SetEcho(false);
        fs::remove_all(dir);
        fs::create_directories(dir);
        store = mf::SqliteStore::Open((dir / "prefs.db").string());
        services.store = store.get();
        services.clock = &clock;
        services.random = &random;
        services.audio = &audio;
        services.sprites = &sprites;
        services.dataDir = dir.string();
    }
    ~Game() {
        scene.reset();
        store.reset();
        fs::remove_all(dir);
    }
    void Build() {
        scene.reset();
        scene = std::make_unique<mf::Scene>(services);
        mf::BuildMainScene(*scene, content);
    }
    void Frame() { scene->Frame(kFrame); }
    // Every cell of the board holds a piece.
    void FillBoard() {
        // The locked cells open first.
        mf::Features::UnlockCellForVideo::Instance->CountVideos(10);
        for (std::size_t i = 0; i < mf::Map::Instance->Cells.size(); ++i)
            mf::MinionsManager::Instance->SpawnMinionExecute(mf::Map::Instance->Cells[i], nullptr,
                                                             static_cast<int>(i % 9) * 3, 0);
        Frame();
    }

    fs::path dir;
    mf::TestClock clock;
    mf::Random random{1};
    mf::NullAudio audio;
    mf::SpriteRegistry sprites;
    std::unique_ptr<mf::KeyValueStore> store;
    mf::Services services;
    mf::MainSceneContent content = mf::LoadMainSceneContent(MF_SOURCE_DIR "/content");
    std::unique_ptr<mf::Scene> scene;
};

// One save of the wallet and 20 pieces: one batch, one synced commit.
void BM_SaveFullBoard(benchmark::State& state) {
    Game g("save");
    g.Build();
    g.Frame();
    g.FillBoard();
    g.scene->time().timeSinceLevelLoad = 4;
    // Late in the game the wallet holds amounts where a coin more is no change at all.
    if (state.range(0) == 1) mf::GameManager::Instance->TotalCoins = 1e40;
    mf::Save& save = *mf::Save::Instance;
    long long allocations = 0;
    std::string lastWritten;
    for (auto _ : state) {
        long long before = mf::bench::Allocations();
        if (!save.SaveToVaultry()) state.SkipWithError("the save was refused");
        allocations += mf::bench::Allocations() - before;
        // The next save has something new to write, as after a stretch of play. The next double
        // up: adding a coin changes nothing once the wallet is large (1e40 + 1 == 1e40).
        double& coins = mf::GameManager::Instance->TotalCoins;
        coins = std::nextafter(coins, std::numeric_limits<double>::infinity());
        // What was written is the proof: a save that wrote the same text again timed nothing.
        std::string written = g.store->GetString(mf::SaveKeys::TotalCoins);
        if (written == lastWritten) state.SkipWithError("the save wrote the same coins twice");
        lastWritten = std::move(written);
    }
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
// Arg 0: an early wallet; arg 1: a late one (1e40 coins).
BENCHMARK(BM_SaveFullBoard)->Unit(benchmark::kMicrosecond)->Arg(0)->Arg(1);

// The load of that save into a freshly built scene and the rebuild of its 20 pieces: the save's
// start, the spawns of cells 0 to 11, and a second later those of cells 12 to 19. The scene's own
// building is not counted.
void BM_LoadAndRebuildFullBoard(benchmark::State& state) {
    Game g("load");
    g.Build();
    g.Frame();
    g.FillBoard();
    g.scene->time().timeSinceLevelLoad = 4;
    mf::Save::Instance->SaveToVaultry();
    long long allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        g.Build();
        state.ResumeTiming();
        long long before = mf::bench::Allocations();
        g.Frame();  // every component starts; the save loads and spawns the first cells
        g.Frame();  // those pieces land
        g.scene->time().time += 1.0;
        g.Frame();  // the second half is spawned
        g.Frame();  // and lands
        allocations += mf::bench::Allocations() - before;
        if (mf::MinionsManager::Instance->Minions.size() != mf::Map::Instance->Cells.size())
            state.SkipWithError("the board did not come back whole");
    }
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LoadAndRebuildFullBoard)->Unit(benchmark::kMicrosecond);

// Opening the store file that holds the save, as a new process does before the scene exists.
void BM_OpenStoreWithSave(benchmark::State& state) {
    Game g("open");
    g.Build();
    g.Frame();
    g.FillBoard();
    g.scene->time().timeSinceLevelLoad = 4;
    mf::Save::Instance->SaveToVaultry();
    g.scene.reset();
    const std::string path = (g.dir / "prefs.db").string();
    for (auto _ : state) benchmark::DoNotOptimize(mf::SqliteStore::Open(path));
}
BENCHMARK(BM_OpenStoreWithSave)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
