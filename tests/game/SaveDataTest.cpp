/*
 * Checks how binary save streams turn into SaveData, from memory and from a file. Most tests pass
 * TypicalSave through WriteSaveDataStream, read it back and compare whole records; two others lay
 * out the stream by hand with NrbfWriter to declare members that a normal save would not have. The
 * last tests cut, corrupt and pad a good stream. The fixture keeps the shared log quiet and empty
 * at the start, so a test can tell whether a member was refused.
 */
#include "game/core/SaveData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/Log.h"
#include "engine/Random.h"
#include "tests/support/NrbfWriter.h"

namespace {

using mf::SaveData;
using mf::test::NrbfMember;
using mf::test::NrbfWriter;
using mf::test::SaveDataStreamOptions;
using mf::test::WriteSaveDataStream;
namespace nrbf = mf::test::nrbf;

// Serves as both input and expected value, since each call builds an equal record. The repeated 3
// and the zero and false items show up a reader that drops duplicates or default-looking values.
SaveData TypicalSave() {
    SaveData d;
    d.TotalCoins = 1234567.5;
    d.CPS = 42.25;
    d.AllMinionsIndexes = {0, 3, 3, 7, 12};
    d.AllMinionsCellsIndexes = {0, 1, 2, 5, 9};
    d.CurrentLevel = 7;
    d.CurrentLevelProgress = 350;
    d.LastUnlockedMinionIndex = 12;
    d.HowManyWasBoughtLst = {5, 2, 1};
    d.MysteryBoxesCount = 2;
    d.AchievementsCurrLevelLst = {1, 0, 3};
    d.AchievementsCurrPointsLst = {10, 0, 45};
    d.AchievementsRewardAvailableLst = {true, false, true};
    return d;
}

// Adds one check to every call: a record comes with an empty error, and a failure comes with a
// reason. Tests that care about the reason pass a pointer to receive it.
std::optional<SaveData> Read(const std::vector<std::uint8_t>& bytes, std::string* error = nullptr) {
    std::string why;
    auto data = mf::ReadSaveData(bytes, &why);
    EXPECT_EQ(data.has_value(), why.empty()) << why;
    if (error) *error = why;
    return data;
}

class SaveDataTest : public ::testing::Test {
  protected:
    void SetUp() override {
        mf::Log::SetEcho(false);
        // The log buffer outlives a single test, so lines left by an earlier one would upset the
        // checks for an empty log and for a given message.
        mf::Log::Clear();
    }
    void TearDown() override { mf::Log::SetEcho(true); }

