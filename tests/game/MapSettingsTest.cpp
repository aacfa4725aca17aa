/*
 * Builds small drop worlds for given screens and checks which device class, board cells and grid
 * layout come out. The world takes command-line style arguments, and its MapSettings picks a set
 * of per-level lists for the device found. Part of the layout arrives only after a delay, so the
 * tests compare the state before and after Seconds. The last tests call the JSON reader and the
 * file loader directly and look at the error text, the log and what is left in the sets.
 */
#include <gtest/gtest.h>
#include <unistd.h>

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
// The diagonal is the root of 4.2 squared plus 5.6 squared, 17.64 + 31.36 = 49, so 7 inches; the
// phone's is the root of 40.96. The two screens therefore only pin the phone-to-tablet limit to
// somewhere above 6.4 and not above 7.
const std::vector<std::string> kTablet7 = {"--screen", "420x560", "--dpi", "100"};

// The name becomes the suffix of the generated test, so it must be unique in the list and hold
// only characters that GoogleTest accepts there.
struct DeviceCase {
    const char* name;
    std::vector<std::string> args;
    DeviceType type;
};

// Two parameterised tests use this fixture, the second near the overlap checks below, so a case
// added to the list runs through both.
class DeviceClass : public ::testing::TestWithParam<DeviceCase> {};

TEST_P(DeviceClass, FollowsTheScreenDiagonal) {
    DropsWorld w({}, GetParam().args);
    EXPECT_EQ(w.settings().DeviceType, GetParam().type);
}

// A dpi of 0 gives no way to turn pixels into inches, and the expected answer is then the phone,
// as it is with no arguments at all. The presets name the class without any screen size.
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
    // While the cell is hidden it also reads as not empty, so a search for free cells passes over
    // it.
    Cell& c = w.cell(MapSettings::kTabletRemovedCell);
    EXPECT_FALSE(c.IsEmpty);
    EXPECT_FALSE(c.gameObject().activeSelf());
    // The fourth locked cell is the cell the tablet leaves out for good.
    Cell& fourthLocked = w.cell(19);
    EXPECT_FALSE(fourthLocked.gameObject().activeSelf());
    // No crate lands on either while it is off the board.
    for (int i = 0; i < w.cellCount(); ++i)
        if (i != MapSettings::kTabletRemovedCell && i != 19) w.Spawn(0, i);
    // All the other cells hold a piece by now, so the two hidden cells are the only places where a
    // crate could wrongly land. An empty crate list shows that it was not placed.
    w.crates().SpawnCrate(0, false);
    EXPECT_TRUE(w.CrateCells().empty());

    // A second after the start the simple layout is in force. It hands back the removed cell as
    // both active and empty, while cell 19 stays hidden and marked as taken.
    w.Seconds(1);
    EXPECT_TRUE(c.gameObject().activeSelf());
    EXPECT_TRUE(c.IsEmpty);
    EXPECT_FALSE(fourthLocked.gameObject().activeSelf());
    EXPECT_FALSE(fourthLocked.IsEmpty);
    GridLayoutGroup* grid = w.settings().grid;
    EXPECT_EQ(grid->cellSize, w.settings().Tablet.CellSize.at(0));
    EXPECT_EQ(grid->paddingTop, static_cast<float>(w.settings().Tablet.PaddingTop.at(0)));
    EXPECT_EQ(grid->spacing, w.settings().Tablet.Spacing.at(0));
}

TEST(MapSettings, ATabletOutsideTheSimpleVersionKeepsTheCellOff) {
    DropsWorld w({}, kTablet7);
    // The switch goes off before time moves on, while the delayed layout is still to come. The 1.5
    // s then run well past the one second after which the test above sees the cell return.
    SimpleVersion::Instance->Enabled = false;
    w.Seconds(1.5);
    EXPECT_FALSE(w.cell(MapSettings::kTabletRemovedCell).gameObject().activeSelf());
    EXPECT_FALSE(w.cell(MapSettings::kTabletRemovedCell).IsEmpty);
}

TEST(MapSettings, ACellComingBackWithAPieceOnItStaysOccupied) {
    DropsWorld w({}, kTablet7);
    // The first return of the cell has to be over before a piece can be put on it.
    w.Seconds(1.1);
    w.Spawn(3, MapSettings::kTabletRemovedCell);
    // Starts the delayed check a second time by hand. The grid is off until it has run, and the
    // check finds the cell already occupied; marking it empty again would let another piece land
    // on top.
    w.settings().CheckSimpleVersionSettingsWithDelay();
    EXPECT_FALSE(w.settings().grid->enabled()) << "the layout waits for the check";
    w.Seconds(0.6);
    EXPECT_TRUE(w.settings().grid->enabled());
    EXPECT_FALSE(w.cell(MapSettings::kTabletRemovedCell).IsEmpty);
}

