#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Sprites.h"
#include "engine/UI.h"
#include "game/board/SingletonBehaviour.h"

namespace mf {

class KeyValueStore;

// The achievements, by their stored values.
enum class AchievementsEnum : std::int32_t {
    MergeExplorer = 0,
    NoviceMerger = 1,
    TinySpender = 2,
    LittleFarmer = 3,
    GottaTapFast = 4,
    Unpacker = 5,
    MysteryHero = 6,
};
inline constexpr int kAchievementsCount = 7;
// The member's name ("TinySpender").
const char* AchievementName(AchievementsEnum a);
// The member of that name; nullopt for any other text.
std::optional<AchievementsEnum> AchievementFromName(std::string_view name);

// One achievement: what it counts, its three tiers (bronze, silver, gold cup) and its row in the
// panel. The first fields come from content; the last three are the player's and are stored.
struct Achievement {
    static constexpr int kTiers = 3;

    AchievementsEnum Type = AchievementsEnum::MergeExplorer;
    std::array<std::string, kTiers> LevelNames;
    std::array<double, kTiers> Rewards{};
    std::array<int, kTiers> Points{};
    std::string DescriptionStart, DescriptionEnd;

    // The row.
    Label* NameText = nullptr;
    Label* DescriptionText = nullptr;
    std::array<GameObject*, kTiers> GoldStars{};
    Image* CupImage = nullptr;
    Label* RewardText = nullptr;
    Image* ButtonImage = nullptr;
    Label* ProgressText = nullptr;
    Image* ProgressSliderImage = nullptr;

    // Tier reached, 0 to 2.
    int currLevel = 0;
    // Count so far.
    int currPoints = 0;
    // A reward waits to be collected.
    bool rewardAvailable = false;

    // The gold tier has been reached (its reward waits or was paid).
    bool GoldReached() const { return currLevel == kTiers - 1 && currPoints >= Points[kTiers - 1]; }
    // The tier whose reward the row shows: the waiting one, else the next one to open.
    int ShownRewardTier() const;
    // The count the row shows as its target.
    int Target() const { return Points[static_cast<std::size_t>(currLevel)]; }
    // The progress bar's fill, 0 to 1.
    float Fill() const;
};

// Counts repeated player actions and pays coins at three thresholds each. A threshold crossed by a
// step opens one reward; a reward still waiting when the next one opens is credited first. The
// level, count and reward flag of each achievement are stored at every change; a reward collected
// is paid through the record of rewards owed in the same store batch that clears its flag.
// Made by the scene builder; reached through Instance.
class Achievements : public SingletonBehaviour<Achievements> {
  public:
    // The source of the coins paid in the record of rewards owed.
    static constexpr const char* kRewardSource = "Achievements";
    // Seconds the title of a new tier shows.
    static constexpr float kPopUpSeconds = 2;
    // Stored keys of achievement `name`: "Achievement.<name>.Level", ".Points", ".Reward".
    static std::string StoreKey(std::string_view name, std::string_view field);

    // In list order, one per member (content).
    std::vector<Achievement> AchievementsLst;
    SpriteId BronzeCupSpr = 0, SilverCupSpr = 0, GoldCupSpr = 0, GreenButtonSpr = 0, GrayButtonSpr = 0;
    GameObject* AchievementsButton = nullptr;
    GameObject* ExclamationGO = nullptr;
    GameObject* panel = nullptr;
    GameObject* popUp = nullptr;
    Label* PopUpText = nullptr;

    // Counts `steps` of an achievement (the first in the list with that value).
    void Increase(AchievementsEnum achievement, int steps = 1);
    // Collects the reward of the row at `index`, when one waits.
    void OnClick_GetReward(int index);
    // Collects the reward of the achievement of that member name.
    void OnClick_GetReward(std::string_view achievement);
    void OnClick_Open();
    void OnClick_Close();
    void UpdateAllAchievements();
    // Shows the title of a new tier for a moment.
    void DisplayPopUp(std::string_view name);
    // Every level and count to 0 (the reward flags stay).
    void ResetAllAchievements();
    // The developer panel: sets an achievement's level (0..2) and count; false for an unknown name.
    bool SetFromCheat(AchievementsEnum achievement, int level, int points);
    // The old file's import.
    void ImportLevel(std::size_t index, int level);
    void ImportPoints(std::size_t index, int points);
    void ImportRewardAvailable(std::size_t index, bool available);

    Achievement* Find(AchievementsEnum achievement);
    bool PanelOpen() const { return panel && panel->activeSelf(); }
    bool MarkerShown() const { return ExclamationGO && ExclamationGO->activeSelf(); }
    bool PopUpShown() const { return popUp && popUp->activeSelf(); }
    // The coins the row's button pays now (0 when no reward waits).
    double RewardWaiting(const Achievement& a) const;

    // Pays a collected reward (coins).
    void Deliver(double coins);

    void Start() override;
    const char* TypeName() const override { return "Achievements"; }

  private:
    void Load();
    void Store(const Achievement& a) const;
    void LevelUp(Achievement& a);
    void UpdateUI(Achievement& a);
    // Pays the waiting reward of `a` and clears its flag, in one store batch.
    void PayWaiting(Achievement& a);
    void ShowButtonIfDue();
    KeyValueStore* StoreOf() const;
    bool loaded_ = false;
};

}  // namespace mf
