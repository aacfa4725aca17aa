#include "game/core/Save.h"
#include "game/core/RewardsOwed.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <system_error>

#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Services.h"
#include "engine/Time.h"
#include "game/board/Cell.h"
#include "game/board/Crate.h"
#include "game/board/CratesManager.h"
#include "game/board/GameManager.h"
#include "game/board/Map.h"
#include "game/board/Minion.h"
#include "game/board/MinionsManager.h"
#include "game/board/UIManager.h"
#include "game/core/SaveData.h"
#include "game/core/StoredNumber.h"
#include "game/progression/LevelSystem.h"
#include "game/progression/LevelsManager.h"
#include "game/shell/RewardEffect.h"

namespace mf {
namespace {

// The number follows the prefix directly, with no separator. Saving and loading both build their
// keys here, so a change to the format makes the boards already stored unreadable.
std::string EntryKey(const char* prefix, int entry) {
    return prefix + std::to_string(entry);
}

// The integer part of a gem amount as the int key holds it. Amounts beyond the key's range keep
// its nearest end instead of an undefined conversion.
int GemsAsStored(double gems) {
    // NaN has to go first: its comparisons are false, so clamp would hand it on, and converting it
    // to int is undefined.
    if (std::isnan(gems)) return 0;
    constexpr double kLow = std::numeric_limits<int>::min();
    constexpr double kHigh = std::numeric_limits<int>::max();
    // Truncation goes toward zero, so 12.9 is stored as 12; 3e9 is stored as 2147483647. A double
    // holds both ends of int exactly, so the cast stays in range.
    return static_cast<int>(std::clamp(std::trunc(gems), kLow, kHigh));
}

}  // namespace

KeyValueStore* Save::Store() const {
    return services().store;
}

std::filesystem::path Save::SaveFilePath() const {
    const std::string& folder = services().dataDir;
    if (folder.empty()) return {};
    return std::filesystem::path(folder) / kSaveFileName;
}

// Needs no Save instance. Coins of any type but the empty text count as a game, the same test
// LoadFromVaultry uses to tell a new game, so the two must change together.
bool Save::StoredGameExists(KeyValueStore& store, const std::string& dataDir) {
    if (store.GetInt(SaveKeys::VaultrySaveExist) != 0) return true;
    if (store.HasKey(SaveKeys::TotalCoins) &&
        !(store.TypeOf(SaveKeys::TotalCoins) == KeyValueStore::Type::Text &&
          store.GetString(SaveKeys::TotalCoins).empty()))
        return true;
    if (dataDir.empty()) return false;
    // With an error code the check does not throw on a file system error; a failed check counts as
    // no file.
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::path(dataDir) / kSaveFileName, ec);
}

void Save::Start() {
    CheckIfLoadFromFileAvailable();
}

void Save::OnApplicationPause(bool paused) {
    // A mobile system may end an app in the background without a quit call, so going there saves;
    // coming back does not.
    if (paused) SaveToVaultry();
}

void Save::OnApplicationQuit() {
    SaveToVaultry();
}

void Save::StoreWallet(KeyValueStore& store) {
    GameManager* gm = GameManager::Instance;
    if (!gm) return;
    // A reward on its way to the counter is the player's already: the app may not come back.
    store.SetString(SaveKeys::TotalCoins, WriteStoredNumber(gm->TotalCoins + RewardEffect::AllCoinsOwed()));
    store.SetInt(SaveKeys::TotalGems, GemsAsStored(gm->TotalGems + RewardEffect::AllGemsOwed()));
    // Written at 0 too: gold spent down to nothing must not come back from an older save.
    store.SetInt(SaveKeys::TotalGold, gm->TotalGold);
    store.SetInt(SaveKeys::TotalStars, gm->TotalStars);
    if (RewardsOwed::Instance) RewardsOwed::Instance->OnWalletStored(store);
}

