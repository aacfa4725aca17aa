/*
 * Runs the whole game against a local HTTP server and checks where a served configuration ends up:
 * in the game's managers, in the cached copy, in the stored cohort and in the state report. A test
 * sets what the server answers, calls Launch, which stands for a new process on the same data
 * folder, and then reads the results through the managers' Instance pointers. The folder outlives
 * a launch, so consecutive launches in one test show what is remembered. The CohortDraw tests at
 * the end leave out the server and check the picking of a cohort by itself.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <thread>

#include "engine/Log.h"
#include "engine/MemoryStore.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "game/ads/InterstitialsManager.h"
#include "game/boosts/DoubleCoinsProduction.h"
#include "game/config/ABTestsManager.h"
#include "game/config/Config.h"
#include "game/config/SimpleVersion.h"
#include "game/events/BoxesSpawner.h"
#include "game/events/MagnetMerge.h"
#include "game/progression/UpgradeBase.h"
#include "game/progression/UpgradesManager.h"
#include "game/protocol/ProtocolOps.h"
#include "game/scene/GameApp.h"
#include "tests/support/FinishedGame.h"
#include "tests/support/LoopbackServer.h"

namespace mf {
namespace {

using json = nlohmann::json;
using test::LoopbackFault;
namespace fs = std::filesystem;

// The two weights add up to 100, so a draw lands in A or B. x2_boost_length is 30 in general and
// 45 for A, which lets a test tell whether the override was applied. Values are partly quoted and
// partly bare, and the line breaks matter because the cache is compared with this text byte for
// byte.
const std::string kGood = R"({"DefaultValues":{"interstitials_frequency":"45","x2_boost_length":"30",
"speed_upgrade_cost_factor":"2.5","BoosterBoxTimeMin":"100","BoosterBoxTimeMax":"120","magnet_tickets_cost":3,
"ab_test_new_users":"100"},
"ABTests":[{"id":"A","CohortWeight":"12,5","values":{"x2_boost_length":"45"}},
{"id":"B","CohortWeight":87.5,"values":{"fast_forward_tickets_cost":"9"}}]})";

class RemoteConfigTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(m_server.ok());
        Log::SetEcho(false);
        // The test's name in the path keeps the fixture's tests out of each other's folders.
        // Clearing the folder first removes whatever an interrupted run left under the same name.
        m_dir = fs::temp_directory_path() /
                ("mf-config-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        m_server.Serve("/config.json", kGood);
    }
    void TearDown() override {
        // The app goes first, so that it is no longer using the folder when the folder is deleted.
        m_app.reset();
        fs::remove_all(m_dir);
        Log::SetEcho(true);
    }

    AppOptions Options() {
        AppOptions o = FinishedGame();
        o.dataDir = m_dir.string();
        o.configUrl = m_server.Url("/config.json");
        // Short enough that a stalled or dripping answer times out well within the time Launch
        // waits, which is at least two seconds.
        o.configTimeoutSeconds = 0.5;
        // A given seed makes the cohort draw repeatable from launch to launch.
        o.seed = 7;
        o.seedGiven = true;
        return o;
    }

    // A new process on the same data folder, run until its configuration is in force.
    void Launch(AppOptions options) {
        // Without this reset, make_unique would build the new app while the old one was still
        // alive, and the two would share the managers' static Instance pointers.
        m_app.reset();
        m_app = std::make_unique<GameApp>(std::move(options));
        m_app->Start();
        // The game runs on simulated frames but the download takes real time, hence the sleep:
        // 1000 rounds of 2 ms give the fetch two seconds or more. Running out of rounds is no
        // failure here; the expectations of the calling test then catch it.
        for (int i = 0; i < 1000; ++i) {
            m_app->Frame(1.0f / 40);
            // Read afresh in each round, because a served simple version replaces the scene, and a
            // pointer kept from an earlier frame could dangle.
            Config* config = Config::Instance;
            if (config && config->source() != "none" && !config->running()) break;
            // Without a URL the source stays "none" and the test above cannot end the loop, so six
            // frames are taken as enough.
            if (m_app->options().configUrl.empty() && i > 4) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // The values have landed; one more frame lets any delayed step run.
        m_app->Frame(1.0f / 40);
    }
    void Launch() { Launch(Options()); }

    json StateConfig() { return StateOp(*m_app, {})["state"]["config"]; }
    // The fallback text makes a missing key distinguishable from one stored as an empty string.
    std::string Stored(const char* key) { return m_app->store().GetString(key, "(none)"); }
    fs::path CachePath() const { return m_dir / "save.txt"; }
    // Binary mode keeps line endings as they are, so the result can be compared with the served
    // bytes. A file that cannot be opened gives an empty string.
    std::string Cache() const {
        std::ifstream in(CachePath(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Counts the cohort draws found in the current app's analytics log. The tests call it at most
    // once per launch, since it drains the log.
    int Draws() {
        int draws = 0;
        for (const AnalyticsEvent& e : m_app->analyticsLog().Drain())
            draws += e.name == ABTestsManager::kDrawEvent ? 1 : 0;
        return draws;
    }

    test::LoopbackServer m_server;
    fs::path m_dir;
    std::unique_ptr<GameApp> m_app;
};

TEST_F(RemoteConfigTest, AGoodFileReachesItsConsumersIsCachedAndDrawsACohortOnce) {
    Launch();
    json config = StateConfig();
    EXPECT_EQ(config["source"], "server");
    EXPECT_EQ(InterstitialsManager::Instance->duration, 45);
    // The countdown already running must be cut to the new duration too, or the first interstitial
    // would still wait for the old one.
    EXPECT_LE(InterstitialsManager::Instance->currTimer, 45);
    EXPECT_EQ(UpgradesManager::Instance->Upgrades[0]->PriceMultiplier, 2.5);
    EXPECT_EQ(BoxesSpawner::Instance->SpawnBoxMinSec, 100);
    EXPECT_EQ(BoxesSpawner::Instance->SpawnBoxMaxSec, 120);
    EXPECT_EQ(MagnetMerge::Instance->TicketsCost(), 3);
    const std::string cohort = Stored(ABTestsManager::kABTestKey);
    // Which cohort the seed leads to is left open; the expectations below derive their values from
    // the one drawn.
    ASSERT_TRUE(cohort == "A" || cohort == "B") << cohort;
    // The cohort's own value overrides the general one.
    EXPECT_EQ(DoubleCoinsProduction::Instance->boostDurationForOneVideoMin, cohort == "A" ? 45 : 30);
    // The state report has two views: values holds the general text from the file, consumers what
    // the game is using. For a player in A they differ, 30 against 45.
    EXPECT_EQ(config["values"]["x2_boost_length"], "30");
    EXPECT_EQ(config["consumers"]["x2_boost_length"], cohort == "A" ? "45" : "30");
    EXPECT_EQ(config["consumers"]["interstitials_frequency"], "45");
    EXPECT_EQ(config["abTest"], cohort);
    EXPECT_EQ(config["cohorts"].size(), 2u);
    EXPECT_EQ(config["cohorts"][0]["weight"], 12.5);
    EXPECT_EQ(Cache(), kGood);
    // No temporary file may remain beside the cache once it has been written.
    EXPECT_FALSE(fs::exists(m_dir / "save.txt.tmp"));
    EXPECT_EQ(m_server.Hits("/config.json"), 1);
    EXPECT_EQ(Draws(), 1);
    const std::string& version = ABTestsManager::Instance->versionText->text;
    // Two characters are enough, because both cohort ids in kGood are a single letter after a
    // space.
    EXPECT_EQ(version.substr(version.size() - 2), " " + cohort);
    // Keys the file leaves out keep what the game ran on before.
    EXPECT_EQ(config["values"]["upgrades_prestige_enabled"],
              config["consumers"]["upgrades_prestige_enabled"]);
    EXPECT_EQ(config["values"]["weapons_upgrade_cost_factor"],
              config["consumers"]["weapons_upgrade_cost_factor"]);

    // The next launch keeps the cohort and draws nothing.
    Launch();
    EXPECT_EQ(Stored(ABTestsManager::kABTestKey), cohort);
    // The cohort comes from the store this time, so no draw event is logged.
    EXPECT_EQ(Draws(), 0);
}

// Every key served with a value of its own: each consumer the scene has ends up holding exactly it.
TEST_F(RemoteConfigTest, EveryServedKeyReachesTheConsumerTheKeyTableNames) {
    json defaults = json::object();
    for (const ConfigKey& key : ConfigKeys()) {
        if (!key.fromDefaults) continue;
        std::string text;
        // Each text has to be valid for its key and, for switches, differ from the built-in, or an
        // unapplied value could pass unnoticed. A range starting at 1 gives 8 for a whole number
        // and 2.25 for a decimal; the quarter is exact in binary, so it can be compared as text
        // after passing through a float.
        switch (key.kind) {
            case ConfigKind::Bool:
            case ConfigKind::BoxSwitch:
                text = key.builtIn == "true" ? "false" : "true";
                break;
            case ConfigKind::Whole:
                text = std::to_string(static_cast<long long>(key.range.low) + 7);
                break;
            case ConfigKind::Decimal:
                text = std::to_string(static_cast<long long>(key.range.low) + 1) + ".25";
                break;
        }
        defaults[std::string(key.key)] = text;
    }
    // The full scene would be replaced; this test is about the consumers of the simple one.
    defaults["simple_version_enabled"] = "true";
    m_server.Serve("/config.json", json{{"DefaultValues", defaults}}.dump());
    Launch();
    json config = StateConfig();
    ASSERT_EQ(config["source"], "server");
    int checked = 0;
    for (const ConfigKey& key : ConfigKeys()) {
        const std::string name(key.key);
        // A null consumer means that this scene has nothing holding the key, so there is nothing
        // to compare.
        if (!key.fromDefaults || config["consumers"][name].is_null()) continue;
        SCOPED_TRACE(name);
        EXPECT_EQ(config["values"][name], defaults[name]);
        EXPECT_EQ(config["consumers"][name], defaults[name]);
        ++checked;
    }
    // Guards against a hollow pass: if most consumers were reported as null, the loop would skip
    // them and check next to nothing.
    EXPECT_GE(checked, 50);
}

TEST_F(RemoteConfigTest, EveryInjectedFaultLeavesTheCacheWholeAndTheGameOnItOrOnTheBuiltIns) {
    // This launch without a fault fills the cache and draws the cohort that the rest of the test
    // relies on.
    Launch();
    const std::string cohort = Stored(ABTestsManager::kABTestKey);
    const LoopbackFault faults[] = {
        LoopbackFault::Status500,   LoopbackFault::Status404,
        LoopbackFault::Stall,       LoopbackFault::ShortBody,
        LoopbackFault::CutNoLength, LoopbackFault::HtmlPage,
        LoopbackFault::Drip,        LoopbackFault::Huge,
        LoopbackFault::DeepNesting, LoopbackFault::RedirectToScheme,
    };
    // No fault may overwrite the cached copy, so each round starts from the same good file and the
    // order of the faults does not matter.
    for (LoopbackFault fault : faults) {
        SCOPED_TRACE(test::LoopbackFaultName(fault));
        m_server.SetFault("/config.json", fault);
        Launch();
        EXPECT_EQ(StateConfig()["source"], "cache");
        EXPECT_EQ(Cache(), kGood);
        EXPECT_EQ(InterstitialsManager::Instance->duration, 45);
        EXPECT_EQ(Stored(ABTestsManager::kABTestKey), cohort);
    }

    // Without a cached copy the game stays on what it runs on without a server; the cohort stays.
    fs::remove(CachePath());
    m_server.SetFault("/config.json", LoopbackFault::HtmlPage);
    Launch();
    json config = StateConfig();
    EXPECT_EQ(config["source"], "builtin");
    // This is 90 and not the key table's 300: without a usable file the game keeps the value its
    // scene was built with, the same one it has when no URL is set.
    EXPECT_EQ(InterstitialsManager::Instance->duration, 90);
    EXPECT_EQ(config["values"]["interstitials_frequency"], "90");
    EXPECT_FALSE(fs::exists(CachePath()));
    EXPECT_EQ(Stored(ABTestsManager::kABTestKey), cohort);

    // A damaged cached copy is no better than none.
    std::ofstream(CachePath(), std::ios::binary) << kGood.substr(0, kGood.size() / 2);
    // The stream above is a temporary that closes at the end of its statement, so the truncated
    // file is on disk before the app starts. The server still answers with the HTML page, which
    // leaves the damaged cache as the only other source.
    Launch();
    EXPECT_EQ(StateConfig()["source"], "builtin");
    EXPECT_EQ(Stored(ABTestsManager::kABTestKey), cohort);
}

TEST_F(RemoteConfigTest, ANewPlayerOfflineOrServedNoCohortsIsNotDrawn) {
    m_server.SetFault("/config.json", LoopbackFault::Status500);
    Launch();
    EXPECT_EQ(StateConfig()["source"], "builtin");
    // The key must be absent and not hold the reference group, because that group is final and
    // would shut the player out of later draws.
    EXPECT_FALSE(m_app->store().HasKey(ABTestsManager::kABTestKey));
    EXPECT_FALSE(fs::exists(CachePath()));

    // Serving the path again also ends the fault set above. The file has no ABTests member, which
    // is valid and means that there are no cohorts to draw from.
    m_server.Serve("/config.json", R"({"DefaultValues":{"interstitials_frequency":45}})");
    Launch();
    EXPECT_EQ(StateConfig()["source"], "server");
    EXPECT_FALSE(m_app->store().HasKey(ABTestsManager::kABTestKey));
    EXPECT_EQ(Draws(), 0);

    // Once cohorts are served the player is drawn.
    m_server.Serve("/config.json", kGood);
    Launch();
    EXPECT_NE(Stored(ABTestsManager::kABTestKey), "(none)");
    EXPECT_EQ(Draws(), 1);
}

// Follows one player through three situations: no file at all, a file without the player's cohort,
// and the original file again. Only a file that was read can show that a cohort has ended.
TEST_F(RemoteConfigTest, ACohortNoLongerServedMovesToTheReferenceGroupOnlyOnAFileReadWhole) {
    Launch();
    const std::string cohort = Stored(ABTestsManager::kABTestKey);
    // Offline without a cache: nothing says the test ended.
    fs::remove(CachePath());
    m_server.SetFault("/config.json", LoopbackFault::Status500);
    Launch();
    EXPECT_EQ(Stored(ABTestsManager::kABTestKey), cohort);

    m_server.Serve("/config.json", R"({"DefaultValues":{},"ABTests":[{"id":"C","CohortWeight":100}]})");
    Launch();
    // The player is not drawn into C although its weight is 100; losing a cohort leads to the
    // reference group and not to a new draw.
    EXPECT_EQ(Stored(ABTestsManager::kABTestKey), "NONE_REFERENCE_GROUP");
    // The reference group is final.
    m_server.Serve("/config.json", kGood);
    Launch();
    EXPECT_EQ(Stored(ABTestsManager::kABTestKey), "NONE_REFERENCE_GROUP");
    // The general 30 applies, not A's 45, so a player in the reference group gets no overrides
    // even when the old cohorts are served again.
    EXPECT_EQ(DoubleCoinsProduction::Instance->boostDurationForOneVideoMin, 30);
}

TEST_F(RemoteConfigTest, AServedSimpleVersionReplacesTheFullSceneFirstAndTheSameValuesApplyThere) {
    m_server.Serve("/config.json",
                   R"({"DefaultValues":{"simple_version_enabled":true,"interstitials_frequency":45},
                       "ABTests":[{"id":"A","CohortWeight":100,"values":{"x2_boost_length":"45"}}]})");
    AppOptions options = Options();
    options.fullVersion = true;
    Launch(options);
    ASSERT_TRUE(SimpleVersion::Instance);
    EXPECT_TRUE(SimpleVersion::Instance->Enabled);
    EXPECT_EQ(StateConfig()["source"], "server");
    EXPECT_EQ(InterstitialsManager::Instance->duration, 45);
    EXPECT_EQ(DoubleCoinsProduction::Instance->boostDurationForOneVideoMin, 45);
    // The scene is rebuilt in the middle of the launch, yet the file is requested once and the
    // cohort drawn once: the result of the first fetch has to carry over to the new scene.
    EXPECT_EQ(m_server.Hits("/config.json"), 1);
    EXPECT_EQ(Draws(), 1);
    EXPECT_EQ(m_app->store().GetInt("SimpleVersion", 0), 1);
    // The stored switch builds the simple scene at once on the next launch.
    Launch(options);
    EXPECT_TRUE(SimpleVersion::Instance->Enabled);
    // The count covers both launches, so the second one made a single request as well.
    EXPECT_EQ(m_server.Hits("/config.json"), 2);
}

TEST_F(RemoteConfigTest, ACacheThatCannotBeWrittenStillLetsTheServedValuesApply) {
    // A directory in the place of the cache file makes writing the file fail, without depending on
    // file permissions.
    fs::create_directories(CachePath());
    Launch();
    EXPECT_EQ(StateConfig()["source"], "server");
    EXPECT_EQ(InterstitialsManager::Instance->duration, 45);
    EXPECT_TRUE(fs::is_directory(CachePath()));
    // The failed write has to clean up its temporary file as well.
    EXPECT_FALSE(fs::exists(m_dir / "save.txt.tmp"));
}

TEST_F(RemoteConfigTest, AServedCohortIdIsShownWithoutControlCharactersAndCapped) {
    m_server.Serve("/config.json", R"({"DefaultValues":{},"ABTests":[{"id":"Spring\n\u001b[2J)" +
                                       std::string(40, 'x') + R"(","CohortWeight":100}]})");
    Launch();
    const std::string& version = ABTestsManager::Instance->versionText->text;
    EXPECT_EQ(version.find('\n'), std::string::npos);
    EXPECT_EQ(version.find('\x1b'), std::string::npos);
    // The visible part is nine characters, Spring[2J, and fifteen of the forty x, which makes the
    // cap of 24. A longer id would also contain this text, so the size check below is what proves
    // the cut.
    EXPECT_NE(version.find("Spring[2Jxxxxxxxxxxxxxxx"), std::string::npos) << version;
    EXPECT_LT(version.size(), 40u);
    // The id is stored as served, so it matches the next file.
    EXPECT_EQ(Stored(ABTestsManager::kABTestKey).substr(0, 7), "Spring\n");
}

TEST_F(RemoteConfigTest, TheFullVersionHoldsWithoutAServedSwitchAndItsProfitAndFlyingItemKeepTheirValues) {
    AppOptions options = Options();
    options.fullVersion = true;
    // The first launch goes without a server to record what the full version uses by itself.
    options.configUrl.clear();
    Launch(options);
    // A copy, so it stays valid when the next launch destroys the app it came from.
    const json before = StateConfig()["consumers"];
    m_server.Serve("/config.json",
                   R"({"DefaultValues":{"profit_upgrade_cost_factor":"9","flying_item_speed":"0.75",
        "interstitials_frequency":"45"}})");
    options.configUrl = m_server.Url("/config.json");
    Launch(options);
    ASSERT_EQ(StateConfig()["source"], "server");
    EXPECT_FALSE(SimpleVersion::Instance->Enabled);
    const json after = StateConfig()["consumers"];
    // The changed frequency proves that the file was applied, so the two unchanged values below
    // are a deliberate exception and not a sign that nothing arrived.
    EXPECT_EQ(after["interstitials_frequency"], "45");
    EXPECT_EQ(after["profit_upgrade_cost_factor"], before["profit_upgrade_cost_factor"]);
    EXPECT_EQ(after["flying_item_speed"], before["flying_item_speed"]);
    EXPECT_EQ(m_app->store().GetInt("SimpleVersion", 0), 0);
}

TEST_F(RemoteConfigTest, WithoutAUrlNothingIsFetchedAndWithoutADataFolderNothingIsCached) {
    AppOptions options = Options();
    options.configUrl.clear();
    Launch(options);
    EXPECT_EQ(StateConfig()["source"], "none");
    EXPECT_EQ(m_server.Hits("/config.json"), 0);
    EXPECT_EQ(InterstitialsManager::Instance->duration, 90);
    EXPECT_FALSE(fs::exists(CachePath()));

    options = Options();
    options.dataDir.clear();
    Launch(options);
    EXPECT_EQ(StateConfig()["source"], "server");
    EXPECT_EQ(Config::Instance->CachePath(), "");
    // An empty folder joined with the file name would give a relative path, and the cache would
    // land in the working directory.
    EXPECT_FALSE(fs::exists("save.txt"));
}

TEST_F(RemoteConfigTest, EachInstallDrawsItsOwnSeedUnlessASeedIsGiven) {
    std::set<std::uint64_t> seeds;
    for (int i = 0; i < 3; ++i) {
        AppOptions options = Options();
        options.configUrl.clear();
        // The options still carry seed 7; with this flag off it must not decide the draw, or all
        // three seeds would be equal. The launches share one data folder, so the seed is not
        // carried over there either.
        options.seedGiven = false;
        Launch(options);
        seeds.insert(ABTestsManager::Instance->drawSeed);
    }
    EXPECT_EQ(seeds.size(), 3u);
    Launch();
    const std::uint64_t given = ABTestsManager::Instance->drawSeed;
    Launch();
    EXPECT_EQ(ABTestsManager::Instance->drawSeed, given);
}

TEST(CohortDraw, ADrawFallsInTheFirstIntervalThatHoldsItOrKeepsTheCurrentCohort) {
    // Ids are numbered by position, c0, c1 and so on, and the cohorts have no overrides, since
    // picking depends on the weights.
    auto cohorts = [](std::initializer_list<float> weights) {
        std::vector<ABTest> out;
        for (float w : weights) out.push_back(ABTest{"c" + std::to_string(out.size()), w, {}});
        return out;
    };
    struct Case {
        std::vector<ABTest> cohorts;
        double d;
        int current;
        int picked;
    };
    // Weights are added up into intervals that include their upper end: with 50 and 50, a draw of
    // 50 picks the first cohort and 50.0001 the second. With 30 and 30, a draw of 80 lies beyond
    // the total of 60, so the current index is returned, whichever it is. A weight of 0 still
    // holds a draw of exactly 0.
    const Case cases[] = {
        {cohorts({50, 50}), 50, 0, 0},         {cohorts({50, 50}), 50.0001, 0, 1},
        {cohorts({50, 50}), 0, 1, 0},          {cohorts({50, 50}), 100, 0, 1},
        {cohorts({30, 30}), 80, 0, 0},         {cohorts({30, 30}), 80, 1, 1},
        {cohorts({12.5f, 87.5f}), 12.5, 1, 0}, {cohorts({12.5f, 87.5f}), 13, 0, 1},
        {cohorts({0, 100}), 0, 1, 0},          {cohorts({0, 100}), 0.5, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.d));
        EXPECT_EQ(ABTestsManager::PickCohort(c.cohorts, c.d, c.current), c.picked);
    }
}

// The draw alone, on a bare scene: many installs, each with its own seed.
TEST(CohortDraw, AWeightOfTwelveAndAHalfTakesAboutAnEighthAndTheShareJoiningFollowsTheKey) {
    Log::SetEcho(false);
    // Builds a scene with just the manager in it and returns what the draw stored. The seed must
    // be set before TryJoinToTestGroup uses it. The caller owns the store, which has to outlive
    // the scene.
    auto draw = [](const std::string& file, std::uint64_t seed, MemoryStore& store) {
        Services services;
        services.store = &store;
        Scene scene(services);
        auto* manager = scene.CreateObject("Config")->AddComponent<ABTestsManager>();
        manager->drawSeed = seed;
        ConfigRead read = ReadConfigText(file);
        manager->TryJoinToTestGroup(*read.config);
        return store.GetString(ABTestsManager::kABTestKey, "(none)");
    };
    const std::string weighted = R"({"DefaultValues":{"ab_test_new_users":100},"ABTests":[
        {"id":"A","CohortWeight":"12,5"},{"id":"B","CohortWeight":"87.5"}]})";
    int a = 0;
    constexpr int kInstalls = 4000;
    for (int seed = 1; seed <= kInstalls; ++seed) {
        // A fresh store for each install, because a cohort already stored would be kept and
        // nothing drawn.
        MemoryStore store;
        const std::string cohort = draw(weighted, static_cast<std::uint64_t>(seed) * 7919, store);
        ASSERT_TRUE(cohort == "A" || cohort == "B") << cohort;
        a += cohort == "A" ? 1 : 0;
    }
    // An eighth of 4000 is 500, and the tolerance is 100, almost five standard deviations. The
    // seeds are fixed, so the count is the same on each run.
    EXPECT_NEAR(a, kInstalls / 8, kInstalls / 40);
    // The same seed draws the same cohort.
    MemoryStore first, second;
    EXPECT_EQ(draw(weighted, 42, first), draw(weighted, 42, second));

    const std::string nobody =
        R"({"DefaultValues":{"ab_test_new_users":0},"ABTests":[{"id":"A","CohortWeight":100}]})";
    // With a joining share of 0 the weight of 100 does not help: all fifty seeds end in the
    // reference group, which is stored and not left unset.
    for (int seed = 1; seed <= 50; ++seed) {
        MemoryStore store;
        EXPECT_EQ(draw(nobody, static_cast<std::uint64_t>(seed), store), "NONE_REFERENCE_GROUP");
    }
    Log::SetEcho(true);
}

}  // namespace
}  // namespace mf