    static bool Logged(std::string_view text) {
        const auto& lines = mf::Log::Buffered();
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }
};

TEST_F(SaveDataTest, TypicalFileImportsEveryField) {
    auto data = Read(WriteSaveDataStream(TypicalSave()));
    ASSERT_TRUE(data);
    EXPECT_EQ(*data, TypicalSave());
    // A member that falls back to its default leaves a log line, so an empty log confirms that
    // none did.
    EXPECT_TRUE(mf::Log::Buffered().empty());
}

struct ListCase {
    const char* name;
    SaveData data;
    SaveDataStreamOptions options;
    SaveData expected;
};

TEST_F(SaveDataTest, ListMembersReadOnlyTheirItems) {
    // Only four of the six lists are emptied. The other two keep their items, so one stream mixes
    // empty and filled lists.
    SaveData empty = TypicalSave();
    empty.AllMinionsIndexes.clear();
    empty.AllMinionsCellsIndexes.clear();
    empty.HowManyWasBoughtLst.clear();
    empty.AchievementsRewardAvailableLst.clear();
    SaveData noLists = TypicalSave();
    noLists.AllMinionsIndexes.clear();
    noLists.AllMinionsCellsIndexes.clear();
    noLists.HowManyWasBoughtLst.clear();
    noLists.AchievementsCurrLevelLst.clear();
    noLists.AchievementsCurrPointsLst.clear();
    noLists.AchievementsRewardAvailableLst.clear();
    SaveData large = TypicalSave();
    large.HowManyWasBoughtLst.assign(505, 1);

    // Only the null case expects something other than its input: all six lists come back empty
    // while the plain numbers stay. The two capacity cases expect the same record, because a
    // list's length comes from its stored size and not from its backing array.
    const std::vector<ListCase> cases = {
        {"empty lists share one empty array", empty, {}, empty},
        {"null lists read as empty", TypicalSave(), {.nullLists = true}, noLists},
        {"spare capacity is not read", TypicalSave(), {.extraCapacity = 9}, TypicalSave()},
        {"backing array exactly full", TypicalSave(), {.extraCapacity = 0}, TypicalSave()},
        {"a list as long as the roster", large, {}, large},
    };
    for (const auto& c : cases) {
        auto data = Read(WriteSaveDataStream(c.data, c.options));
        ASSERT_TRUE(data) << c.name;
        EXPECT_EQ(*data, c.expected) << c.name;
    }
}

TEST_F(SaveDataTest, RootClassNameDecidesWhetherTheRecordIsRead) {
    struct Case {
        const char* className;
        const char* libraryName;
        bool read;
    };
    // The name must be SaveData itself or end in it after a dot, so Game.Core.SaveData passes
    // while MySaveData and SaveDataV2 fail. The library name does not matter.
    const Case cases[] = {
        {"SaveData", "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null", true},
        {"SaveData", "OldGame", true},
        {"Game.Core.SaveData", "OldGame", true},
        {"MySaveData", "OldGame", false},
        {"SaveDataV2", "OldGame", false},
    };
    for (const auto& c : cases) {
        std::string error;
        auto data =
            Read(WriteSaveDataStream(TypicalSave(), {.className = c.className, .libraryName = c.libraryName}),
                 &error);
        EXPECT_EQ(data.has_value(), c.read) << c.className;
        if (!c.read) {
            EXPECT_EQ(error, "save file does not hold a SaveData record");
        }
    }
}

TEST_F(SaveDataTest, MissingMembersKeepTheirDefaults) {
    NrbfWriter w;
    w.Header(1).Library(2, mf::test::kGameAssembly);
    w.ClassWithMembersAndTypes(1, "SaveData",
                               {NrbfMember::Primitive("TotalCoins", nrbf::kDouble),
                                NrbfMember::Primitive("CurrentLevel", nrbf::kInt32),
                                NrbfMember::Primitive("SomethingNewer", nrbf::kInt32)},
                               2);
    // Values carry no names and must follow the order of the declaration above: 99.5 for
    // TotalCoins, 4 for CurrentLevel, 1 for the unknown SomethingNewer, which is read past and
    // dropped.
    w.F64(99.5).I32(4).I32(1).MessageEnd();
    auto data = Read(w.Bytes());
    ASSERT_TRUE(data);
    SaveData expected;
    expected.TotalCoins = 99.5;
    expected.CurrentLevel = 4;
    EXPECT_EQ(*data, expected);
}

// Each odd member keeps its default with a log line; the members around it still import.
TEST_F(SaveDataTest, MembersOfTheWrongTypeKeepTheirDefaultsAndTheRestImports) {
    NrbfWriter w;
    w.Header(1).Library(2, mf::test::kGameAssembly);
    w.ClassWithMembersAndTypes(
        1, "SaveData",
        {NrbfMember::Of("TotalCoins", nrbf::kString), NrbfMember::Primitive("CPS", nrbf::kInt32),
         NrbfMember::Primitive("CurrentLevel", nrbf::kInt64),
         NrbfMember::Primitive("LastUnlockedMinionIndex", nrbf::kInt32),
         NrbfMember::SystemClass("AllMinionsIndexes", mf::test::kInt32ListClass),
         NrbfMember::SystemClass("AllMinionsCellsIndexes", mf::test::kInt32ListClass),
         NrbfMember::SystemClass("HowManyWasBoughtLst", mf::test::kInt32ListClass),
         NrbfMember::SystemClass("AchievementsRewardAvailableLst", mf::test::kBoolListClass),
         NrbfMember::Of("AchievementsCurrLevelLst", nrbf::kObject)},
        2);
    // Again in declared order. The text 1e6 is not converted to a number, and 2^40 arrives as a
    // 64-bit value for a 32-bit member. The 5 behind it lands in LastUnlockedMinionIndex only if
    // all eight bytes of the refused value were consumed.
    w.ObjectString(3, "1e6").I32(8).I64(std::int64_t{1} << 40).I32(5);
    // A list claiming more items than its array holds, a list element of the wrong type, a list
    // that is a reference back to the record itself, and a Boolean list that is an Int32 array.
    w.MemberReference(4).MemberReference(5).MemberReference(1).MemberReference(6).MemberReference(7);
    // List 4 claims three items, but its array 8 holds just the two written below.
    w.Int32List(4, 8, 3);
    // Object 5 reuses the class layout of object 4, so it must come after it. Its three values are
    // the items reference, the size and the version; array 9 holds the text "7" where an integer
    // is needed.
    w.ClassWithId(5, 4).MemberReference(9).I32(1).I32(0);
    w.BoolList(6, 8, 1);
    // AchievementsCurrLevelLst refers to this plain object array, which is no list at all.
    w.ArraySingleObject(7, 1).ObjectString(10, "x");
    w.ArrayInt32(8, std::vector<int>{1, 2});
    w.ArraySingleObject(9, 1).ObjectString(11, "7");
    w.MessageEnd();

    auto data = Read(w.Bytes());
    ASSERT_TRUE(data);
    SaveData expected;
    expected.CPS = 8;  // an integer widens to the 64-bit float
    expected.LastUnlockedMinionIndex = 5;
    EXPECT_EQ(*data, expected);
    for (const char* name :
         {"TotalCoins", "CurrentLevel", "AllMinionsIndexes", "AllMinionsCellsIndexes", "HowManyWasBoughtLst",
          "AchievementsRewardAvailableLst", "AchievementsCurrLevelLst"}) {
        EXPECT_TRUE(Logged(std::string("savedata: member ") + name + " has an unexpected type")) << name;
    }
    EXPECT_FALSE(Logged("member CPS"));
}

TEST_F(SaveDataTest, EveryTruncatedPrefixIsRejected) {
    const auto bytes = WriteSaveDataStream(TypicalSave());
    // The longest prefix lacks just the last byte, so even a stream with nearly everything in it
    // must be refused rather than returned as a partial record.
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        std::string error;
        auto data = mf::ReadSaveData(std::span(bytes.data(), length), &error);
        EXPECT_FALSE(data.has_value()) << length;
        EXPECT_NE(error.find("save file is damaged"), std::string::npos) << length << ": " << error;
    }
}

