#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Sprites.h"
#include "engine/Tween.h"
#include "engine/UI.h"
#include "game/core/RewardsOwed.h"

namespace mf {
class ArrowCollect;
class RewardEffect;
class UpgradeUIItem;
namespace Features {
class VideoNotAvailableBadge;
}
}  // namespace mf

namespace mf::Levels {

// The player level: every produced coin counts as a level point; when the points of a level reach
// its threshold the bar fills and the player taps to level up, and the level-up panel pays 30 % of
// the weapon-tier upgrade's price (three times as much after a rewarded video).
class LevelsManager : public Component {
  public:
    // The level system of the scene, or null.
    static inline LevelsManager* Instance = nullptr;
    // The level-up video's coins in the record of rewards owed.
    static constexpr const char* kRewardSource = "LevelUp";

    // Levels that have a threshold (entries 0 to kLevelsCount - 1).
    static constexpr int kLevelsCount = 551;
    // Growth of the thresholds in force.
    static constexpr double kDefaultFactor = 4.5;

    // Points needed for the first level.
    double basePoints = 5000;
    // Growth of the threshold per level.
    double multiplier = static_cast<double>(3.2f);
    // Threshold of each level.
    std::vector<double> points;
    // Level, 0-based; shown as currentLevel + 1.
    std::int32_t currentLevel = 0;
    // Points collected in the current level.
    double currentPoints = 0;
    bool levelsEnabled = true;
    bool isInitialized = false;
    // The threshold is reached and a level-up waits for the player.
    bool allowLevelUp = false;
    bool fingerHelperTimerStarted = false;
    // Coins paid by the pending level-up.
    double rewardCoins = 0;
    // The video multiplier comes from the swinging arrow instead of the fixed 3.
    bool arrowMultiplierEnabled = false;
    // The arrow's multiplier when the player tapped the video button (0 before a tap): the video
    // pays what the needle showed then, not where it is when the video ends.
    int videoMultiplier = 0;

    // Widgets: the bar, its label and badges on the main screen, the level-up panel and its parts.
    Image* progressbar = nullptr;
    Label* levelText = nullptr;
    GameObject* badge = nullptr;
    GameObject* badgeAnimObj = nullptr;
    GameObject* levelUpPanel = nullptr;
    Label* coinsRewardText = nullptr;
    SpriteId rewardIconSpr = 0;
    GameObject* levelsOnMainScreen = nullptr;
    Label* levelText2 = nullptr;
    GameObject* fingerHelper = nullptr;
    RewardEffect* coinsRewardEffect = nullptr;
    Label* coinsRewardEffectText = nullptr;
    GameObject* buttonTextRect = nullptr;
    GameObject* collectBtnGO = nullptr;
    Button* videoBtn = nullptr;
    // The weapon-tier upgrade row whose price sets the reward.
    UpgradeUIItem* betterBoxesUpgrade = nullptr;
    ArrowCollect* arrowCollect = nullptr;
    Features::VideoNotAvailableBadge* videoNotAvailableBadge = nullptr;

    // Rebuilds the thresholds with a growth factor.
    void InitExpPoints(double factor);
    // Counts one production as level points.
    void AddPoints(double pointsValue);
    // Points and level, or 0 while levels are disabled.
    double GetCurrentPoints() const { return levelsEnabled ? currentPoints : 0; }
    std::int32_t GetCurrentLevel() const { return levelsEnabled ? currentLevel : 0; }
    void SetCurrentPoints(double value) { currentPoints = value; }
    void SetCurrentLevel(std::int32_t value);
    // Turns the level system on or off with its widgets on the main screen.
    void EnableLevels();
    void DisableLevels();
    // The animated "level up" badge is shown.
    bool IsLevelUpAvailable() const;
    // The bar's tap: opens the level-up panel when a level-up waits.
    void OnClick_TapToLevelUp();
    // Opens the level-up panel with its reward.
    void LevelUp();
    // Closes the level-up panel without collecting (the back key): the level-up keeps waiting.
    void CloseLevelUpPanel();
    // The collect button: next level, the reward flies to the counter.
    void OnClick_Collect();
    // The video button: three times the reward for a rewarded video.
    void OnClick_Watch();
    // The level-up video was watched: the multiplied reward is paid.
    void OnVideoWatched();
    // The level-up video was closed early: the panel's buttons come back.
    void OnVideoCanceled();
    // The next level: points restart at 0 and the panel closes.
    void IncreaseLevel();
    // As IncreaseLevel, by `count` levels and without the analytics event.
    void IncreaseCurrentLevelBy(std::int32_t count);
    // The bar shows full.
    void MakeProgressbarFull();
    // The pointing finger shows exactly when a level-up waits and the panel is closed.
    void ShowFingerHelper();
    // A returning player who reached high tiers before levels existed gets a level from them.
    void SetLevelForOldUser();

    // Pays the level-up video's coins (through the reward effect).
    void Deliver(const Reward& reward);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    const char* TypeName() const override { return "Levels.LevelsManager"; }

  private:
    // Shows "LEVEL UP!" on the main label while a level-up waits, else "level N", unless it shows
    // that already (no text built per production).
    void ShowLevelLabel();
    void SetBarFill(float fill);
    void ShowRewardWithEffect(double amount);
    bool LevelUpPanelOpen() const;

    std::string levelTerm_ = "level";
    std::string levelUpTerm_ = "LEVEL UP!";
    // What the main label shows: -1 nothing yet, -2 the level-up text, else the level number.
    std::int32_t shownLabel_ = -1;
    TweenHandle barTween_;
    char scratch_[96] = {};
};

}  // namespace mf::Levels
