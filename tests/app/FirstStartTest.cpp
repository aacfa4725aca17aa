// The first start on a new data folder writes what it sets in one commit; a start that follows
// finds it all there.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/Log.h"
#include "engine/SqliteStore.h"
#include "game/scene/GameApp.h"

namespace mf {
namespace {

namespace fs = std::filesystem;

TEST(FirstStart, WritesItsKeysInOneCommitThatTheNextStartReads) {
    Log::SetEcho(false);
    const fs::path folder = fs::temp_directory_path() / ("mf_first_start_" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    AppOptions options;
    options.dataDir = folder.string();
    std::vector<KeyValueStore::Entry> written;
    {
        GameApp app(options);
        app.Start();
        auto* store = dynamic_cast<SqliteStore*>(&app.store());
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->Commits(), 0u) << "nothing is written while the scene is built";
        app.Frame(1.0f / 40);
        EXPECT_EQ(store->Commits(), 1u);
        written = store->All();
        EXPECT_FALSE(written.empty());
        // Later sets are committed one by one again.
        app.store().SetInt("FirstStartProbe", 1);
        EXPECT_EQ(store->Commits(), 2u);
    }
    auto again = SqliteStore::Open((folder / "prefs.db").string());
    for (const KeyValueStore::Entry& e : written) EXPECT_TRUE(again->HasKey(e.key)) << e.key;
    EXPECT_EQ(again->GetInt("FirstStartProbe"), 1);
    again.reset();
    fs::remove_all(folder);
    Log::SetEcho(true);
}

}  // namespace
}  // namespace mf