bool Save::SaveToVaultry() {
    if (!CanSave || time().timeSinceLevelLoad <= kFirstSaveAfterSeconds) return false;
    KeyValueStore* store = Store();
    GameManager* gm = GameManager::Instance;
    if (!store || !gm) return false;

    // One batch: a crash halfway must not leave the board of this save beside the wallet of the
    // last one.
    store->BeginBatch();
    StoreWallet(*store);

    int entries = 0;
    MinionsManager* minions = MinionsManager::Instance;
    if (minions) {
        for (const Ref<Minion>& ref : minions->Minions) {
            Minion* m = ref.Get();
            if (!m || m->gameObject().destroyPending() || !m->GetCell()) continue;
            store->SetInt(EntryKey(SaveKeys::AllMinionsIndexes, entries), m->Index);
            store->SetInt(EntryKey(SaveKeys::AllMinionsCellsIndexes, entries), m->GetCell()->CellIndex);
            ++entries;
        }
        // A piece on its way (a crate opened just now, a drop in its delay) has left its crate
        // behind already: it is saved as the piece it is about to be.
        for (const MinionsManager::PendingSpawn& pending : minions->PendingSpawns()) {
            Cell* cell = pending.cell.Get();
            if (!cell) continue;
            store->SetInt(EntryKey(SaveKeys::AllMinionsIndexes, entries), pending.tier);
            store->SetInt(EntryKey(SaveKeys::AllMinionsCellsIndexes, entries), cell->CellIndex);
            ++entries;
        }
        store->SetInt(SaveKeys::AllMinionsCount, entries);
        store->SetInt(SaveKeys::LastUnlockedMinion, minions->LastUnlockedMinion);
    } else {
        store->SetInt(SaveKeys::AllMinionsCount, 0);
    }

    if (Map* map = Map::Instance) {
        for (Cell* cell : map->Cells) {
            if (!cell) continue;
            GameObject& holder = cell->gameObject();
            for (int i = 0; i < holder.childCount(); ++i) {
                GameObject* item = holder.child(i);
                Crate* crate = item->GetComponent<Crate>();
                if (!crate || item->destroyPending()) continue;
                // The loader makes the entry a piece of its tier: the tier this crate would open
                // into now, as a tap would open it (a bought or rewarded crate holds its own tier).
                store->SetInt(EntryKey(SaveKeys::AllMinionsIndexes, entries), crate->TierToOpenInto());
                store->SetInt(EntryKey(SaveKeys::AllMinionsCellsIndexes, entries), cell->CellIndex);
                ++entries;
            }
        }
        store->SetInt(SaveKeys::AllMinionsCount, entries);
    }

    store->SetInt(SaveKeys::VaultrySaveExist, 1);
    if (Levels::LevelsManager* levels = Levels::LevelsManager::Instance) {
        store->SetString(SaveKeys::CurrLevelPoints, WriteStoredNumber(levels->GetCurrentPoints()));
        store->SetInt(SaveKeys::CurrLevel, levels->GetCurrentLevel());
    }
    // Rewards owed, and what a delivered one started (a booster, a rain), belong to this moment too.
    RewardsOwed* owed = RewardsOwed::Instance;
    if (owed) owed->StoreWithSave(*store);
    if (!store->CommitBatch()) {
        Log::Line("Save: the store refused the save; the last complete save stays");
        return false;
    }
    if (owed) owed->OnSaved();
    return true;
}

void Save::CheckIfLoadFromFileAvailable() {
    std::filesystem::path file = SaveFilePath();
    std::error_code ec;
    bool haveFile = !file.empty() && std::filesystem::exists(file, ec);
    KeyValueStore* store = Store();
    bool haveVaultry = store && store->GetInt(SaveKeys::VaultrySaveExist) != 0;
    // The old file counts only until the first committed save sets the marker. The import leaves
    // the file on disk, so without this test each start would put the old progress over the newer
    // one.
    if (haveFile && !haveVaultry) {
        Log::Info("user have saves in file, but no have vaultry saves yet");
        // A file that cannot be read leaves the start to the key-value store, usually a new game.
        if (!LoadFromFile()) LoadFromVaultry();
    } else if (haveFile) {
        Log::Info("user have saves in file and have vaultry saves");
        LoadFromVaultry();
    } else {
        LoadFromVaultry();
    }
    // Set on every path, even if nothing was loaded, so that a new game can be saved too.
    CanSave = true;
    UpdateUIWithDelay();
}

