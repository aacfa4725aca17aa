/*
 * Keeps the achievement rows' counts, opens a reward when a count reaches its target, and pays it
 * out in coins. Progress enters through Increase, which hands a crossed target to LevelUp; a tap
 * on a row's button goes through OnClick_GetReward to PayWaiting, the step that clears the flag
 * and pays. The rows in AchievementsLst are the working state: changes are made there first, then
 * written by Store and painted by UpdateUI. Start has to load the rows before painting them.
 */
#include "game/progression/Achievements.h"

#include <algorithm>
#include <cmath>

#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "game/board/GameManager.h"
#include "game/board/SoundManager.h"
#include "game/core/RewardsOwed.h"
#include "game/core/Utilities.h"

namespace mf {
namespace {

// Indexed by the enum's value, so the order must match AchievementsEnum. The names are also part
// of the stored keys: renaming one cuts the player off from the progress saved under it.
constexpr const char* kNames[kAchievementsCount] = {"MergeExplorer", "NoviceMerger", "TinySpender",
                                                    "LittleFarmer",  "GottaTapFast", "Unpacker",
                                                    "MysteryHero"};

void Play(Sounds s) {
    if (SoundManager::Instance) SoundManager::Instance->PlaySound(s);
}

}  // namespace

const char* AchievementName(AchievementsEnum a) {
    auto i = static_cast<int>(a);
    return i >= 0 && i < kAchievementsCount ? kNames[i] : "";
}

// The match is exact, case included.
std::optional<AchievementsEnum> AchievementFromName(std::string_view name) {
    for (int i = 0; i < kAchievementsCount; ++i)
        if (name == kNames[i]) return static_cast<AchievementsEnum>(i);
    return std::nullopt;
}

// LevelUp raises currLevel as it opens a reward, so a waiting reward sits one tier below the
// level. Crossing the bronze target moves level 0 to 1, and the row offers Rewards[1 - 1], the
// bronze coins. Once they are collected the row shows Rewards[1], the silver coins to come.
int Achievement::ShownRewardTier() const {
    if (!rewardAvailable) return currLevel;
    // The gold tier's reward is the gold one, not the silver one the level index would name.
    if (GoldReached()) return kTiers - 1;
    return std::max(currLevel - 1, 0);
}

float Achievement::Fill() const {
    int target = Target();
    // A target of 0 or less counts as met, which also keeps the division below from dividing by
    // zero. Otherwise 30 of 40 fills 0.75, and 50 of 40 is clamped to 1.
    if (target <= 0) return 1;
    return std::clamp(static_cast<float>(currPoints) / static_cast<float>(target), 0.0f, 1.0f);
}

std::string Achievements::StoreKey(std::string_view name, std::string_view field) {
    std::string key = "Achievement.";
    key += name;
    key += '.';
    key += field;
    return key;
}

// May return null; Load and Store then do nothing and progress lives in memory only. The cast lets
// const methods such as Store reach services().
KeyValueStore* Achievements::StoreOf() const {
    return const_cast<Achievements*>(this)->services().store;
}

void Achievements::Start() {
    Load();
    UpdateAllAchievements();
}

void Achievements::Load() {
    loaded_ = true;
    KeyValueStore* store = StoreOf();
    if (!store) return;
    for (Achievement& a : AchievementsLst) {
        const char* name = AchievementName(a.Type);
        int level = store->GetInt(StoreKey(name, "Level"));
        int points = store->GetInt(StoreKey(name, "Points"));
        bool reward = store->GetInt(StoreKey(name, "Reward")) != 0;
        // The level indexes arrays of three entries, so it must be 0 to 2 before anything uses it.
        // Repaired values stay in memory until the row's next Store.
        if (level < 0 || level >= Achievement::kTiers) {
            Log::Write("Achievements: stored level ", level, " of ", name, " is outside 0..2; clamped");
            level = std::clamp(level, 0, Achievement::kTiers - 1);
        }
        if (points < 0) {
            Log::Write("Achievements: stored count ", points, " of ", name, " is negative; read as 0");
            points = 0;
        }
        a.currLevel = level;
        a.currPoints = points;
        a.rewardAvailable = reward;
        // A reward waiting at level 0 is the bronze one: the row shows level 1.
        if (a.rewardAvailable && a.currLevel == 0) a.currLevel = 1;
    }
}

// Writes the three fields in one batch so that level, count and flag cannot drift apart.
// PayWaiting calls this with its own batch already open, so the store has to accept nested
// batches.
void Achievements::Store(const Achievement& a) const {
    KeyValueStore* store = StoreOf();
    if (!store) return;
    const char* name = AchievementName(a.Type);
    store->BeginBatch();
    store->SetInt(StoreKey(name, "Level"), a.currLevel);
    store->SetInt(StoreKey(name, "Points"), a.currPoints);
    store->SetInt(StoreKey(name, "Reward"), a.rewardAvailable ? 1 : 0);
    store->CommitBatch();
}

// The pointer leads into AchievementsLst and is valid only until that list is resized.
Achievement* Achievements::Find(AchievementsEnum achievement) {
    for (Achievement& a : AchievementsLst)
        if (a.Type == achievement) return &a;
    return nullptr;
}

void Achievements::Increase(AchievementsEnum achievement, int steps) {
    Achievement* a = Find(achievement);
    if (!a || steps <= 0) return;
    // The first step of the explorer counts the weapon the player starts with too.
    if (a->Type == AchievementsEnum::MergeExplorer && a->currPoints == 0) a->currPoints = 1;
    const int before = a->currPoints;
    // Counts stop at the largest stored value rather than wrap.
    a->currPoints = before > INT32_MAX - steps ? INT32_MAX : before + steps;
    // Read before LevelUp moves currLevel, because Target() follows the level.
    const int target = a->Target();
    // One call opens at most one tier, however many steps it counts. With targets 5 and 10, a
    // count of 4 plus 10 steps gives 14 and opens the first tier; the next call finds 14 >= 10 and
    // opens the second.
    const bool crossed = a->currLevel < Achievement::kTiers - 1 ? a->currPoints >= target
                                                                : before < target && a->currPoints >= target;
    // Below gold, a count that already stood at the target (a cheat, an import) opens it at its next
    // step; at gold, the target opens once.
    if (crossed) {
        LevelUp(*a);
    } else {
        // LevelUp stores the row itself, so only the plain step is stored here.
        Store(*a);
    }
    UpdateUI(*a);
}

// The payment must come before the level changes, since the level decides which coins are paid.
// With bronze waiting at level 1, PayWaiting picks Rewards[0]; after the raise to 2 it would pick
// Rewards[1].
void Achievements::LevelUp(Achievement& a) {
    // A reward still waiting is the player's: it is credited before the next one opens.
    if (a.rewardAvailable) PayWaiting(a);
    const bool atGold = a.currLevel == Achievement::kTiers - 1;
    a.rewardAvailable = true;
    // Reaching the gold target leaves the level at 2, the last valid index; from then on
    // GoldReached() tells the finished row from one still working towards gold.
    if (!atGold) a.currLevel = std::min(a.currLevel + 1, Achievement::kTiers - 1);
    Store(a);
    UpdateUI(a);
    if (ExclamationGO) ExclamationGO->SetActive(true);
    DisplayPopUp(a.LevelNames[static_cast<std::size_t>(a.currLevel)]);
    Play(Sounds::AchievementUnlocked);
}

double Achievements::RewardWaiting(const Achievement& a) const {
    if (!a.rewardAvailable) return 0;
    return a.Rewards[static_cast<std::size_t>(a.ShownRewardTier())];
}

void Achievements::PayWaiting(Achievement& a) {
    // Has to be read first: RewardWaiting returns 0 once the flag is cleared.
    const double coins = RewardWaiting(a);
    a.rewardAvailable = false;
    RewardsOwed* owed = RewardsOwed::Instance;
    // Without the record of rewards owed the coins go straight to the GameManager; a reward of 0
    // only clears the flag.
    if (!owed || coins <= 0) {
        Store(a);
        if (coins > 0) Deliver(coins);
        return;
    }
    KeyValueStore* store = StoreOf();
    // The cleared flag and the reward owed land together: a kill after this pays the coins at the
    // next start, and never pays them twice.
    if (store) store->BeginBatch();
    Store(a);
    if (owed->GrantAndDeliver(kRewardSource, {RewardKind::Coins, coins, 0, AchievementName(a.Type)})) {
        if (store) store->CommitBatch();
        return;
    }
    if (store) store->RollbackBatch();
    // The rollback undoes the store's side only, so the flag in memory is set again by hand and
    // the row can still be collected.
    a.rewardAvailable = true;
    Log::Write("Achievements: the reward of ", AchievementName(a.Type),
               " could not be granted; it still waits");
}

void Achievements::Deliver(double coins) {
    if (GameManager::Instance) GameManager::Instance->AddCoins(coins);
}

void Achievements::OnClick_GetReward(int index) {
    if (index < 0 || index >= static_cast<int>(AchievementsLst.size())) return;
    Achievement& a = AchievementsLst[static_cast<std::size_t>(index)];
    // After a successful payment the flag is down, so a second tap on the same button pays
    // nothing.
    if (!a.rewardAvailable) return;
    PayWaiting(a);
    UpdateUI(a);
    Play(Sounds::AchievementGetReward);
}

void Achievements::OnClick_GetReward(std::string_view achievement) {
    std::optional<AchievementsEnum> type = AchievementFromName(achievement);
    if (!type) {
        Log::Write("Achievements: no achievement is called \"", achievement, "\"");
        return;
    }
    // The enum value is not used as the index, because the int overload expects a position in the
    // list.
    for (std::size_t i = 0; i < AchievementsLst.size(); ++i)
        if (AchievementsLst[i].Type == *type) return OnClick_GetReward(static_cast<int>(i));
}

void Achievements::OnClick_Open() {
    if (!panel) return;
    Play(Sounds::OpenPanel);
    UpdateAllAchievements();
    panel->SetActive(true);
    // Opening the panel clears the marker, even if rewards are still uncollected.
    if (ExclamationGO) ExclamationGO->SetActive(false);
}

void Achievements::OnClick_Close() {
    if (!panel || !panel->activeSelf()) return;
    Play(Sounds::ClosePanel);
    panel->SetActive(false);
}

void Achievements::UpdateAllAchievements() {
    for (Achievement& a : AchievementsLst) UpdateUI(a);
}

void Achievements::UpdateUI(Achievement& a) {
    // This painter can change the row: an import may set the flag while the level is 0, and a
    // waiting bronze reward belongs to level 1. The change is not stored here; Load makes the same
    // correction.
    if (a.rewardAvailable && a.currLevel == 0) a.currLevel = 1;
    const auto level = static_cast<std::size_t>(a.currLevel);
    if (a.NameText) a.NameText->SetText(a.LevelNames[level]);
    if (a.DescriptionText)
        a.DescriptionText->SetText(a.DescriptionStart + " " + std::to_string(a.Points[level]) + " " +
                                   a.DescriptionEnd);
    // Stars: one per tier reached, the gold one once gold is reached.
    int stars = a.GoldReached() ? Achievement::kTiers : a.currLevel;
    // At level 2 with the gold target unmet, two stars light; meeting it lights the third.
    for (int i = 0; i < Achievement::kTiers; ++i)
        if (GameObject* star = a.GoldStars[static_cast<std::size_t>(i)]) star->SetActive(i < stars);
    // The cup is the one being worked towards: bronze at level 0, silver at 1, gold at 2.
    if (a.CupImage)
        a.CupImage->sprite = a.currLevel == 0 ? BronzeCupSpr : a.currLevel == 1 ? SilverCupSpr : GoldCupSpr;
    if (a.RewardText)
        a.RewardText->SetText(
            Utilities::NiceCurrencyFormat(a.Rewards[static_cast<std::size_t>(a.ShownRewardTier())], 2));
    if (a.ButtonImage) a.ButtonImage->sprite = a.rewardAvailable ? GreenButtonSpr : GrayButtonSpr;
    if (a.ProgressText)
        a.ProgressText->SetText(std::to_string(a.currPoints) + "/" + std::to_string(a.Target()));
    if (a.ProgressSliderImage) a.ProgressSliderImage->fillAmount = a.Fill();
}

void Achievements::DisplayPopUp(std::string_view name) {
    if (PopUpText) PopUpText->SetText(name);
    if (!popUp) return;
    popUp->SetActive(true);
    // Drops the hide still pending from an earlier title. If a second title comes 1.5 s after the
    // first, it stays until 3.5 s instead of vanishing at 2 s.
    CancelInvoke("DisplayPopUpWithDelay");
    Invoke("DisplayPopUpWithDelay", kPopUpSeconds, [this] {
        if (popUp) popUp->SetActive(false);
    });
}

void Achievements::ResetAllAchievements() {
    for (Achievement& a : AchievementsLst) {
        a.currLevel = 0;
        a.currPoints = 0;
        Store(a);
    }
    UpdateAllAchievements();
}

// Leaves the reward flag alone and opens nothing, even when the count is past the target. Below
// gold the next Increase opens the tier; at gold it does not, since the count no longer crosses
// the target.
bool Achievements::SetFromCheat(AchievementsEnum achievement, int level, int points) {
    Achievement* a = Find(achievement);
    if (!a) return false;
    a->currLevel = std::clamp(level, 0, Achievement::kTiers - 1);
    a->currPoints = std::max(points, 0);
    Store(*a);
    UpdateUI(*a);
    return true;
}

// The three import setters take a list position, not an enum value, and ignore one past the end.
// Each stores and repaints its row, so the fields may arrive one at a time.
void Achievements::ImportLevel(std::size_t index, int level) {
    if (index >= AchievementsLst.size()) return;
    if (level < 0 || level >= Achievement::kTiers)
        Log::Write("Achievements: imported level ", level, " of row ", index, " is outside 0..2; clamped");
    AchievementsLst[index].currLevel = std::clamp(level, 0, Achievement::kTiers - 1);
    Store(AchievementsLst[index]);
    UpdateUI(AchievementsLst[index]);
}

void Achievements::ImportPoints(std::size_t index, int points) {
    if (index >= AchievementsLst.size()) return;
    if (points < 0)
        Log::Write("Achievements: imported count ", points, " of row ", index, " is negative; read as 0");
    // Only the count is set: an imported count past the target opens no reward by itself.
    AchievementsLst[index].currPoints = std::max(points, 0);
    Store(AchievementsLst[index]);
    UpdateUI(AchievementsLst[index]);
}

void Achievements::ImportRewardAvailable(std::size_t index, bool available) {
    if (index >= AchievementsLst.size()) return;
    AchievementsLst[index].rewardAvailable = available;
    Store(AchievementsLst[index]);
    UpdateUI(AchievementsLst[index]);
}

}  // namespace mf
