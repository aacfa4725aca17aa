#include "game/core/Save.h"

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
#include "game/board/GameManager.h"
#include "game/board/Map.h"
#include "game/board/Minion.h"
#include "game/board/MinionsManager.h"
#include "game/board/UIManager.h"
#include "game/core/SaveData.h"
#include "game/core/StoredNumber.h"
#include "game/progression/LevelSystem.h"
#include "game/progression/LevelsManager.h"

namespace mf {
namespace {

std::string EntryKey(const char* prefix, int entry) {
    return prefix + std::to_string(entry);
}

// The integer part of a gem amount as the int key holds it. Amounts beyond the key's range keep
// its nearest end instead of an undefined conversion.
int GemsAsStored(double gems) {
    if (std::isnan(gems)) return 0;
    constexpr double kLow = std::numeric_limits<int>::min();
    constexpr double kHigh = std::numeric_limits<int>::max();
    return static_cast<int>(std::clamp(std::trunc(gems), kLow, kHigh));
}

// A damaged text can be long; a log line shows its start.
std::string_view Shown(std::string_view text) {
    return text.substr(0, 40);
}

// A wallet is never negative in play (spending is checked against the price), so a negative stored
// amount is damage; left as it is, minus infinity could never recover. NaN is left to the coin
// label's own repair, which runs with the first refresh after the load.
double CoinsFromStore(double coins, const char* source) {
    if (coins < 0) {
        Log::Write("Save: ", source, " holds a negative coin amount; the wallet starts at 0");
        return 0;
    }
    return coins;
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

void Save::Start() {
    CheckIfLoadFromFileAvailable();
}

void Save::OnApplicationPause(bool paused) {
    if (paused) SaveToVaultry();
}

void Save::OnApplicationQuit() {
    SaveToVaultry();
}

bool Save::SaveToVaultry() {
    if (!CanSave || time().timeSinceLevelLoad <= kFirstSaveAfterSeconds) return false;
    KeyValueStore* store = Store();
    GameManager* gm = GameManager::Instance;
    if (!store || !gm) return false;

    // One batch: a crash halfway must not leave the board of this save beside the wallet of the
    // last one.
    store->BeginBatch();
    store->SetString(SaveKeys::TotalCoins, WriteStoredNumber(gm->TotalCoins));
    store->SetInt(SaveKeys::TotalGems, GemsAsStored(gm->TotalGems));
    if (gm->TotalGold > 0) store->SetInt(SaveKeys::TotalGold, gm->TotalGold);
    store->SetInt(SaveKeys::TotalStars, gm->TotalStars);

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
                store->SetInt(EntryKey(SaveKeys::AllMinionsIndexes, entries), crate->MinionIndex);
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
    if (!store->CommitBatch()) {
        Log::Line("Save: the store refused the save; the last complete save stays");
        return false;
    }
    return true;
}

void Save::CheckIfLoadFromFileAvailable() {
    std::filesystem::path file = SaveFilePath();
    std::error_code ec;
    bool haveFile = !file.empty() && std::filesystem::exists(file, ec);
    KeyValueStore* store = Store();
    bool haveVaultry = store && store->GetInt(SaveKeys::VaultrySaveExist) != 0;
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
    CanSave = true;
    UpdateUIWithDelay();
}

void Save::LoadFromVaultry() {
    KeyValueStore* store = Store();
    GameManager* gm = GameManager::Instance;
    if (!store || !gm) return;
    std::string coinsText = store->GetString(SaveKeys::TotalCoins);
    if (coinsText.empty()) return;

    std::optional<double> coins = ReadStoredNumber(coinsText, Utilities::GetNumberConventions());
    if (!coins)
        Log::Write("Save: stored coins '", Shown(coinsText), "' are not a number; the wallet starts at 0");
    gm->TotalCoins = CoinsFromStore(coins.value_or(0), "the store");
    gm->AddGems(store->GetInt(SaveKeys::TotalGems));
    int gold = store->GetInt(SaveKeys::TotalGold);
    gm->TotalGold = gold < 0 ? 65000 : gold;
    gm->TotalStars = store->GetInt(SaveKeys::TotalStars);

    if (LevelSystem* levelSystem = LevelSystem::Instance) {
        levelSystem->CurrentLevel = store->GetInt(SaveKeys::CurrentLevel);
        levelSystem->CurrentProgress = store->GetInt(SaveKeys::CurrentProgress);
    }
    SetLastUnlockedMinion(store->GetInt(SaveKeys::LastUnlockedMinion), "the store");

    int count = store->GetInt(SaveKeys::AllMinionsCount);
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
        std::string tierKey = EntryKey(SaveKeys::AllMinionsIndexes, i);
        std::string cellKey = EntryKey(SaveKeys::AllMinionsCellsIndexes, i);
        if (store->TypeOf(tierKey) != KeyValueStore::Type::Int ||
            store->TypeOf(cellKey) != KeyValueStore::Type::Int) {
            ++missing;
            continue;
        }
        tiers.push_back(store->GetInt(tierKey));
        cells.push_back(store->GetInt(cellKey));
    }
    if (missing > 0)
        Log::Write("Save: ", missing, " of ", count,
                   " stored board entries are missing or not numbers; skipped");
    RebuildBoard(std::move(tiers), std::move(cells), "the store");

    if (store->HasKey(SaveKeys::CurrLevelPoints)) {
        if (Levels::LevelsManager* levels = Levels::LevelsManager::Instance) {
            std::string pointsText = store->GetString(SaveKeys::CurrLevelPoints);
            std::optional<double> points = ReadStoredNumber(pointsText, Utilities::GetNumberConventions());
            if (points) {
                levels->SetCurrentPoints(*points);
            } else {
                Log::Write("Save: stored level points '", Shown(pointsText), "' are not a number; kept at ",
                           levels->GetCurrentPoints());
            }
            levels->SetCurrentLevel(store->GetInt(SaveKeys::CurrLevel));
        }
    }
}

bool Save::LoadFromFile() {
    std::string error;
    std::optional<SaveData> data = ReadSaveDataFile(SaveFilePath(), &error);
    if (!data) {
        Log::Write("Save: the old save file cannot be imported (", error, "); it is left in place");
        return false;
    }
    ApplyImport(*data);
    return true;
}

void Save::ApplyImport(const SaveData& data) {
    if (GameManager* gm = GameManager::Instance) {
        gm->TotalCoins = CoinsFromStore(data.TotalCoins, "the old save file");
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

    if (importHooks.SetShopPurchaseCount)
        for (std::size_t i = 0; i < data.HowManyWasBoughtLst.size(); ++i)
            importHooks.SetShopPurchaseCount(i, data.HowManyWasBoughtLst[i]);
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

void Save::KeepValidEntries(std::vector<int>& tiers, std::vector<int>& cells, const char* source) {
    Map* map = Map::Instance;
    MinionsManager* minions = MinionsManager::Instance;
    const int cellCount = map ? static_cast<int>(map->Cells.size()) : 0;
    const int rosterSize = minions ? minions->RosterSize() : 0;
    if (tiers.size() != cells.size()) {
        Log::Write("Save: ", source, " has ", static_cast<int>(tiers.size()), " board tiers for ",
                   static_cast<int>(cells.size()), " cells; the unpaired entries are skipped");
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
        taken[static_cast<std::size_t>(cell)] = true;
        tiers[kept] = tier;
        cells[kept] = cell;
        ++kept;
    }
    tiers.resize(kept);
    cells.resize(kept);
}

void Save::RebuildBoard(std::vector<int> tiers, std::vector<int> cells, const char* source) {
    MinionsManager* minions = MinionsManager::Instance;
    if (!minions || !Map::Instance) {
        if (!tiers.empty()) Log::Write("Save: no board to rebuild the pieces of ", source, " on");
        return;
    }
    KeepValidEntries(tiers, cells, source);
    minions->LoadMinionsOnStart(tiers, cells);
}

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
    Invoke("UpdateUI", 1.0f, [this] { UpdateUI(); });
    Invoke("UpdateUI", 2.0f, [this] { UpdateUI(); });
}

void Save::UpdateUI() {
    GameManager* gm = GameManager::Instance;
    UIManager* ui = UIManager::Instance;
    if (!gm || !ui) return;
    ui->DisplayTotalCoins(gm->TotalCoins);
    ui->DisplayTotalGems(gm->TotalGems);
}

}  // namespace mf
