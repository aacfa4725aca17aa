#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/Log.h"
#include "engine/SqliteStore.h"

namespace fs = std::filesystem;

namespace {

// A store file of its own per benchmark, removed afterwards.
struct TempStore {
    explicit TempStore(const char* name)
        : dir(fs::temp_directory_path() / ("mf_store_bench_" + std::to_string(getpid()) + "_" + name)) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        store = mf::SqliteStore::Open((dir / "prefs.db").string());
    }
    ~TempStore() {
        store.reset();
        fs::remove_all(dir);
    }
    fs::path dir;
    std::unique_ptr<mf::KeyValueStore> store;
};

// Reads come from memory; this is what a feature pays to read its key.
void BM_GetInt(benchmark::State& state) {
    TempStore t("get");
    for (int i = 0; i < 300; ++i) t.store->SetInt("AllMinionsIndexes" + std::to_string(i), i);
    for (auto _ : state) benchmark::DoNotOptimize(t.store->GetInt("AllMinionsIndexes150"));
}
BENCHMARK(BM_GetInt);

// One set, one synced commit: the cost of a feature writing its key when its value changes.
void BM_SingleSet(benchmark::State& state) {
    TempStore t("set");
    int value = 0;
    for (auto _ : state) t.store->SetInt("TicketsCount", ++value);
}
BENCHMARK(BM_SingleSet)->Unit(benchmark::kMicrosecond);

// A whole save of the board (two keys per entry) as one batch.
void BM_BoardSaveBatch(benchmark::State& state) {
    TempStore t("batch");
    const int entries = static_cast<int>(state.range(0));
    int round = 0;
    for (auto _ : state) {
        ++round;
        t.store->BeginBatch();
        t.store->SetString("TotalCoins", std::to_string(round));
        t.store->SetInt("AllMinionsCount", entries);
        for (int i = 0; i < entries; ++i) {
            t.store->SetInt("AllMinionsIndexes" + std::to_string(i), (i + round) % 40);
            t.store->SetInt("AllMinionsCellsIndexes" + std::to_string(i), i);
        }
        t.store->SetInt("VaultrySaveExist", 1);
        benchmark::DoNotOptimize(t.store->CommitBatch());
    }
}
BENCHMARK(BM_BoardSaveBatch)->Arg(20)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
