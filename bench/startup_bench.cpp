// How long the game takes to start headless, as the process does before its first command: the
// store opened (made, on a new data folder), the content read, the scene built and its first frame
// run. Goal: a first start on a new data folder within 20 ms (at least 50 starts a second), its
// writes in one batch; a start on a folder with a saved game for comparison.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/AllocationCounter.h"
#include "bench/GameWorld.h"
#include "bench/Goals.h"
#include "game/protocol/Bot.h"

namespace fs = std::filesystem;

namespace {

fs::path Folder(const char* name) {
    return fs::temp_directory_path() / ("mf_startup_bench_" + std::to_string(getpid()) + "_" + name);
}

std::unique_ptr<mf::GameApp> StartOn(const fs::path& folder) {
    mf::AppOptions options;
    options.dataDir = folder.string();
    auto app = std::make_unique<mf::GameApp>(options);
    app->SetAudio(std::make_unique<mf::bench::SilentAudio>());
    app->Start();
    app->Frame(mf::bench::kFrame);
    return app;
}

// Each start on a folder just made, as a new install's first launch.
void BM_FirstStart(benchmark::State& state) {
    mf::Log::SetEcho(false);
    const fs::path folder = Folder("first");
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(folder);
        fs::create_directories(folder);
        state.ResumeTiming();
        auto app = StartOn(folder);
        benchmark::DoNotOptimize(app.get());
        state.PauseTiming();
        app.reset();
        state.ResumeTiming();
    }
    fs::remove_all(folder);
    state.counters["starts_per_s"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
}
// Repeated, and held to the median: the machine (and its disk) is shared.
BENCHMARK(BM_FirstStart)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20)->Repetitions(5);

// Each start on a folder that holds a game saved by a minute of the bot.
void BM_StartWithSave(benchmark::State& state) {
    mf::Log::SetEcho(false);
    const fs::path folder = Folder("saved");
    fs::remove_all(folder);
    fs::create_directories(folder);
    {
        auto app = StartOn(folder);
        mf::BotOp(*app, {{"seconds", 60}, {"seed", 1}});
        app->Quit();
    }
    for (auto _ : state) {
        auto app = StartOn(folder);
        benchmark::DoNotOptimize(app.get());
        state.PauseTiming();
        app.reset();
        state.ResumeTiming();
    }
    fs::remove_all(folder);
    state.counters["starts_per_s"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_StartWithSave)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
    using mf::bench::Goal;
    return mf::bench::RunWithGoals(
        argc, argv, {Goal::AtLeast("BM_FirstStart/iterations:20/repeats:5/real_time", "starts_per_s", 50)});
}
