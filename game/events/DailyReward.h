#pragma once
#include <cstdint>
#include <vector>

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/UI.h"

namespace mf::DailyReward {

// The stored keys of the daily reward.
namespace Keys {
inline constexpr const char* CurrentDay = "DailyRewardCurrentDay";
// Followed by the claimed day's number in decimal, from 0: the tier that day's crate held.
inline constexpr const char* Minion = "DailyRewardMinion";
inline constexpr const char* TimeToNext = "TimeToNextDailyReward";
// The source of the daily crate in the record of rewards owed and the crates owed.
inline constexpr const char* Source = "DailyReward";
}  // namespace Keys

// One day slot of the panel: the tier picture and its question mark.
class Reward : public Component {
  public:
    Image* minionImage = nullptr;
    GameObject* question = nullptr;
    // The "#n" under the picture (shown for claimed days).
    Label* numberText = nullptr;

    const char* TypeName() const override { return "DailyReward.Reward"; }
    bool UsesFrameHooks() const override { return false; }
};

// The 24-hour wait between two claims, on the device clock (through the clock guard the services
// hold), stored under "TimeToNextDailyReward".
class Timer : public Component {
  public:
    static constexpr std::int64_t kWaitTicks = 86'400LL * 10'000'000LL;
    // A video takes this much off the wait.
    static constexpr std::int64_t kVideoTicks = 4LL * 3'600LL * 10'000'000LL;
    // The video is offered while more than this many whole hours remain (at least 5).
    static constexpr int kVideoAboveHours = 4;

    // When the next reward is available, in local ticks.
    std::int64_t timeToEnd = 0;
    // The wait runs.
    bool isActivated = false;

    Label* timer1Text = nullptr;
    Label* timer2Text = nullptr;
    Image* timerSliderImage = nullptr;
    GameObject* watchVideoBtn = nullptr;
    GameObject* reduceTimerLabel = nullptr;

    // The claim: the wait runs for 24 hours from now, stored at once.
    void Add24HoursToTimer();
    // The wait is over: the reward is available.
    void OnTimerEnd();
    // Asks for the ReduceDailyTimer video.
    void OnClick_WatchVideo();
    // The video's pay: 4 hours off a running wait, stored at once; nothing when no wait runs.
    void OnVideoWatched();
    std::int64_t GetTimeToEnd() const { return timeToEnd; }
    // Stores the end while the wait runs.
    void SaveDate();
    // Seconds left of a running wait (0 when none runs).
    double SecondsLeft() const;
    // Whether the video button shows now.
    bool VideoOffered() const;
    // The stored end read again (at creation): a running wait, an ended one, or a damaged or
    // missing one while days were claimed (logged; the reward is available).
    void Load();

    void Awake() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    const char* TypeName() const override { return "DailyReward.Timer"; }

  private:
    std::int64_t Now() const;
    void ShowLeft(std::int64_t left);
    int shownMinutes_ = -1;
    bool loaded_ = false;
};

// Hands the claimed crate to the record of rewards owed, which stores it at once and delivers it to
// the crates owed (CratesOwed); those land it as soon as a cell is free, after a restart too.
class MinionSpawner : public Component {
  public:
    // The tier of the last crate claimed.
    int minionIndex = 0;

    // A claimed crate of `index` is owed from now on (stored).
    void AllowToSpawn(int index);
    // A claimed crate has not landed yet.
    bool allowToSpawn() const;
    // The daily crate's deliverer: the crate joins the crates owed.
    static void Deliver(int tier);

    void Start() override;
    const char* TypeName() const override { return "DailyReward.MinionSpawner"; }
};

// The main screen's daily button.
class OpenDailyReward : public Component {
  public:
    GameObject* dailyRewardPanel = nullptr;
    Animator* dailyRewardPanelAnimator = nullptr;

    void OnClick_OpenPanel();
    // The panel's close (and the back key).
    void OnClick_ClosePanel();

    const char* TypeName() const override { return "DailyReward.OpenDailyReward"; }
    bool UsesFrameHooks() const override { return false; }
};

// The daily reward: from tier 6 a crate once every 24 hours.
class DailyReward : public Component {
  public:
    static inline DailyReward* Instance = nullptr;
    // The button shows once this tier is passed.
    static constexpr int kButtonAboveTier = 5;
    // Seconds after creation the reward reads its state.
    static constexpr float kInitDelay = 3;

    int currentDay = 0;
    bool isAvailable = false;

    GameObject* rewardAvailable = nullptr;
    GameObject* rewardNotAvailable = nullptr;
    std::vector<Reward*> rewardsLst;
    GameObject* dailyRewardButton = nullptr;
    // The marker on the button while a reward waits.
    GameObject* availableMarker = nullptr;
    Image* rewardMinionImage = nullptr;
    Label* rewardMinionNameText = nullptr;
    Label* currentDayText1 = nullptr;
    Label* currentDayText2 = nullptr;

    void Init();
    void DisplayRewardButton();
    void DisplayCurrentDay();
    void DisplayAvailableReward();
    void RearrangeDaysItems(bool userJustWasRewarded);
    void OnPanelOpen();
    void OnTimerEnded();
    // A new best tier: the button shows once tier 6 is reached, in the same run too.
    void OnMinionDiscovered();
    // The claim: pays once, only while a reward is available.
    void OnClick_Claim();

    // The tier's picture, the tier kept inside the roster (logged when it was not).
    static SpriteId TierSprite(int tier);
    // The stored tier of a claimed day, kept inside the roster (logged when it was not).
    int StoredDayTier(int day) const;
    bool ButtonShown() const;
    // The tier the next claim gives.
    static int RewardTier();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    const char* TypeName() const override { return "DailyReward.DailyReward"; }

  private:
    bool initDone_ = false;
};

}  // namespace mf::DailyReward
