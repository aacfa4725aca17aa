/*
 * Checks how a game is saved to the key-value store, loaded at start, imported from the old save
 * file and wiped by the reset button. Stores and files are seeded before Start, because that is
 * when the load runs. Two delays shape the timing: saves are refused during the first three
 * seconds after the scene loads, and pieces on cells 12 and up are rebuilt a second after the
 * rest. Background, Quit and Restart go through a save, while Crash starts again from what the
 * store already held. Number conventions outlive a SaveWorld, so tests that change them put the
 * defaults back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <optional>

#include "engine/DateTime.h"
#include "game/board/Crate.h"
#include "game/board/UIManager.h"
#include "game/core/PlayTime.h"
#include "game/core/RemoveSavesAndExit.h"
#include "game/core/SaveData.h"
#include "game/core/StoredNumber.h"
#include "game/core/Utilities.h"
#include "game/progression/LevelSystem.h"
#include "game/progression/LevelsManager.h"
#include "game/progression/MinionItem.h"
#include "game/progression/Shop.h"
#include "game/scene/GameApp.h"
#include "tests/game/SaveWorld.h"
#include "tests/support/FinishedGame.h"
#include "tests/support/NrbfWriter.h"

namespace mf::test {
namespace {

// Half of what a piece of this tier produces: the share the tests expect one piece to add to
// CoinsSec. Sums of it give the expected rate of a whole board.
double Rate(int tier) {
    return Engine::GameMath::GetCoinsAmountMinionProduce(tier) * 0.5;
}

// A closed crate on a cell, as the drop puts it there.
Crate* PutCrate(SaveWorld& w, int cellIndex, int minionIndex) {
    Cell& cell = w.cell(cellIndex);
    GameObject* o = w.scene().CreateObject("Crate", &cell.gameObject());
    auto* crate = o->AddComponent<Crate>();
    crate->MinionIndex = minionIndex;
    // The cell finds its occupant by position among its children, so the crate has to sit in the
    // occupant slot.
    o->SetSiblingIndex(Cell::kOccupantSlot);
    // Cleared by hand, since the object is built here directly and no drop code marks the cell as
    // taken.
    cell.IsEmpty = false;
    return crate;
}

// A store holding a saved game with the given board entries.
void StoreGame(KeyValueStore& s, const std::string& coins, const std::vector<std::pair<int, int>>& entries) {
    s.SetString("TotalCoins", coins);
    s.SetInt("AllMinionsCount", static_cast<int>(entries.size()));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        s.SetInt("AllMinionsIndexes" + std::to_string(i), entries[i].first);
        s.SetInt("AllMinionsCellsIndexes" + std::to_string(i), entries[i].second);
    }
    // With this flag set, the store's save wins over an old save file; tests that want the file
    // tried first set it back to 0.
    s.SetInt("VaultrySaveExist", 1);
}

TEST(SaveTest, SaveIsSkippedUntilThreeSecondsAfterTheSceneLoaded) {
    SaveWorld w;
    w.Start();
    w.Seconds(2);
    w.Background();
    EXPECT_FALSE(w.store().HasKey("TotalCoins"));
    // Calling the save directly is refused as well, so the three-second rule sits in the save
    // itself and not just in the handling of going to the background.
    EXPECT_FALSE(w.save().SaveToVaultry());
    // Two more seconds make four since the load, past the limit, so the same call now writes.
    w.Seconds(2);
    w.Background();
    EXPECT_EQ(w.store().GetString("TotalCoins"), "0");
    EXPECT_EQ(w.store().GetInt("VaultrySaveExist"), 1);
}

TEST(SaveTest, QuitSavesAndCanSaveOffRefusesEverySave) {
    SaveWorld w;
    w.Start();
    // Four seconds are past the start-up limit, so CanSave alone can be the reason that nothing is
    // written below.
    w.Seconds(4);
    w.save().CanSave = false;
    w.Background();
    EXPECT_FALSE(w.store().HasKey("TotalCoins"));
    w.save().CanSave = true;
    // The board is empty, so no production changes the amount before the quit and the stored text
    // is exactly 42.
    w.gm().TotalCoins = 42;
    w.Quit();
    EXPECT_EQ(w.store().GetString("TotalCoins"), "42");
}

// A closed crate is stored with the tier it would open into now (the drop tier of the better-boxes
// upgrade), so it comes back as that piece and not as the crate template's tier 0.
TEST(SaveTest, PiecesAndACrateAreStoredCrateLastAndTheCrateComesBackAsAPiece) {
    SaveWorld w;
    // Level 2 makes the drop tier 2. The crate below has MinionIndex 0, yet has to be stored as
    // {2, 7}.
    w.store().SetInt("UpgradeBetterBoxesLevel", 2);
    w.Start();
    // Pieces at the drop tier or above: the weapon-tier level raises lower ones at the load.
    w.Spawn(2, 0);
    w.Spawn(3, 5);
    w.Spawn(4, 14);
    PutCrate(w, 7, 0);
    // Gets past the start-up limit; otherwise the save below would return false and the test would
    // stop there.
    w.Seconds(4);
    ASSERT_TRUE(w.save().SaveToVaultry());

    KeyValueStore& s = w.store();
    EXPECT_EQ(s.GetInt("AllMinionsCount"), 4);
    std::vector<std::pair<int, int>> entries;
    for (int i = 0; i < 4; ++i)
        entries.emplace_back(s.GetInt("AllMinionsIndexes" + std::to_string(i)),
                             s.GetInt("AllMinionsCellsIndexes" + std::to_string(i)));
    // The crate on cell 7 follows the piece on cell 14: entries are not in cell order, but pieces
    // first and the crate after them.
    EXPECT_EQ(entries, (std::vector<std::pair<int, int>>{{2, 0}, {3, 5}, {4, 14}, {2, 7}}));

    w.Restart();
    w.Seconds(1.5);  // cells 12 and up are rebuilt a second after the rest
    std::vector<int> tiers = w.Tiers();
    EXPECT_EQ(tiers[0], 2);
    EXPECT_EQ(tiers[5], 3);
    EXPECT_EQ(tiers[14], 4);
    EXPECT_EQ(tiers[7], 2);
    // Rate(2) counts twice, once for the piece on cell 0 and once for the former crate on cell 7,
    // which now produces like any other piece.
    EXPECT_DOUBLE_EQ(w.gm().CoinsSec, Rate(2) + Rate(3) + Rate(4) + Rate(2));
}

TEST(SaveTest, SavedGameComesBackWhole) {
    SaveWorld w;
    w.Start();
    w.Spawn(4, 2);
    w.Spawn(4, 3);
    w.gm().TotalCoins = 123456.789;
    w.gm().TotalGems = 30;
    w.gm().TotalGold = 7;
    w.gm().TotalStars = 2;
    w.mm().LastUnlockedMinion = 6;
    Levels::LevelsManager::Instance->SetCurrentLevel(3);
    w.Seconds(4);
    double coins = w.gm().TotalCoins;  // the pieces have produced meanwhile
    // Production counts as level points too, so the points are set after it.
    Levels::LevelsManager::Instance->SetCurrentPoints(0.1 + 0.2);
    w.Background();
    // In doubles 0.1 + 0.2 is not 0.3, and it takes 17 significant digits to tell them apart. A
    // shorter text would read back as a different number and fail the exact comparison after the
    // restart.
    EXPECT_EQ(w.store().GetString("CurrLevelPoints"), "0.30000000000000004");

    // Put straight into the store after the save, so the 8 and 40 expected below can have come
    // from nowhere but these keys. The save that Restart makes on its way must leave them alone.
    w.store().SetInt("CurrentLevel", 8);
    w.store().SetInt("CurrentProgress", 40);
    w.Restart();
    // Compared exactly: the text form must lose nothing, and no time has passed since the load in
    // which the pieces could produce.
    EXPECT_EQ(w.gm().TotalCoins, coins);
    EXPECT_EQ(w.gm().TotalGems, 30);
    EXPECT_EQ(w.gm().TotalGold, 7);
    EXPECT_EQ(w.gm().TotalStars, 2);
    EXPECT_EQ(w.mm().LastUnlockedMinion, 6);
    EXPECT_EQ(Levels::LevelsManager::Instance->GetCurrentLevel(), 3);
    EXPECT_EQ(Levels::LevelsManager::Instance->GetCurrentPoints(), 0.1 + 0.2);
    EXPECT_EQ(LevelSystem::Instance->CurrentLevel, 8);
    EXPECT_EQ(LevelSystem::Instance->CurrentProgress, 40);
    // Cells 2 and 3 are below 12, so one frame is enough for their pieces to be on the board.
    w.Frames(1);
    EXPECT_EQ(w.Tiers()[2], 4);
    EXPECT_EQ(w.Tiers()[3], 4);
    // The wallet display catches up a second after the load.
    w.Seconds(1);
    EXPECT_EQ(UIManager::Instance->TotalCoinsText->text, Utilities::NiceCurrencyFormat(w.gm().TotalCoins, 2));
}

TEST(SaveTest, CellsWaitingForAStoredPieceAreReservedAndThePieceComesRaisedToTheWeaponTier) {
    // Pieces of cells 12 and up are rebuilt a second after the start; until then their cells are
    // taken, and the weapon-tier upgrade raises them as they come, however late.
    SaveWorld w;
    w.store().SetString("TotalCoins", "100");
    w.store().SetInt("VaultrySaveExist", 1);
    w.store().SetInt("LastUnlockedMinion", 40);
    w.store().SetInt("AllMinionsCount", 9);
    // Entries 0 to 7 fill cells 12 to 19, the late group; entry 8 goes to cell 0, which is rebuilt
    // at once. All hold tier 30, and the upgrade level of 40 must raise both groups to 40.
    for (int i = 0; i < 8; ++i) {
        w.store().SetInt("AllMinionsIndexes" + std::to_string(i), 30);
        w.store().SetInt("AllMinionsCellsIndexes" + std::to_string(i), 12 + i);
    }
    w.store().SetInt("AllMinionsIndexes8", 30);
    w.store().SetInt("AllMinionsCellsIndexes8", 0);
    w.store().SetInt("UpgradeBetterBoxesLevel", 40);
    w.Start();
    // Looked at before a single frame has run: the reservation has to be made during the load
    // itself, or a drop could take the cell in the gap.
    for (int cell = 12; cell < 20; ++cell) {
        EXPECT_TRUE(w.cell(cell).Reserved()) << cell;
        EXPECT_FALSE(w.cell(cell).IsReallyEmpty()) << cell;
        EXPECT_FALSE(w.cell(cell).IsEmpty) << cell;
    }
    // A drop (or a trial's tap) that comes first finds the cell taken.
    w.Spawn(2, 12);
    w.Seconds(1.5);
    std::vector<int> tiers = w.Tiers();
    EXPECT_EQ(tiers[0], 40);
    for (int cell = 12; cell < 20; ++cell) {
        EXPECT_EQ(tiers[static_cast<std::size_t>(cell)], 40) << cell;
        EXPECT_FALSE(w.cell(cell).Reserved()) << cell;
    }
    // A relative tolerance, because nine rates added in a different order can differ in their last
    // digits.
    EXPECT_NEAR(w.gm().CoinsSec, w.BaseRateOfBoard(), w.BaseRateOfBoard() * 1e-12);
}

TEST(SaveTest, GemAmountsAreStoredAsTheirWholePart) {
    struct Case {
        double gems;
        int stored;
    };
    // The fraction is cut toward zero, so -3.7 gives -3 where rounding down would give -4. The
    // last two cases need handling before any cast: in C++, converting a double that does not fit
    // an int, or a NaN, is undefined. Here 1e12 stops at the largest int and NaN becomes 0.
    for (Case c : {Case{12.9, 12}, Case{0.5, 0}, Case{-3.7, -3}, Case{1e12, std::numeric_limits<int>::max()},
                   Case{std::nan(""), 0}}) {
        SaveWorld w;
        w.Start();
        w.gm().TotalGems = c.gems;
        w.Seconds(4);
        w.Background();
        // The fallback of -99 tells a key that was never written from a stored 0, which two of the
        // cases expect.
        EXPECT_EQ(w.store().GetInt("TotalGems", -99), c.stored) << c.gems;
    }
}

TEST(SaveTest, StoredGoldLoadsAndNegativeGoldBecomes65000) {
    struct Case {
        std::optional<int> stored;
        int loaded;
    };
    // The size of a negative amount does not matter: -1 and -70000 both give 65000. Zero is not
    // negative and stays 0, and an absent key also loads as 0.
    for (Case c : {Case{-1, 65000}, Case{-70000, 65000}, Case{0, 0}, Case{12, 12}, Case{std::nullopt, 0}}) {
        SaveWorld w;
        StoreGame(w.store(), "10", {});
        // The nullopt case leaves the key out altogether, which is different from storing 0.
        if (c.stored) w.store().SetInt("TotalGold", *c.stored);
        w.Start();
        EXPECT_EQ(w.gm().TotalGold, c.loaded);
    }
}

// Gold spent down to 0 is saved as 0, so the gold of an older save does not come back.
TEST(SaveTest, GoldIsWrittenOnEverySaveZeroIncluded) {
    SaveWorld w;
    w.Start();
    w.Seconds(4);
    w.gm().TotalGold = 3;
    w.Background();
    EXPECT_EQ(w.store().GetInt("TotalGold"), 3);
    w.gm().TotalGold = 0;
    // The store still holds 3 from the save above, so the 0 has to be written by the save that
    // Restart makes before it loads.
    w.Restart();
    EXPECT_EQ(w.gm().TotalGold, 0);
    // A missing key would load as 0 too, so the check on the type is what proves that the 0 was
    // really written.
    EXPECT_EQ(w.store().TypeOf("TotalGold"), KeyValueStore::Type::Int);
}

// Amounts that no wallet in play holds (unreadable, negative, infinite, NaN) are logged and read as
// 0, the coins and the level points alike; the rest of the save loads.
TEST(SaveTest, StoredCoinTextsLoadAsTheAmountTheyName) {
    struct Case {
        const char* text;
        const char* decimalMark;
        double coins;
    };
    // An older version wrote the device's decimal comma, and its general format switches to an
    // exponent; after a change of language the same texts still read.
    const Case cases[] = {
        {"1500.25", ".", 1500.25}, {"1e+300", ".", 1e300}, {"1,5", ",", 1.5}, {"1,5E+20", ",", 1.5e20},
        {"1,5", ".", 1.5},         {"garbage", ".", 0},    {"-5", ".", 0},    {"-inf", ".", 0},
        {"inf", ".", 0},           {"nan", ".", 0},        {"-nan", ".", 0},
    };
    for (const Case& c : cases) {
        // The group separator is whichever of the two marks is not the decimal one, so they never
        // coincide. In the "1,5" case with a decimal point, the comma is therefore the group
        // separator, and the text must still read as 1.5 and not as 15.
        Utilities::SetNumberConventions({std::strcmp(c.decimalMark, ",") == 0 ? "." : ",", c.decimalMark});
        SaveWorld w;
        StoreGame(w.store(), c.text, {{3, 2}});
        // The same text goes into the level points, so both amounts are held to the same rule in
        // one pass.
        w.store().SetString("CurrLevelPoints", c.text);
        w.store().SetInt("CurrLevel", 2);
        w.Start();
        EXPECT_EQ(w.gm().TotalCoins, c.coins) << c.text;
        EXPECT_EQ(Levels::LevelsManager::Instance->GetCurrentPoints(), c.coins) << c.text;
        EXPECT_EQ(Levels::LevelsManager::Instance->GetCurrentLevel(), 2) << c.text;
        w.Frames(1);
        EXPECT_EQ(w.Tiers()[2], 3) << c.text << ": the board loads";
        // No case stores a valid zero, so an expected 0 means a rejected text. The log line must
        // appear for those and stay away for the readable ones.
        EXPECT_EQ(w.LoggedContaining("read as 0"), c.coins == 0) << c.text;
    }
    // The conventions are not part of the SaveWorld and would carry over into the tests that run
    // after this one.
    Utilities::SetNumberConventions({});
}

// A stored level outside the level table (only damage makes one; play never passes the last) is
// clamped into it: the label's "level N + 1" of the largest int would overflow.
TEST(SaveTest, StoredLevelsOutsideTheTableAreClampedIntoIt) {
    constexpr int kLast = Levels::LevelsManager::kLevelsCount - 1;
    // Covers both sides of the range: -5 rises to 0, kLast + 1 is the first level past the table
    // and drops to kLast, and 7 lies inside and is left as it is.
    for (std::pair<int, int> c : {std::pair{-5, 0}, std::pair{std::numeric_limits<int>::max(), kLast},
                                  std::pair{kLast + 1, kLast}, std::pair{7, 7}}) {
        SaveWorld w;
        StoreGame(w.store(), "10", {});
        w.store().SetString("CurrLevelPoints", "3");
        w.store().SetInt("CurrLevel", c.first);
        w.Start();
        EXPECT_EQ(Levels::LevelsManager::Instance->GetCurrentLevel(), c.second) << c.first;
    }
}

// A key of another type than the save writes (a damaged or hand-edited store) is read as the value
// it holds, else as 0, with a log line; above all, coins of another type are no new game.
TEST(SaveTest, KeysOfAnUnexpectedTypeReadAsTheirValue) {
    struct Case {
        const char* what;
        // Run on a store that is already complete, it replaces a single key. The other amount
        // keeps its good value, 50 coins or 7 gems, which shows that one bad key does not spoil
        // its neighbours.
        std::function<void(KeyValueStore&)> damage;
        double coins;
        int gems;
    };
    const Case cases[] = {
        {"coins as an int", [](KeyValueStore& s) { s.SetInt("TotalCoins", 1234); }, 1234, 7},
        {"coins as a float", [](KeyValueStore& s) { s.SetFloat("TotalCoins", 2.5f); }, 2.5, 7},
        {"gems as a text", [](KeyValueStore& s) { s.SetString("TotalGems", "12"); }, 50, 12},
        {"gems as a float", [](KeyValueStore& s) { s.SetFloat("TotalGems", 3.75f); }, 50, 3},
        {"gems as a word", [](KeyValueStore& s) { s.SetString("TotalGems", "many"); }, 50, 0},
    };
    for (const Case& c : cases) {
        SaveWorld w;
        StoreGame(w.store(), "50", {{4, 1}});
        w.store().SetInt("TotalGems", 7);
        c.damage(w.store());
        w.Start();
        EXPECT_EQ(w.gm().TotalCoins, c.coins) << c.what;
        EXPECT_EQ(w.gm().TotalGems, c.gems) << c.what;
        w.Frames(1);
        EXPECT_EQ(w.Tiers()[1], 4) << c.what << ": the board loads";
        // Two wordings are accepted: ", not a" for a value of the wrong type that could be used,
        // and "no number" for a text that could not.
        EXPECT_TRUE(w.LoggedContaining(", not a") || w.LoggedContaining("no number")) << c.what;
        // Lets the next save through. Had the load been mistaken for a new game, this save would
        // write an empty board over the stored piece.
        w.Seconds(4);
        w.Background();
        EXPECT_EQ(w.store().GetInt("AllMinionsCount"), 1) << c.what << ": the next save keeps the board";
    }
}

TEST(SaveTest, CoinsAreWrittenInOneFormWhateverTheDeviceLanguage) {
    // The device here writes a decimal comma, yet the stored text must have a point.
    Utilities::SetNumberConventions({".", ","});
    SaveWorld w;
    w.Start();
    w.gm().TotalCoins = 1.5;
    w.Seconds(4);
    // The pieces are none, so nothing has produced.
    w.Background();
    EXPECT_EQ(w.store().GetString("TotalCoins"), "1.5");
    // Changed between writing and reading, as when the player switches language; the amount must
    // not depend on either setting.
    Utilities::SetNumberConventions({});
    w.Restart();
    EXPECT_EQ(w.gm().TotalCoins, 1.5);
}

TEST(SaveTest, StoredNumbersReadBackBitForBit) {
    // Picked for what a text form easily loses: the sign of zero, the last digits of 1/3, and the
    // largest and smallest magnitudes. Infinity survives here although a stored infinite amount
    // loads as 0, so that limit belongs to the loading of amounts and not to the number format.
    const double values[] = {0.0,
                             -0.0,
                             0.1,
                             1.0 / 3.0,
                             123456789.123456789,
                             1e300,
                             std::numeric_limits<double>::max(),
                             std::numeric_limits<double>::denorm_min(),
                             std::numeric_limits<double>::infinity()};
    // The writer is given no conventions, so the reader must accept its one form under each of
    // these marks. The last mark is longer than one byte, which rules out comparing single
    // characters.
    for (const char* mark : {".", ",", "\xd9\xab"}) {
        NumberConventions conventions{" ", mark};
        for (double v : values) {
            std::optional<double> back = ReadStoredNumber(WriteStoredNumber(v), conventions);
            ASSERT_TRUE(back) << v;
            // Compares the bytes because == treats -0.0 and 0.0 as equal and would miss a lost
            // sign.
            EXPECT_EQ(std::memcmp(&*back, &v, sizeof v), 0) << WriteStoredNumber(v);
        }
    }
    NumberConventions arabic{"\xd9\xac", "\xd9\xab"};
    // The literal is split because a hex escape takes in as many hex digits as follow: joined up,
    // the 5 would become part of \xab.
    EXPECT_EQ(ReadStoredNumber("2\xd9\xab"
                               "5",
                               arabic),
              2.5);
    // The reader takes the whole text or nothing: no surrounding spaces, no second mark, no
    // grouped digits, no double sign and no hexadecimal.
    for (const char* bad : {"", " 1", "1 ", "1.2.3", "1,2,3", "1.234,5", "+-1", "0x10"})
        EXPECT_FALSE(ReadStoredNumber(bad, NumberConventions{})) << bad;
}

TEST(SaveTest, EntriesThatCannotBeRightAreSkippedAndTheRestLoad) {
    SaveWorld w;
    KeyValueStore& s = w.store();
    // StoreGame numbers the entries from 0, so {1, -1} is entry 1 in the log lines checked below,
    // and the last two are entries 7 and 8.
    StoreGame(s, "10",
              {{2, 0},                            // kept
               {1, -1},                           // no such cell
               {1, 20},                           // no such cell: the board has 20
               {-2, 1},                           // negative tier
               {505, 2},                          // beyond the roster of 505
               {3, 0},                            // cell 0 is already taken
               {5, 13},                           // kept (cells 12 and up come a second later)
               {0, 4},                            // kept: its cell key is text below
               {7, 6}});                          // kept: its tier key is text below
    s.SetString("AllMinionsCellsIndexes7", "4");  // a text that holds a number: read as it
    s.SetString("AllMinionsIndexes8", "x");       // a text that holds none: read as 0
    // The roster has 505 tiers, numbered 0 to 504, so this has to come back as 504.
    s.SetInt("LastUnlockedMinion", 9999);
    w.Start();
    // Long enough for the late group, as the entry on cell 13 is among those expected.
    w.Seconds(1.5);
    std::vector<int> tiers = w.Tiers();
    // Tiers() gives -1 for a cell without a piece, so comparing the whole vector also catches a
    // piece that turned up on a wrong cell.
    std::vector<int> expected(20, -1);
    expected[0] = 2;
    expected[13] = 5;
    expected[4] = 0;
    // The entry asked for tier 7, but its key was replaced by a text without a number. The piece
    // is kept at tier 0 instead of being dropped.
    expected[6] = 0;
    EXPECT_EQ(tiers, expected);
    // Skipped entries must add nothing to the rate. Of the two entries for cell 0, the earlier one
    // wins, so tier 2 counts and tier 3 does not.
    EXPECT_DOUBLE_EQ(w.gm().CoinsSec, Rate(2) + Rate(5) + Rate(0) + Rate(0));
    EXPECT_EQ(w.mm().LastUnlockedMinion, 504);
    EXPECT_TRUE(w.LoggedContaining("entry 1 is on cell -1"));
    EXPECT_TRUE(w.LoggedContaining("entry 3 has tier -2"));
    EXPECT_TRUE(w.LoggedContaining("entry 5 is on cell 0, which an earlier entry holds"));
    EXPECT_TRUE(w.LoggedContaining("\"AllMinionsCellsIndexes7\" holds a text, not an int; read as 4"));
    EXPECT_TRUE(w.LoggedContaining("\"AllMinionsIndexes8\" holds a text that is no number; read as 0"));
}

TEST(SaveTest, BoardCountsBeyondTheEntriesOrBelowZeroReadOnlyWhatIsThere) {
    // Two entries are stored. A count of -5 must read none of them, while 40 and two billion must
    // both stop after the two that exist; looping up to the stored count would keep the start busy
    // for billions of lookups.
    for (int count : {-5, 40, 2'000'000'000}) {
        SaveWorld w;
        StoreGame(w.store(), "10", {{1, 3}, {2, 4}});
        w.store().SetInt("AllMinionsCount", count);
        w.Start();
        w.Frames(1);
        std::vector<int> tiers = w.Tiers();
        if (count < 0) {
            EXPECT_EQ(tiers[3], -1);
        } else {
            EXPECT_EQ(tiers[3], 1) << count;
            EXPECT_EQ(tiers[4], 2) << count;
        }
        EXPECT_TRUE(w.LoggedContaining("board entries")) << count;
    }
}

TEST(SaveTest, AFailedBatchLeavesTheLastCompleteSave) {
    // Declared before the world, which holds a pointer to it, so that it is destroyed after the
    // world.
    FailingStore store;
    SaveWorld w(&store);
    w.Start();
    w.Spawn(1, 0);
    w.gm().TotalCoins = 100;
    w.Seconds(4);
    w.Background();
    // Read back instead of assuming 100, because the piece on cell 0 has been producing for four
    // seconds.
    const std::string savedCoins = store.GetString("TotalCoins");
    ASSERT_EQ(store.GetInt("AllMinionsCount"), 1);

    w.Spawn(2, 1);
    w.Spawn(3, 2);
    w.gm().TotalCoins = 5;
    // From here on the store holds one piece and the game three, so any part of the failed batch
    // that got through would show in the keys checked below.
    store.failWrites = true;
    EXPECT_FALSE(w.save().SaveToVaultry());
    EXPECT_TRUE(w.LoggedContaining("the last complete save stays"));
    EXPECT_EQ(store.GetString("TotalCoins"), savedCoins);
    EXPECT_EQ(store.GetInt("AllMinionsCount"), 1);
    // A second entry beside a count of 1 would mean the batch was written in part.
    EXPECT_FALSE(store.HasKey("AllMinionsIndexes1"));

    store.failWrites = false;
    // Crash and not Restart: writes work again, so a save on the way out would store the three
    // pieces and hide what the failed one left behind.
    w.Crash();
    EXPECT_EQ(w.gm().TotalCoins, std::stod(savedCoins));
    w.Frames(1);
    std::vector<int> tiers = w.Tiers();
    EXPECT_EQ(tiers[0], 1);
    EXPECT_EQ(tiers[1], -1);
}

// --- The old save file ---

class SaveImportTest : public ::testing::Test {
  protected:
    std::filesystem::path File() const { return folder_ / Save::kSaveFileName; }
    // googletest builds a new fixture object for each test, so every test starts with its own
    // folder and no file from another one.
    TempFolder folder_;
};

struct ImportRecord {
    std::vector<std::string> calls;
    // Maps keyed by index, so an index that was never handed over is absent and cannot be confused
    // with one that was set to 0.
    std::map<std::size_t, int> shop, levels, points;
    std::map<std::size_t, bool> rewards;
};

// Replaces the save's import hooks with ones that write into r. They hold r by reference, so r has
// to be alive whenever an import runs.
void Record(Save& save, ImportRecord& r) {
    auto& h = save.importHooks;
    h.MysteryBoxStartTimer = [&r] { r.calls.push_back("mystery"); };
    h.CoinsBoxStartTimerWithDelay = [&r] { r.calls.push_back("coins"); };
    h.GiftBoxStartIfAvailable = [&r] { r.calls.push_back("gift"); };
    h.SetShopPurchaseCount = [&r](std::size_t i, int v) { r.shop[i] = v; };
    h.SetAchievementLevel = [&r](std::size_t i, int v) { r.levels[i] = v; };
    h.SetAchievementPoints = [&r](std::size_t i, int v) { r.points[i] = v; };
    h.SetAchievementRewardAvailable = [&r](std::size_t i, bool v) { r.rewards[i] = v; };
}

TEST_F(SaveImportTest, FileImportsTheWholeRecordAndTheRateComesFromThePiecesAlone) {
    struct Case {
        const char* name;
        SaveDataStreamOptions options;
    };
    SaveDataStreamOptions nullLists;
    nullLists.nullLists = true;
    SaveDataStreamOptions spare;
    // The lists are written with more room than entries. The result must equal the typical case,
    // so the importer has to go by a list's count and not by its capacity.
    spare.extraCapacity = 5;
    for (const Case& c :
         {Case{"typical", {}}, Case{"null lists", nullLists}, Case{"spare capacity", spare}}) {
        SCOPED_TRACE(c.name);
        WriteFile(File(), WriteSaveDataStream(TypicalSaveData(), c.options));
        SaveWorld w(nullptr, folder_.path());
        w.Start();
        EXPECT_TRUE(w.Logged("user have saves in file, but no have vaultry saves yet"));
        EXPECT_EQ(w.gm().TotalCoins, 98765.5);
        EXPECT_EQ(LevelSystem::Instance->CurrentLevel, 4);
        EXPECT_EQ(LevelSystem::Instance->CurrentProgress, 55);
        EXPECT_EQ(w.mm().LastUnlockedMinion, 8);
        // Cells 15 and 19 are in the late group, so imported pieces wait the same second as those
        // from the store.
        w.Seconds(1.5);
        std::vector<int> tiers = w.Tiers();
        // With null lists the coins and levels checked above still import; just the board stays
        // empty.
        if (c.options.nullLists) {
            EXPECT_EQ(tiers, std::vector<int>(20, -1));
            EXPECT_EQ(w.gm().CoinsSec, 0);
        } else {
            EXPECT_EQ(tiers[1], 0);
            EXPECT_EQ(tiers[2], 3);
            EXPECT_EQ(tiers[15], 3);
            EXPECT_EQ(tiers[19], 7);
            // One piece of tier 0, two of tier 3 and one of tier 7. The rate is rebuilt from these
            // and not taken from the file.
            EXPECT_DOUBLE_EQ(w.gm().CoinsSec, Rate(0) + 2 * Rate(3) + Rate(7));
        }
        // Importing does not use up the file; it stays where it was.
        EXPECT_TRUE(std::filesystem::exists(File()));
    }
}

TEST_F(SaveImportTest, ImportHandsShopCountsAchievementsAndBoxTimersToTheirFeatures) {
    for (bool emptyLists : {false, true}) {
        SaveData d = TypicalSaveData();
        if (emptyLists) {
            d.HowManyWasBoughtLst.clear();
            d.AchievementsCurrLevelLst.clear();
            d.AchievementsCurrPointsLst.clear();
            d.AchievementsRewardAvailableLst.clear();
            d.AllMinionsIndexes.clear();
            d.AllMinionsCellsIndexes.clear();
        }
        WriteFile(File(), WriteSaveDataStream(d));
        SaveWorld w(nullptr, folder_.path());
        w.Start();
        ImportRecord r;
        Record(w.save(), r);
        // Start has already imported the file into the real features. This second run, with the
        // recording hooks in place, is the one that fills r.
        ASSERT_TRUE(w.save().LoadFromFile());
        // The three timers are started in this order, and also when the lists are empty.
        EXPECT_EQ(r.calls, (std::vector<std::string>{"mystery", "coins", "gift"}));
        if (emptyLists) {
            EXPECT_TRUE(r.shop.empty());
            EXPECT_TRUE(r.levels.empty());
            EXPECT_TRUE(r.rewards.empty());
        } else {
            EXPECT_EQ(r.shop, (std::map<std::size_t, int>{{0, 5}, {1, 2}, {2, 1}}));
            EXPECT_EQ(r.levels, (std::map<std::size_t, int>{{0, 1}, {1, 0}}));
            EXPECT_EQ(r.points, (std::map<std::size_t, int>{{0, 30}, {1, 4}}));
            EXPECT_EQ(r.rewards, (std::map<std::size_t, bool>{{0, true}, {1, false}}));
        }
    }
}

// The counts of the old file set each shop row's counter and price, in list order; a count far
// beyond any real one is clamped rather than priced for minutes.
TEST_F(SaveImportTest, TheFilesShopCountsSetEachRowsCountAndPrice) {
    SaveData d = TypicalSaveData();
    // The fourth count is the largest int, to reach the clamp to kMaxImportedPurchases; the first
    // three are ordinary.
    d.HowManyWasBoughtLst = {5, 2, 1, std::numeric_limits<int>::max()};
    WriteFile(File(), WriteSaveDataStream(d));
    SaveWorld w(nullptr, folder_.path());
    w.Start();
    Shop& shop = *Shop::Instance;
    const int counts[] = {5, 2, 1, Shop::kMaxImportedPurchases};
    for (std::size_t i = 0; i < 4; ++i) {
        MinionItem& row = *shop.MinionItemsLst[i];
        EXPECT_EQ(row.HowManyBought, counts[i]) << "row " << i;
        double price = shop.BasePriceOf(row.Index);
        // Multiplied step by step, since the comparison below is exact and a single power could
        // round differently in the last bit.
        for (int k = 0; k < counts[i]; ++k) price *= MinionItem::kPriceGrowth;
        EXPECT_EQ(row.Price(), price) << "row " << i;
    }
    // At the clamped count the price has grown past the range of a double. That makes it infinite,
    // which still compares equal to the expected value above.
    EXPECT_TRUE(std::isinf(shop.MinionItemsLst[3]->Price()));
    EXPECT_EQ(shop.MinionItemsLst[4]->HowManyBought, 1) << "rows the file does not count keep theirs";
}

TEST_F(SaveImportTest, FileIsIgnoredOnceTheStoreHoldsASave) {
    WriteFile(File(), WriteSaveDataStream(TypicalSaveData()));
    SaveWorld w(nullptr, folder_.path());
    StoreGame(w.store(), "5", {{2, 4}});
    w.Start();
    EXPECT_TRUE(w.Logged("user have saves in file and have vaultry saves"));
    EXPECT_EQ(w.gm().TotalCoins, 5);
    w.Frames(1);
    EXPECT_EQ(w.Tiers()[4], 2);
    // The file would put a piece on cell 1, so an empty cell shows that the two boards were not
    // merged.
    EXPECT_EQ(w.Tiers()[1], -1);
}

TEST_F(SaveImportTest, DamagedFilesAreLoggedLeftInPlaceAndTheGameStartsWithoutThem) {
    const std::vector<std::uint8_t> good = WriteSaveDataStream(TypicalSaveData());
    std::vector<std::vector<std::uint8_t>> files;
    // Cuts a good file at several lengths, from empty to one byte short. The last is the hardest
    // to notice, as everything up to the end reads correctly.
    for (std::size_t n : {std::size_t{0}, std::size_t{1}, std::size_t{17}, good.size() / 2, good.size() - 1})
        files.emplace_back(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n));
    // A fixed seed gives the same noise on every run, so a failure can be repeated.
    std::mt19937 rng(7);
    for (int i = 0; i < 4; ++i) {
        std::vector<std::uint8_t> noise(64 + static_cast<std::size_t>(i) * 100);
        for (auto& b : noise) b = static_cast<std::uint8_t>(rng());
        files.push_back(noise);
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(i);
        WriteFile(File(), files[i]);
        for (bool storeHasGame : {false, true}) {
            SaveWorld w(nullptr, folder_.path());
            // A store save without the flag (an older version's keys) is what the game falls back to.
            if (storeHasGame) {
                StoreGame(w.store(), "77", {{1, 3}});
                // Overrides the 1 that StoreGame wrote. With the flag set the file would be passed
                // over and its damage never met.
                w.store().SetInt("VaultrySaveExist", 0);
            }
            w.Start();
            EXPECT_TRUE(w.LoggedContaining("the old save file cannot be imported"));
            EXPECT_EQ(w.gm().TotalCoins, storeHasGame ? 77 : 0);
            w.Frames(1);
            EXPECT_EQ(w.Tiers()[3], storeHasGame ? 1 : -1);
            EXPECT_EQ(ReadFile(File()), files[i]);
            // A failed import must not block saving, or the progress made from here on would be
            // lost.
            EXPECT_TRUE(w.save().CanSave);
        }
    }
}

// --- Reset and first start ---

TEST_F(SaveImportTest, ResetButtonStopsSavingQuitsAndTheQuitWipesTheGame) {
    // Not a readable save, which does not matter here: the game starts without it, and the test is
    // about the file being deleted.
    WriteFile(File(), {1, 2, 3});
    WriteFile(folder_ / RemoveSavesAndExit::kRarityFileName, {4});
    SaveWorld w(nullptr, folder_.path());
    w.Start();
    w.Seconds(4);
    w.Background();
    // Makes sure there is something to wipe; on an empty store the checks after the quit would
    // prove nothing.
    ASSERT_TRUE(w.store().HasKey("TotalCoins"));

    // The button sits in this panel, which has to be shown before the click can count.
    w.scene().FindByName("ResetPanel")->SetActive(true);
    GameObject* button = w.scene().FindByName("RemoveSavesAndExit");
    ASSERT_TRUE(button);
    ASSERT_TRUE(button->GetComponent<Button>()->Click());
    // Saving is switched off before the quit, because a quit normally saves and would put the game
    // back into the store.
    EXPECT_FALSE(w.save().CanSave);
    EXPECT_TRUE(w.quitRequested);
    w.Quit();
    EXPECT_TRUE(w.store().All().empty());
    EXPECT_FALSE(std::filesystem::exists(File()));
    EXPECT_FALSE(std::filesystem::exists(folder_ / RemoveSavesAndExit::kRarityFileName));
    EXPECT_TRUE(w.Logged("saves removed from file"));
    EXPECT_TRUE(w.Logged("saves removed from rarity levels"));
}

TEST_F(SaveImportTest, ResetButtonInTheAppQuitsAfterTheFrameAndTheNextStartIsANewGame) {
    AppOptions options = FinishedGame();
    options.dataDir = folder_.path().string();
    {
        GameApp app(options);
        app.Start();
        // Enough frames to get past the three seconds in which the save in Background would be
        // refused.
        for (int i = 0; i < 200; ++i) app.Frame(SaveWorld::kFrame);
        GameManager::Instance->TotalCoins = 500;
        app.Background();
        ASSERT_EQ(app.store().GetString("TotalCoins"), "500");
        app.scene().FindByName("ResetPanel")->SetActive(true);
        ASSERT_TRUE(app.scene().FindByName("RemoveSavesAndExit")->GetComponent<Button>()->Click());
        // The click does not stop the app at once: the frame that follows still runs and the app
        // ends with it.
        EXPECT_TRUE(app.running());
        app.Frame(SaveWorld::kFrame);
        EXPECT_FALSE(app.running());
    }
    GameApp again(options);
    again.Start();
    again.Frame(SaveWorld::kFrame);
    EXPECT_EQ(GameManager::Instance->TotalCoins, 0);
    // One frame is well within the time when saving is refused, so a coin key here could only be
    // left over from the wiped game.
    EXPECT_FALSE(again.store().HasKey("TotalCoins"));
}

// The counterpart of the reset: the same quit without the click has to save and leave the old file
// alone.
TEST_F(SaveImportTest, QuitWithTheResetButtonHiddenKeepsTheGame) {
    WriteFile(File(), {1, 2, 3});
    SaveWorld w(nullptr, folder_.path());
    w.Start();
    w.Seconds(4);
    w.Quit();
    EXPECT_TRUE(w.store().HasKey("TotalCoins"));
    EXPECT_TRUE(std::filesystem::exists(File()));
}

TEST(SaveTest, FirstStartIsStoredSixSecondsInAndTheFirstDayEndsAfter24Hours) {
    SaveWorld w;
    w.Start();
    w.Seconds(5.8);
    EXPECT_FALSE(w.store().HasKey(PlayTime::kKey));
    EXPECT_FALSE(PlayTime::Instance->First24HoursOver());
    // Brings the total to 6.1 seconds, just past the six at which the first start is stored.
    w.Seconds(0.3);
    std::string stored = w.store().GetString(PlayTime::kKey);
    ASSERT_FALSE(stored.empty());
    std::int64_t started = DecodeStoredDateTime(stored, w.clock()).value();

    w.clock().Advance(23 * 3600.0);
    w.Restart();
    // The restart must keep the first moment; storing a new one would begin the 24 hours again
    // with each launch.
    EXPECT_EQ(w.store().GetString(PlayTime::kKey), stored);
    EXPECT_EQ(PlayTime::Instance->gameStartedDateTime, started);
    EXPECT_FALSE(PlayTime::Instance->First24HoursOver());
    // The stored start is no later than the moment the 23 hours were added, so one more hour makes
    // at least 24.
    w.clock().Advance(3600.0);
    EXPECT_TRUE(PlayTime::Instance->First24HoursOver());
    // Runs past the six-second mark of this second launch, where a start that is already stored
    // must not be replaced.
    w.Seconds(7);
    EXPECT_EQ(w.store().GetString(PlayTime::kKey), stored);
}

TEST(SaveTest, UnreadableFirstStartIsStoredAgain) {
    SaveWorld w;
    // Text that is present but no date has to be treated like a missing start; if it were kept,
    // there would be no moment to count the 24 hours from.
    w.store().SetString(PlayTime::kKey, "yesterday");
    w.Start();
    w.Seconds(6.1);
    EXPECT_TRUE(DecodeStoredDateTime(w.store().GetString(PlayTime::kKey), w.clock()));
    EXPECT_TRUE(w.LoggedContaining("is not a date"));
}

}  // namespace
}  // namespace mf::test
