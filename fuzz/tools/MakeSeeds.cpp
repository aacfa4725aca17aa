// Writes the seed inputs of the fuzz targets, made the way the game makes them: old save files
// written record by record, stores saved by real played sessions, and the scenario scripts of the
// tests. Usage: make_fuzz_seeds OUT_DIR; each target's seeds go to OUT_DIR/<target>/.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/headless/Driver.h"
#include "engine/Log.h"
#include "fuzz/support/StoreInput.h"
#include "game/core/SaveData.h"
#include "game/scene/GameApp.h"
#include "tests/support/NrbfWriter.h"

namespace fs = std::filesystem;

namespace {

void Write(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Old save files: a small board, a full one with every shop row counted, and the layouts the
// runtime writes (null lists, lists with spare capacity).
void SaveFiles(const fs::path& dir) {
    mf::SaveData small = mf::test::TypicalSaveData();
    Write(dir / "small.dat", mf::test::WriteSaveDataStream(small));
    mf::test::SaveDataStreamOptions nullLists;
    nullLists.nullLists = true;
    Write(dir / "null-lists.dat", mf::test::WriteSaveDataStream(small, nullLists));
    mf::test::SaveDataStreamOptions spare;
    spare.extraCapacity = 5;
    Write(dir / "spare-capacity.dat", mf::test::WriteSaveDataStream(small, spare));

    mf::SaveData full = small;
    full.TotalCoins = 4.25e17;
    full.AllMinionsIndexes.clear();
    full.AllMinionsCellsIndexes.clear();
    for (int cell = 0; cell < 20; ++cell) {
        full.AllMinionsIndexes.push_back(10 + cell % 7);
        full.AllMinionsCellsIndexes.push_back(cell);
    }
    full.LastUnlockedMinionIndex = 17;
    full.HowManyWasBoughtLst.assign(503, 1);
    for (int i = 0; i < 16; ++i) full.HowManyWasBoughtLst[static_cast<std::size_t>(i)] = 1 + (i * 7) % 23;
    full.AchievementsCurrLevelLst.assign(30, 2);
    full.AchievementsCurrPointsLst.assign(30, 150);
    full.AchievementsRewardAvailableLst.assign(30, false);
    Write(dir / "full-board.dat", mf::test::WriteSaveDataStream(full));
}

// Stores as played sessions saved them: the bot plays, the app goes to the background.
void PlayedStores(const fs::path& dir) {
    const double lengths[] = {0, 20, 90, 200};
    int n = 0;
    for (double seconds : lengths) {
        mf::AppOptions options;
        options.seed = static_cast<std::uint64_t>(n + 1);
        mf::GameApp app(options);
        app.Start();
        mf::Driver driver(app);
        driver.HandleLine(R"({"op":"advance","seconds":4})");
        if (seconds > 0)
            driver.HandleLine(nlohmann::json{{"op", "bot"}, {"seconds", seconds}, {"seed", n + 1}}.dump());
        driver.HandleLine(R"({"op":"background"})");
        Write(dir / ("played-" + std::to_string(n++) + ".bin"), mf::fuzz::Encode(app.store().All()));
        app.Quit();
    }
    // A full board of many tiers, a rich wallet and level points under way.
    mf::GameApp app(mf::AppOptions{});
    app.Start();
    mf::Driver driver(app);
    nlohmann::json spawns = nlohmann::json::array();
    for (int cell = 0; cell < 20; ++cell) spawns.push_back({{"tier", cell * 3 % 40}, {"cell", cell}});
    driver.HandleLine(
        nlohmann::json{{"op", "cheat"}, {"spawn", spawns}, {"coins", 1.5e12}, {"gems", 40}}.dump());
    driver.HandleLine(R"({"op":"advance","seconds":5})");
    driver.HandleLine(R"({"op":"background"})");
    Write(dir / "full-board.bin", mf::fuzz::Encode(app.store().All()));
    app.Quit();
}

// The scenario scripts, without their option line.
void Scripts(const fs::path& scenarios, const fs::path& dir) {
    for (const auto& entry : fs::directory_iterator(scenarios)) {
        if (entry.path().extension() != ".jsonl") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (text.rfind("#args:", 0) == 0) text.erase(0, text.find('\n') + 1);
        Write(dir / entry.path().filename(), std::vector<std::uint8_t>(text.begin(), text.end()));
    }
}

// Served configuration files: a full one, one with cohorts and faults of every kind.
const char* const kConfigTexts[] = {
    R"({"DefaultValues":{"interstitials_frequency":"45","x2_boost_length":30,"speed_upgrade_cost_factor":"2.5",)"
    R"("BoosterBoxTimeMin":"100","BoosterBoxTimeMax":"120","level_up":true,"flying_item_speed":"0.5"},)"
    R"("ABTests":[{"id":"A","CohortWeight":"12,5","values":{"x2_boost_length":"45"}},)"
    R"({"id":"B","CohortWeight":87.5,"values":{"fast_forward_tickets_cost":"9","ab_test_new_users":"0"}}]})",
    R"({"DefaultValues":{"ab_test_new_users":"0","interstitials_level_up":"nope"},"ABTests":[]})",
    R"({"DefaultValues":{"BoosterBoxTimeMin":200,"BoosterBoxTimeMax":100,"xp_to_level_up_factor":"nan"},)"
    R"("ABTests":[{"id":"NONE_REFERENCE_GROUP","CohortWeight":10},{"id":"C","CohortWeight":"150"},)"
    R"({"id":"D","CohortWeight":"30"},{"id":"E","CohortWeight":30}]})",
    R"(<html><body>Sign in</body></html>)",
    R"({"DefaultValues":{"interstitials_frequency":)",
};

void ConfigTexts(const fs::path& dir, bool withDrawPrefix) {
    int n = 0;
    for (const char* text : kConfigTexts) {
        std::vector<std::uint8_t> bytes;
        if (withDrawPrefix) {
            // Eight bytes of seed and the stored state byte come first.
            for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<std::uint8_t>(n * 31 + i));
            bytes.push_back(static_cast<std::uint8_t>(n));
        }
        bytes.insert(bytes.end(), text, text + std::strlen(text));
        Write(dir / ("config-" + std::to_string(n++) + ".json"), bytes);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_fuzz_seeds OUT_DIR\n";
        return 2;
    }
    mf::Log::SetEcho(false);
    const fs::path out = argv[1];
    SaveFiles(out / "nrbf_reader");
    PlayedStores(out / "hostile_store");
    Scripts(fs::path(MF_SOURCE_DIR) / "tests" / "scenarios", out / "protocol_line");
    ConfigTexts(out / "config_reader", false);
    ConfigTexts(out / "cohort_draw", true);
    std::cout << "fuzz seeds written to " << out.string() << "\n";
    return 0;
}
