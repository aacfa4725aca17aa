#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "game/board/SingletonBehaviour.h"

namespace mf {

class KeyValueStore;
struct SaveData;

// The keys of the wallet and board save.
namespace SaveKeys {
inline constexpr const char* TotalCoins = "TotalCoins";
inline constexpr const char* TotalGems = "TotalGems";
inline constexpr const char* TotalGold = "TotalGold";
inline constexpr const char* TotalStars = "TotalStars";
inline constexpr const char* AllMinionsCount = "AllMinionsCount";
// Followed by the decimal entry number.
inline constexpr const char* AllMinionsIndexes = "AllMinionsIndexes";
inline constexpr const char* AllMinionsCellsIndexes = "AllMinionsCellsIndexes";
inline constexpr const char* LastUnlockedMinion = "LastUnlockedMinion";
inline constexpr const char* VaultrySaveExist = "VaultrySaveExist";
inline constexpr const char* CurrLevelPoints = "CurrLevelPoints";
inline constexpr const char* CurrLevel = "CurrLevel";
inline constexpr const char* CurrentLevel = "CurrentLevel";
inline constexpr const char* CurrentProgress = "CurrentProgress";
}  // namespace SaveKeys

// Writes the wallet, the board, the highest tier and the player level to the key-value store when
// the app goes to the background and when it quits, and reads them back when it starts, or imports
// the old save file once when no key-value save exists yet.
class Save : public SingletonBehaviour<Save> {
  public:
    // No save is written until the scene has run this long (game time).
    static constexpr double kFirstSaveAfterSeconds = 3.0;
    // Entries beyond this many are never read: far more than any board holds.
    static constexpr int kMaxStoredEntries = 1024;
    // The old save file, in the app's data folder.
    static constexpr const char* kSaveFileName = "savedata.dat";

    // A game has been played on this device: the store holds a save (or coins written by play),
    // or the old save file waits in the data folder to be imported.
    static bool StoredGameExists(KeyValueStore& store, const std::string& dataDir);

    // Features the import hands its values to; each is called only when set. They stand in for
    // the reward boxes, the shop and the achievements until those are built.
    struct ImportHooks {
        std::function<void()> MysteryBoxStartTimer;
        std::function<void()> CoinsBoxStartTimerWithDelay;
        std::function<void()> GiftBoxStartIfAvailable;
        // Shop item number, purchase count.
        std::function<void(std::size_t, int)> SetShopPurchaseCount;
        // Achievement number and its level, points or reward flag.
        std::function<void(std::size_t, int)> SetAchievementLevel;
        std::function<void(std::size_t, int)> SetAchievementPoints;
        std::function<void(std::size_t, bool)> SetAchievementRewardAvailable;
    };

    // Writes the wallet (coins and gems with the rewards on their way to the counter, gold, stars)
    // to the store: part of every save, and of any change that must land together with the wallet
    // (an upgrade bought), inside the caller's batch.
    static void StoreWallet(KeyValueStore& store);

    // Saving is refused while this is false.
    bool CanSave = true;
    ImportHooks importHooks;

    // Writes the wallet and board keys as one all-or-nothing batch; nothing before the first
    // seconds of the scene or while CanSave is off. True when a save was written.
    bool SaveToVaultry();
    // Chooses between the old file and the key-value store at start and loads.
    void CheckIfLoadFromFileAvailable();
    // Loads the key-value save; a store without "TotalCoins" is a new game.
    void LoadFromVaultry();
    // Imports the old save file; false (after a log line, the file left in place) when it cannot
    // be read.
    bool LoadFromFile();
    // Deletes the old save file if it is there.
    void RemoveSave();
    // Refreshes the coin label and the gem display 1 s and again 2 s later.
    void UpdateUIWithDelay();
    // Refreshes them now.
    void UpdateUI();

    // The old save file's place; empty when the app has no data folder.
    std::filesystem::path SaveFilePath() const;

    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    const char* TypeName() const override { return "Save"; }

  private:
    KeyValueStore* Store() const;
    // Keeps the board entries that can be right and logs each one dropped.
    static void KeepValidEntries(std::vector<int>& tiers, std::vector<int>& cells, const char* source);
    void RebuildBoard(std::vector<int> tiers, std::vector<int> cells, const char* source);
    void SetLastUnlockedMinion(int tier, const char* source);
    void ApplyImport(const SaveData& data);
};

}  // namespace mf