TEST(MapSettings, APhoneTakesTheSimpleGridASecondAfterStart) {
    DropsWorld w({}, kPhone64);
    GridLayoutGroup* grid = w.settings().grid;
    const DeviceSettings& phone = w.settings().Phone;
    EXPECT_EQ(grid->cellSize, phone.CellSize.at(0)) << "level 0 of the phone set at start";
    EXPECT_EQ(grid->columns, phone.ConstraightCount.at(0));
    // A value that no set is expected to hold. Without it the comparison after the wait would pass
    // on the size left from the start, even if the delayed layout did nothing.
    grid->cellSize = {99, 99};
    w.Seconds(1);
    EXPECT_EQ(grid->cellSize, phone.CellSize.at(0)) << "the simple grid is the same first entry";
    EXPECT_EQ(grid->paddingLeft, static_cast<float>(phone.PaddingLeft.at(0)));
    EXPECT_EQ(grid->paddingTop, static_cast<float>(phone.PaddingTop.at(0)));
    EXPECT_EQ(grid->spacing, phone.Spacing.at(0));
    // The board area fits four columns and five rows, padding on both sides, so the grid, laid
    // from the top-left corner, stays centred.
    Vec2 cell = phone.CellSize.at(0), gap = phone.Spacing.at(0);
    float pad = static_cast<float>(phone.PaddingLeft.at(0)), top = static_cast<float>(phone.PaddingTop.at(0));
    // Four columns have three gaps between them and five rows have four. With a cell 120 wide, a
    // gap of -4 and a padding of 3, the width would be 6 + 480 - 12 = 474.
    EXPECT_FLOAT_EQ(grid->gameObject().rect.sizeDelta.x, 2 * pad + 4 * cell.x + 3 * gap.x);
    EXPECT_FLOAT_EQ(grid->gameObject().rect.sizeDelta.y, 2 * top + 5 * cell.y + 4 * gap.y);
}

// Cells that overlap cover each other's badges, pieces and labels: on every device class the laid
// cells keep apart, and each cell's badge and steady production label stay inside it.
TEST_P(DeviceClass, CellsDontOverlapAndHoldBadgeAndLabel) {
    DropsWorld w({}, GetParam().args);
    // Long enough for the delayed simple layout, so the rectangles measured are the final ones.
    w.Seconds(1.5);
    std::vector<Rect> cells;
    for (int i = 0; i < w.cellCount(); ++i) {
        Cell& c = w.cell(i);
        if (!c.gameObject().activeSelf()) continue;
        Rect r = c.gameObject().WorldRect();
        for (std::size_t k = 0; k < cells.size(); ++k) {
            Rect both = r.Intersect(cells[k]);
            // Both sides of the shared area must exceed 0.01 to count, so neighbours that merely
            // touch along an edge, or differ by rounding, pass.
            EXPECT_FALSE(both.w > 0.01f && both.h > 0.01f) << "cell " << i << " overlaps an earlier cell";
        }
        cells.push_back(r);
        for (GameObject* part : {&c.NumberImage->gameObject(), &c.StaticCoinsProduceText->gameObject()}) {
            Rect p = part->WorldRect();
            EXPECT_TRUE(p.x >= r.x - 0.01f && p.y >= r.y - 0.01f && p.x + p.w <= r.x + r.w + 0.01f &&
                        p.y + p.h <= r.y + r.h + 0.01f)
                << part->name << " of cell " << i << " reaches out of its cell";
        }
    }
    // Keeps the loop from passing with hardly any cells laid out. The limit is 19 and not 20
    // because a tablet leaves cell 19 hidden.
    EXPECT_GE(cells.size(), 19u);
}

TEST(MapSettings, ALevelPastTheSettingsListsIsLoggedAndChangesNothing) {
    DropsWorld w;
    GridLayoutGroup* grid = w.settings().grid;
    // The odd size marks the grid, so a call that applied some fallback entry would show up below.
    grid->cellSize = {99, 99};
    w.settings().ApplyMapSettings(1);
    w.settings().ApplyMapSettings(-1);
    EXPECT_EQ(grid->cellSize, Vec2(99, 99));
    EXPECT_EQ(w.CountLogged("MapSettings: no grid settings for level 1; the layout is unchanged"), 1);
}

TEST(MapSettings, DeviceSettingsReadFromJsonAndRefuseMalformedEntries) {
    DeviceSettings s;
    std::string error;
    // Each list has a single entry, so level 0 exists and level 1 does not. The double braces make
    // a list holding one pair.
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
        // The update replaces whole top-level keys, so each case differs from the good object in
        // one key and the message can be tied to it.
        j.update(b.patch);
        // A set that is already filled goes in, so a refused read can be seen to keep the earlier
        // contents.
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
    // Entry 0 is the one the board takes at the start and again for the simple grid, so a device
    // without it would have no layout to apply.
    for (const DeviceSettings* s : {&m.Phone, &m.Tablet, &m.iPhone, &m.iPad}) EXPECT_TRUE(s->HasLevel(0));
}

TEST(MapSettings, ABrokenSettingsFileIsLoggedAndLeavesTheSetsEmpty) {
    DropsWorld w;
    // The process id keeps test processes that run at the same time from writing to the same file.
    std::filesystem::path file = std::filesystem::temp_directory_path() /
                                 ("mf_map_settings_test_" + std::to_string(::getpid()) + ".json");
    // The text breaks off in the middle of the object. The unnamed stream is destroyed at the end
    // of the statement, which flushes the file before it is loaded.
    std::ofstream(file) << R"({"Phone": {"CellSize": "big"}, "Tablet": )";
    MapSettings& m = w.settings();
    // The world may already have filled this set from its content, so it is cleared to make the
    // final check meaningful.
    m.Phone = {};
    LoadMapSettings(file.string(), m);
    EXPECT_EQ(w.CountLogged("map settings: " + file.string() +
                            " is not a JSON object; the board keeps its built layout"),
              1);
    // This time the JSON parses but one entry has the wrong type, and the phone set must still end
    // up without a level 0.
    std::ofstream(file) << R"({"Phone": {"CellSize": "big"}})";
    LoadMapSettings(file.string(), m);
    EXPECT_FALSE(m.Phone.HasLevel(0));
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace mf::test