TEST_F(SaveDataTest, CorruptedBytesFailCleanlyOrStillReadARecord) {
    const auto original = WriteSaveDataStream(TypicalSave());
    mf::Random random(7);
    int rejected = 0;
    for (int i = 0; i < 5000; ++i) {
        auto bytes = original;
        // Range leaves out its upper end, as the index below relies on, so each round overwrites
        // one to three bytes. The fixed seed makes every run damage the same places.
        const int flips = random.Range(1, 4);
        for (int f = 0; f < flips; ++f) {
            bytes[static_cast<std::size_t>(random.Range(0, static_cast<int>(bytes.size())))] =
                static_cast<std::uint8_t>(random.Next());
        }
        std::string error;
        auto data = mf::ReadSaveData(bytes, &error);
        // Damage inside a plain number can still give a readable record with another value, so the
        // contents are not compared, only that a result and an error exclude each other.
        EXPECT_EQ(data.has_value(), error.empty()) << i;
        rejected += data ? 0 : 1;
    }
    // Most damage lands in lengths, codes and ids, which the reader refuses.
    EXPECT_GT(rejected, 1000);
}

TEST_F(SaveDataTest, FileVariantReadsUpToTheSizeLimit) {
    const auto dir = std::filesystem::path(::testing::TempDir()) / "mf_savedata_test";
    std::filesystem::create_directories(dir);
    auto write = [&](const char* name, std::vector<std::uint8_t> bytes, std::size_t padTo) {
        // Padding works on the lambda's own copy and never shortens it: a padTo of 0 leaves the
        // stream as it is.
        bytes.resize(std::max(bytes.size(), padTo), 0);
        const auto path = dir / name;
        // The temporary stream is closed at the end of this statement, so the file is fully
        // written before its path is handed to the reader.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    };
    const auto bytes = WriteSaveDataStream(TypicalSave());

    std::string error;
    auto data = mf::ReadSaveDataFile(write("plain.dat", bytes, 0), &error);
    ASSERT_TRUE(data) << error;
    EXPECT_EQ(*data, TypicalSave());

    // Zeros after the message end are not part of the record, up to the size limit.
    data = mf::ReadSaveDataFile(write("full.dat", bytes, mf::kMaxSaveDataFileSize), &error);
    ASSERT_TRUE(data) << error;
    EXPECT_EQ(*data, TypicalSave());

    // The record inside is the same good one, and a single byte over the limit is enough to have
    // the file refused.
    EXPECT_FALSE(mf::ReadSaveDataFile(write("big.dat", bytes, mf::kMaxSaveDataFileSize + 1), &error));
    EXPECT_NE(error.find("is larger than 1 MiB"), std::string::npos) << error;

    EXPECT_FALSE(mf::ReadSaveDataFile(dir / "missing.dat", &error));
    EXPECT_NE(error.find("cannot open save file"), std::string::npos) << error;
    std::filesystem::remove_all(dir);
}

}  // namespace