void Save::LoadFromVaultry() {
    KeyValueStore* store = Store();
    GameManager* gm = GameManager::Instance;
    if (!store || !gm) return;
    // No coins, or the empty text, is a new game. Coins of another type are a damaged save, not a
    // new game: they are read as the amount they hold, so the next save does not wipe the board.
    if (!store->HasKey(SaveKeys::TotalCoins) ||
        (store->TypeOf(SaveKeys::TotalCoins) == KeyValueStore::Type::Text &&
         store->GetString(SaveKeys::TotalCoins).empty()))
        return;

    const NumberConventions& conventions = Utilities::GetNumberConventions();
    // Unreadable coins become 0 and loading goes on, so the board and the other amounts are still
    // restored.
    gm->TotalCoins = ReadStoredAmount(*store, SaveKeys::TotalCoins, conventions).value_or(0);
    int gems = ReadStoredInt(*store, SaveKeys::TotalGems, 0);
    if (gems < 0) {
        Log::Write("Save: \"TotalGems\" is ", gems, ", which no amount in play can be; read as 0");
        gems = 0;
    }
    gm->AddGems(gems);
    int gold = ReadStoredInt(*store, SaveKeys::TotalGold, 0);
    // The replacement is for negative values alone: a missing key reads as 0 and a stored 0 stays
    // 0.
    gm->TotalGold = gold < 0 ? 65000 : gold;
    gm->TotalStars = ReadStoredInt(*store, SaveKeys::TotalStars, 0);

    // These two keys feed LevelSystem; the similar CurrLevel and CurrLevelPoints further down
    // belong to LevelsManager.
    if (LevelSystem* levelSystem = LevelSystem::Instance) {
        levelSystem->CurrentLevel = ReadStoredInt(*store, SaveKeys::CurrentLevel, 0);
        levelSystem->CurrentProgress = ReadStoredInt(*store, SaveKeys::CurrentProgress, 0);
    }
    SetLastUnlockedMinion(ReadStoredInt(*store, SaveKeys::LastUnlockedMinion, 0), "the store");

    int count = ReadStoredInt(*store, SaveKeys::AllMinionsCount, 0);
    // The count is bounded before the loop because it sets the number of lookups: a damaged value
    // of two billion would stall the start.
    if (count < 0) {
        Log::Write("Save: the store counts ", count, " board entries; none are read");
        count = 0;
    } else if (count > kMaxStoredEntries) {
        Log::Write("Save: the store counts ", count, " board entries; only the first ", kMaxStoredEntries,
                   " are read");
        count = kMaxStoredEntries;
    }
    std::vector<int> tiers;
    std::vector<int> cells;
    int missing = 0;
    for (int i = 0; i < count; ++i) {
        std::optional<int> tier = ReadStoredInt(*store, EntryKey(SaveKeys::AllMinionsIndexes, i));
        std::optional<int> cell = ReadStoredInt(*store, EntryKey(SaveKeys::AllMinionsCellsIndexes, i));
        // Half a pair is no use, and dropping both halves keeps the lists in step. If entry 1 of 3
        // has no cell, the lists hold entries 0 and 2, and KeepValidEntries then logs stored entry
        // 2 as entry 1.
        if (!tier || !cell) {
            ++missing;
            continue;
        }
        tiers.push_back(*tier);
        cells.push_back(*cell);
    }
    if (missing > 0)
        Log::Write("Save: ", missing, " of ", count, " stored board entries are missing; skipped");
    RebuildBoard(std::move(tiers), std::move(cells), "the store");

    // Without readable points the levels manager is left as it is, and the stored level is not
    // looked at.
    if (std::optional<double> points = ReadStoredAmount(*store, SaveKeys::CurrLevelPoints, conventions)) {
        if (Levels::LevelsManager* levels = Levels::LevelsManager::Instance) {
            levels->SetCurrentPoints(*points);
            // Play never gets past the last level of the table (its thresholds are infinite long
            // before); a level outside it is damage.
            int level = ReadStoredInt(*store, SaveKeys::CurrLevel, 0);
            constexpr int kLastLevel = Levels::LevelsManager::kLevelsCount - 1;
            if (level < 0 || level > kLastLevel) {
                int kept = std::clamp(level, 0, kLastLevel);
                Log::Write("Save: \"CurrLevel\" is ", level, ", outside the levels 0 to ", kLastLevel, "; ",
                           kept, " is used");
                level = kept;
            }
            levels->SetCurrentLevel(level);
        }
    }
}

