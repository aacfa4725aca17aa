#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace mf {

// The record of the old binary save file ("/savedata.dat"), imported once when no key-value save
// exists yet. Fields keep the names and order of the record in the file.
//
// How the file maps onto it:
// - The root object must be of class "SaveData" (a namespace prefix such as "Game.SaveData" is
//   accepted); the assembly it came from does not matter. Members are matched by name.
// - A list member is a generic List`1 (its `_items` array may be longer than `_size`, the rest
//   is spare capacity) or a plain array; a null list reads as empty.
// - A missing member keeps the default below.
// - A member of the wrong type (text where a number belongs, a number out of 32-bit range, a list
//   whose size exceeds its items, a list element of the wrong type) keeps its default too, with a
//   log line naming it; the rest of the record is still imported, so one odd member does not cost
//   the player the whole old game. Any integer fits a 64-bit float member.
// - A damaged stream (bad lengths, unknown records, dangling references, truncation) or a root of
//   another class fails the whole read.
struct SaveData {
    double TotalCoins = 0;
    double CPS = 0;
    std::vector<int> AllMinionsIndexes;
    std::vector<int> AllMinionsCellsIndexes;
    int CurrentLevel = 0;
    int CurrentLevelProgress = 0;
    int LastUnlockedMinionIndex = 0;
    std::vector<int> HowManyWasBoughtLst;
    int MysteryBoxesCount = 0;
    std::vector<int> AchievementsCurrLevelLst;
    std::vector<int> AchievementsCurrPointsLst;
    std::vector<bool> AchievementsRewardAvailableLst;

    // Field-by-field equality.
    bool operator==(const SaveData&) const = default;
};

// The largest save file that is read at all; a real one is a few kilobytes.
inline constexpr std::size_t kMaxSaveDataFileSize = std::size_t{1} << 20;

// Reads the record from the bytes of a save file. On failure returns nothing and, when `error` is
// given, says why.
std::optional<SaveData> ReadSaveData(std::span<const std::uint8_t> bytes, std::string* error);

// Reads the record from a save file; a missing, unreadable or oversized file fails with a reason.
std::optional<SaveData> ReadSaveDataFile(const std::filesystem::path& path, std::string* error);

}  // namespace mf
