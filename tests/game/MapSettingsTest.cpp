#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "game/config/SimpleVersion.h"
#include "game/scene/DropsScene.h"
#include "tests/game/DropsWorld.h"

namespace mf::test {
namespace {

using nlohmann::json;

// Screens of 6.4 and 7 inches at 100 dpi (3.84 x 5.12 and 4.2 x 5.6 inches).
const std::vector<std::string> kPhone64 = {"--screen", "384x512", "--dpi", "100"};
const std::vector<std::string> kTablet7 = {"--screen", "420x560", "--dpi", "100"};

struct DeviceCase {
    const char* name;
    std::vector<std::string> args;
    DeviceType type;
};

class DeviceClass : public ::testing::TestWithParam<DeviceCase> {};

TEST_P(DeviceClass, FollowsTheScreenDiagonal) {
    DropsWorld w({}, GetParam().args);
    EXPECT_EQ(w.settings().DeviceType, GetParam().type);
}

INSTANTIATE_TEST_SUITE_P(
    MapSettings, DeviceClass,
    ::testing::Values(DeviceCase{"Phone64", kPhone64, DeviceType::Phone},
                      DeviceCase{"Tablet7", kTablet7, DeviceType::Tablet},
                      DeviceCase{"PhonePreset", {"--device", "phone"}, DeviceType::Phone},
                      DeviceCase{"TabletPreset", {"--device", "tablet"}, DeviceType::Tablet},
                      DeviceCase{"UnknownDpiIsAPhone", {"--dpi", "0"}, DeviceType::Phone},
                      DeviceCase{"NoOptionsIsAPhone", {}, DeviceType::Phone}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MapSettings, APhoneKeepsEveryCell) {
    DropsWorld w({}, kPhone64);
    for (int i = 0; i < w.cellCount(); ++i) {
        EXPECT_TRUE(w.cell(i).IsEmpty) << i;
        EXPECT_TRUE(w.cell(i).gameObject().activeSelf()) << i;
    }
}

TEST(MapSettings, ATabletHidesTheSixteenthCellUntilTheSimpleLayoutBringsItBack) {
    DropsWorld w({}, kTablet7);
    Cell& c = w.cell(MapSettings::kTabletRemovedCell);
    EXPECT_FALSE(c.IsEmpty);
    EXPECT_FALSE(c.gameObject().activeSelf());
    // No crate lands there while it is off the board.
    for (int i = 0; i < w.cellCount(); ++i)
        if (i != MapSettings::kTabletRemovedCell) w.Spawn(0, i);
    w.crates().SpawnCrate(0, false);
    EXPECT_TRUE(w.CrateCells().empty());

    w.Seconds(1);
    EXPECT_TRUE(c.gameObject().activeSelf());
    EXPECT_TRUE(c.IsEmpty);
    GridLayoutGroup* grid = w.settings().grid;
    EXPECT_EQ(grid->cellSize, Vec2(101.5f, 112.1f));
    EXPECT_EQ(grid->paddingTop, 10.0f);
    EXPECT_EQ(grid->spacing, Vec2(-7.4f, -12));
}

TEST(MapSettings, ATabletOutsideTheSimpleVersionKeepsTheCellOff) {
    DropsWorld w({}, kTablet7);
    SimpleVersion::Instance->Enabled = false;
    w.Seconds(1.5);
    EXPECT_FALSE(w.cell(MapSettings::kTabletRemovedCell).gameObject().activeSelf());
    EXPECT_FALSE(w.cell(MapSettings::kTabletRemovedCell).IsEmpty);
}

TEST(MapSettings, ACellComingBackWithAPieceOnItStaysOccupied) {
    DropsWorld w({}, kTablet7);
    w.Seconds(1.1);
    w.Spawn(3, MapSettings::kTabletRemovedCell);
    w.settings().CheckSimpleVersionSettingsWithDelay();
    EXPECT_FALSE(w.settings().grid->enabled()) << "the layout waits for the check";
    w.Seconds(0.6);
    EXPECT_TRUE(w.settings().grid->enabled());
    EXPECT_FALSE(w.cell(MapSettings::kTabletRemovedCell).IsEmpty);
}

TEST(MapSettings, APhoneTakesTheSimpleGridASecondAfterStart) {
    DropsWorld w({}, kPhone64);
    GridLayoutGroup* grid = w.settings().grid;
    EXPECT_EQ(grid->cellSize, w.settings().Phone.CellSize.at(0)) << "level 0 of the phone set at start";
    EXPECT_EQ(grid->columns, w.settings().Phone.ConstraightCount.at(0));
    w.Seconds(1);
    EXPECT_EQ(grid->cellSize, Vec2(125, 127.68f));
    EXPECT_EQ(grid->paddingLeft, 7.0f);
    EXPECT_EQ(grid->paddingTop, -7.0f);
    EXPECT_EQ(grid->spacing, Vec2(-12, -10));
}

TEST(MapSettings, ALevelPastTheSettingsListsIsLoggedAndChangesNothing) {
    DropsWorld w;
    GridLayoutGroup* grid = w.settings().grid;
    grid->cellSize = {99, 99};
    w.settings().ApplyMapSettings(1);
    w.settings().ApplyMapSettings(-1);
    EXPECT_EQ(grid->cellSize, Vec2(99, 99));
    EXPECT_EQ(w.CountLogged("MapSettings: no grid settings for level 1; the layout is unchanged"), 1);
}

TEST(MapSettings, DeviceSettingsReadFromJsonAndRefuseMalformedEntries) {
    DeviceSettings s;
    std::string error;
    json good = {{"CellSize", {{120, 130}}},
                 {"Spacing", {{-4, -6}}},
                 {"PaddingLeft", {3}},
                 {"PaddingTop", {-2}},
                 {"ConstraightCount", {4}}};
    ASSERT_TRUE(ReadDeviceSettings(good, s, error)) << error;
    EXPECT_EQ(s.CellSize.at(0), Vec2(120, 130));
    EXPECT_EQ(s.PaddingTop.at(0), -2);
    EXPECT_TRUE(s.HasLevel(0));
    EXPECT_FALSE(s.HasLevel(1));

    struct Bad {
        json patch;
        const char* error;
    };
    for (const Bad& b : {Bad{{{"CellSize", {{1}}}}, "\"CellSize\" is not a list of [x, y] pairs"},
                         Bad{{{"PaddingLeft", {1.5}}}, "\"PaddingLeft\" is not a list of integers"},
                         Bad{{{"ConstraightCount", {0}}}, "\"ConstraightCount\" needs at least one column"},
                         Bad{{{"Spacing", "wide"}}, "\"Spacing\" is not a list of [x, y] pairs"}}) {
        json j = good;
        j.update(b.patch);
        DeviceSettings kept = s;
        EXPECT_FALSE(ReadDeviceSettings(j, kept, error));
        EXPECT_EQ(error, b.error);
        EXPECT_EQ(kept.CellSize, s.CellSize) << "left as it was";
    }
    json missing = good;
    missing.erase("PaddingTop");
    EXPECT_FALSE(ReadDeviceSettings(missing, s, error));
    EXPECT_EQ(error, "\"PaddingTop\" is missing");
}

TEST(MapSettings, TheShippedContentHasLevelZeroForEveryDevice) {
    DropsWorld w;
    const MapSettings& m = w.settings();
    for (const DeviceSettings* s : {&m.Phone, &m.Tablet, &m.iPhone, &m.iPad}) EXPECT_TRUE(s->HasLevel(0));
}

TEST(MapSettings, ABrokenSettingsFileIsLoggedAndLeavesTheSetsEmpty) {
    DropsWorld w;
    std::filesystem::path file = std::filesystem::temp_directory_path() / "mf_map_settings_test.json";
    std::ofstream(file) << R"({"Phone": {"CellSize": "big"}, "Tablet": )";
    MapSettings& m = w.settings();
    m.Phone = {};
    LoadMapSettings(file.string(), m);
    EXPECT_EQ(w.CountLogged("map settings: " + file.string() +
                            " is not a JSON object; the board keeps its built layout"),
              1);
    std::ofstream(file) << R"({"Phone": {"CellSize": "big"}})";
    LoadMapSettings(file.string(), m);
    EXPECT_FALSE(m.Phone.HasLevel(0));
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace mf::test