bool Save::LoadFromFile() {
    std::string error;
    // Nothing is applied until the file has been read successfully, so after a failure the caller
    // can still load from the store into an untouched game.
    std::optional<SaveData> data = ReadSaveDataFile(SaveFilePath(), &error);
    if (!data) {
        Log::Write("Save: the old save file cannot be imported (", error, "); it is left in place");
        return false;
    }
    ApplyImport(*data);
    return true;
}

// Gems, gold and stars are not set here. The hooks are optional: where one is unset, its part of
// the file is passed over.
void Save::ApplyImport(const SaveData& data) {
    if (GameManager* gm = GameManager::Instance) {
        gm->TotalCoins = SoundAmount(data.TotalCoins, "the coins of the old save file");
        // The file's CPS is not taken over: every rebuilt piece adds its own base rate to CoinsSec,
        // so the stored rate on top would pay the board twice.
    }
    if (LevelSystem* levelSystem = LevelSystem::Instance) {
        levelSystem->CurrentLevel = data.CurrentLevel;
        levelSystem->CurrentProgress = data.CurrentLevelProgress;
    }
    SetLastUnlockedMinion(data.LastUnlockedMinionIndex, "the old save file");

    if (importHooks.MysteryBoxStartTimer) importHooks.MysteryBoxStartTimer();
    if (importHooks.CoinsBoxStartTimerWithDelay) importHooks.CoinsBoxStartTimerWithDelay();
    RebuildBoard(data.AllMinionsIndexes, data.AllMinionsCellsIndexes, "the old save file");
    if (importHooks.GiftBoxStartIfAvailable) importHooks.GiftBoxStartIfAvailable();

    // The position in the list is what identifies the item: element i goes to shop item i.
    if (importHooks.SetShopPurchaseCount)
        for (std::size_t i = 0; i < data.HowManyWasBoughtLst.size(); ++i)
            importHooks.SetShopPurchaseCount(i, data.HowManyWasBoughtLst[i]);
    // The three achievement lists are walked by their own lengths, so a shorter list leaves the
    // later achievements without that value instead of reading past its end.
    if (importHooks.SetAchievementLevel)
        for (std::size_t i = 0; i < data.AchievementsCurrLevelLst.size(); ++i)
            importHooks.SetAchievementLevel(i, data.AchievementsCurrLevelLst[i]);
    if (importHooks.SetAchievementPoints)
        for (std::size_t i = 0; i < data.AchievementsCurrPointsLst.size(); ++i)
            importHooks.SetAchievementPoints(i, data.AchievementsCurrPointsLst[i]);
    if (importHooks.SetAchievementRewardAvailable)
        for (std::size_t i = 0; i < data.AchievementsRewardAvailableLst.size(); ++i)
            importHooks.SetAchievementRewardAvailable(i, data.AchievementsRewardAvailableLst[i]);
}

void Save::SetLastUnlockedMinion(int tier, const char* source) {
    MinionsManager* minions = MinionsManager::Instance;
    if (!minions) return;
    // An empty roster gives -1, and the tier is then taken unchecked, because clamp needs a low
    // end no higher than its high end. With 30 tiers the top is 29, and a stored 35 becomes 29.
    int top = minions->RosterSize() - 1;
    // The discovery panel shows the picture of this tier, so it has to be one the roster has.
    if (top >= 0 && (tier < 0 || tier > top)) {
        int kept = std::clamp(tier, 0, top);
        Log::Write("Save: ", source, " names highest tier ", tier, ", which the roster does not have; ", kept,
                   " is used");
        tier = kept;
    }
    minions->LastUnlockedMinion = tier;
}

// Filters both lists in place and in order; the first valid entry of a cell wins. With cells and
// tiers in range, tiers 2, 5, 3 on cells 4, 4, 7 become tiers 2, 3 on cells 4, 7.
void Save::KeepValidEntries(std::vector<int>& tiers, std::vector<int>& cells, const char* source) {
    Map* map = Map::Instance;
    MinionsManager* minions = MinionsManager::Instance;
    // A missing map or manager counts as size 0, so every entry then fails a range check and the
    // lists end up empty.
    const int cellCount = map ? static_cast<int>(map->Cells.size()) : 0;
    const int rosterSize = minions ? minions->RosterSize() : 0;
    if (tiers.size() != cells.size()) {
        Log::Write("Save: ", source, " has ", static_cast<int>(tiers.size()), " board tiers for ",
                   static_cast<int>(cells.size()), " cells; the unpaired entries are skipped");
        // Pairs are matched by position, so the surplus is cut from the end: 5 tiers and 4 cells
        // leave 4 pairs.
        std::size_t n = std::min(tiers.size(), cells.size());
        tiers.resize(n);
        cells.resize(n);
    }
    std::vector<bool> taken(static_cast<std::size_t>(cellCount), false);
    std::size_t kept = 0;
    for (std::size_t i = 0; i < tiers.size(); ++i) {
        int tier = tiers[i];
        int cell = cells[i];
        const int entry = static_cast<int>(i);
        // This has to come before the lookup in taken, which has just cellCount elements.
        if (cell < 0 || cell >= cellCount) {
            Log::Write("Save: ", source, " entry ", entry, " is on cell ", cell, ", which the board of ",
                       cellCount, " cells does not have; skipped");
            continue;
        }
        if (tier < 0 || tier >= rosterSize) {
            Log::Write("Save: ", source, " entry ", entry, " has tier ", tier, ", outside the roster of ",
                       rosterSize, "; skipped");
            continue;
        }
        if (taken[static_cast<std::size_t>(cell)]) {
            Log::Write("Save: ", source, " entry ", entry, " is on cell ", cell,
                       ", which an earlier entry holds; skipped");
            continue;
        }
        // Marked after all three checks, so an entry with a bad tier does not block its cell for a
        // later valid one.
        taken[static_cast<std::size_t>(cell)] = true;
        // The write position kept is never ahead of i, so no entry is overwritten before it has
        // been read.
        tiers[kept] = tier;
        cells[kept] = cell;
        ++kept;
    }
    // Cuts off the leftovers behind the last kept pair.
    tiers.resize(kept);
    cells.resize(kept);
}

// The lists are taken by value because the filter edits them; the SaveData an import passes in
// stays unchanged.
void Save::RebuildBoard(std::vector<int> tiers, std::vector<int> cells, const char* source) {
    MinionsManager* minions = MinionsManager::Instance;
    if (!minions || !Map::Instance) {
        if (!tiers.empty()) Log::Write("Save: no board to rebuild the pieces of ", source, " on");
        return;
    }
    KeepValidEntries(tiers, cells, source);
    // From here the lists have equal length, and their cells exist and are distinct.
    minions->LoadMinionsOnStart(tiers, cells);
}

// Deletes the old save file and nothing else; emptying the key-value store is up to the caller. A
// failure is logged and does not throw, so a quit in progress goes on.
void Save::RemoveSave() {
    std::filesystem::path file = SaveFilePath();
    if (file.empty()) return;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return;
    if (std::filesystem::remove(file, ec)) {
        Log::Line("saves removed from file");
    } else {
        Log::Write("Save: the old save file cannot be deleted: ", ec.message());
    }
}

void Save::UpdateUIWithDelay() {
    // Loading sets the totals directly, so the counters are refreshed afterwards. Both calls read
    // the totals when they run, so the second also shows what changed in between.
    Invoke("UpdateUI", 1.0f, [this] { UpdateUI(); });
    Invoke("UpdateUI", 2.0f, [this] { UpdateUI(); });
}

void Save::UpdateUI() {
    GameManager* gm = GameManager::Instance;
    UIManager* ui = UIManager::Instance;
    // If either is missing this refresh is skipped; after the first call, the one at two seconds
    // tries again.
    if (!gm || !ui) return;
    ui->DisplayTotalCoins(gm->TotalCoins);
    ui->DisplayTotalGems(gm->TotalGems);
}

}  // namespace mf
