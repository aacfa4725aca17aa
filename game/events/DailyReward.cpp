/*
 * Runs a cycle of claim, wait and next claim, and shows its state on a panel and a button. A claim
 * hands a crate to the rewards owed, starts the wait and moves the day count on; the end of the
 * wait makes the reward available again. The parts find each other as components of one game
 * object and share the availability flag, the day count and the stored end of the wait. The timer
 * reads its stored end in Awake, before the delayed Init, which relies on knowing whether a wait
 * runs or has ended.
 */
#include "game/events/DailyReward.h"

#include <cstdio>
#include <string>

#include "engine/Clock.h"
#include "engine/KeyValueStore.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Services.h"
#include "game/ads/AdsManager.h"
#include "game/board/CratesManager.h"
#include "game/board/MinionsManager.h"
#include "game/board/SoundManager.h"
#include "game/board/UIManager.h"
#include "game/core/ClockGuard.h"
#include "game/core/RewardsOwed.h"
#include "game/events/CratesOwed.h"
#include "game/events/EventBoxHelpers.h"

namespace mf::DailyReward {
namespace {

constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kSilhouette{0, 0, 0, 1};

void Play(Sounds s) {
    if (SoundManager::Instance) SoundManager::Instance->PlaySound(s);
}

Timer* TimerOf(const DailyReward* reward) {
    return reward ? reward->gameObject().GetComponent<Timer>() : nullptr;
}

int RosterTop() {
    MinionsManager* mm = MinionsManager::Instance;
    return mm && mm->RosterSize() > 0 ? mm->RosterSize() - 1 : 0;
}

// "#n" for tier t: the game numbers its weapons from 1, as the discovery panel does.
std::string TierNumber(int tier) {
    // Appended: a literal plus a string trips g++ 12's -Wrestrict at -O3.
    std::string text = "#";
    text += std::to_string(tier + 1);
    return text;
}

}  // namespace

// --- the wait -------------------------------------------------------------------------------------

std::int64_t Timer::Now() const {
    const Clock* clock = services().clock;
    return clock ? clock->NowLocalTicks() : 0;
}

void Timer::Awake() {
    Load();
}

// Sorts the stored end into three cases: unreadable or already past makes the reward available,
// still ahead resumes the wait. With no stored end it changes nothing, and DailyReward::Init
// decides from the day count.
void Timer::Load() {
    if (loaded_) return;
    loaded_ = true;
    KeyValueStore* store = services().store;
    if (!store || !store->HasKey(Keys::TimeToNext)) return;
    std::optional<std::int64_t> stored =
        LoadStoredDeadline(services(), Keys::TimeToNext, "DailyReward.Timer");
    if (!stored) {
        // A damaged end would stop the daily reward for good: the reward is available instead.
        Log::Line("DailyReward.Timer: the stored end cannot be read; the reward is available");
        OnTimerEnd();
        return;
    }
    timeToEnd = *stored;
    const std::int64_t now = Now();
    if (timeToEnd > now) {
        ClampStoredDeadline(services(), Keys::TimeToNext, timeToEnd, now, kWaitTicks, "DailyReward.Timer");
        isActivated = true;
        // No minute count equals -1, so the next ShowLeft writes the labels whatever they showed
        // before.
        shownMinutes_ = -1;
        return;
    }
    OnTimerEnd();
}

// The end is stored before anything is shown, so the wait survives a kill right after the claim.
void Timer::Add24HoursToTimer() {
    isActivated = true;
    timeToEnd = Now() + kWaitTicks;
    StoreDeadline(services(), Keys::TimeToNext, timeToEnd);
    shownMinutes_ = -1;
    ShowLeft(kWaitTicks);
}

// The stored end is left in place. After a restart Load finds it in the past and comes here again,
// so a reward not yet claimed stays available.
void Timer::OnTimerEnd() {
    isActivated = false;
    if (auto* reward = gameObject().GetComponent<DailyReward>()) {
        reward->isAvailable = true;
        reward->DisplayAvailableReward();
    }
    const std::string reward = Localization::Text(services().localization, "REWARD");
    if (timer1Text) timer1Text->SetText(reward);
    if (timer2Text) timer2Text->SetText(reward);
    if (timerSliderImage) timerSliderImage->fillAmount = 0;
    if (watchVideoBtn) watchVideoBtn->SetActive(false);
    if (reduceTimerLabel) reduceTimerLabel->SetActive(false);
    shownMinutes_ = -1;
}

// The offer is checked again at the tap, since the time left may have dropped below the limit
// while the button was still showing.
void Timer::OnClick_WatchVideo() {
    if (!VideoOffered()) return;
    if (AdsManager* ads = AdsManager::Instance) ads->ShowRewardedVideo(VideoType::ReduceDailyTimer);
}

void Timer::OnVideoWatched() {
    if (!isActivated) {
        Log::Line("DailyReward.Timer: a ReduceDailyTimer video with no wait running shortens nothing");
        return;
    }
    // The end itself moves, not a separate count: with 10 hours left, one video leaves 6. The wait
    // may have run on while the video played, so the result can be at or below zero and then ends
    // the wait here.
    timeToEnd -= kVideoTicks;
    // Stored at once: a kill before the next background would hand the 4 hours back.
    StoreDeadline(services(), Keys::TimeToNext, timeToEnd);
    shownMinutes_ = -1;
    if (timeToEnd - Now() <= 0)
        OnTimerEnd();
    else
        ShowLeft(timeToEnd - Now());
}

void Timer::SaveDate() {
    if (isActivated) StoreDeadline(services(), Keys::TimeToNext, timeToEnd);
}

// An end already past gives 0, never a negative number, even before Update has noticed it.
double Timer::SecondsLeft() const {
    if (!isActivated) return 0;
    const std::int64_t left = timeToEnd - Now();
    return left > 0 ? SecondsFromTicks(left) : 0;
}

bool Timer::VideoOffered() const {
    if (!isActivated) return false;
    const std::int64_t left = timeToEnd - Now();
    // Whole-number division drops the started hour: 4 h 59 min counts as 4 and gets no offer, 5 h
    // 00 min counts as 5 and does.
    return left / (3'600LL * kTicksPerSecond) > kVideoAboveHours;
}

// Update calls this every frame, so it returns early until the whole minute changes; labels,
// slider and video button all move at that pace. With 19,829 seconds left the count is 330
// minutes, the text "5h:30m" and the slider about 0.23.
void Timer::ShowLeft(std::int64_t left) {
    const std::int64_t seconds = left > 0 ? left / kTicksPerSecond : 0;
    const int minutes = static_cast<int>(seconds / 60);
    if (minutes == shownMinutes_) return;
    shownMinutes_ = minutes;
    // Whole hours: a fresh wait reads "24h:00m", not the hours part of a day.
    char text[32];
    const int n = std::snprintf(text, sizeof text, "%dh:%02dm", minutes / 60, minutes % 60);
    const std::string_view shown(text, n > 0 ? static_cast<std::size_t>(n) : 0);
    if (timer1Text) timer1Text->SetText(shown);
    if (timer2Text) timer2Text->SetText(shown);
    if (timerSliderImage)
        timerSliderImage->fillAmount = static_cast<float>(SecondsFromTicks(left) / 86'400.0);
    const bool offered = minutes / 60 > kVideoAboveHours;
    // Compared with the present state first, so the objects are switched only when the offer
    // really changes.
    if (watchVideoBtn && watchVideoBtn->activeSelf() != offered) watchVideoBtn->SetActive(offered);
    if (reduceTimerLabel && reduceTimerLabel->activeSelf() != offered) reduceTimerLabel->SetActive(offered);
}

void Timer::Update() {
    if (!isActivated) return;
    // The clock is read once, so the clamp and the time left are worked out from the same moment.
    const std::int64_t now = Now();
    // No wait stands further ahead than its own length (a clock set back past the guard's hold).
    if (ClampStoredDeadline(services(), Keys::TimeToNext, timeToEnd, now, kWaitTicks, "DailyReward.Timer"))
        shownMinutes_ = -1;
    const std::int64_t left = timeToEnd - now;
    if (left <= 0) {
        OnTimerEnd();
        return;
    }
    ShowLeft(left);
}

void Timer::OnApplicationPause(bool paused) {
    if (paused) SaveDate();
}

void Timer::OnApplicationQuit() {
    SaveDate();
}

// --- the crate owed -------------------------------------------------------------------------------

void MinionSpawner::Start() {
    // Lets the record of rewards owed hand over a daily crate through Deliver. The callback holds
    // no pointer to this component, as Deliver is static and looks up what it needs.
    if (RewardsOwed* owed = RewardsOwed::Instance)
        owed->SetDeliverer(Keys::Source, [](const mf::Reward& r) { Deliver(r.tier); });
}

// The usual way is the queue of crates owed, which can wait for a free cell. Without that queue
// the crate has to land at once.
void MinionSpawner::Deliver(int tier) {
    if (CratesOwed* crates = CratesOwed::Instance) {
        crates->Add(tier, Keys::Source);
        return;
    }
    if (!CratesManager::Instance || !CratesManager::Instance->SpawnCrate(tier, true))
        Log::Write(
            "DailyReward.MinionSpawner: no crates owed in the scene and no free cell; the crate of tier ",
            tier, " is lost");
}

// The crate is recorded first and then delivered. An id of 0 means that nothing was recorded; in
// that case, or when the record does not deliver, the crate goes straight to Deliver. The test of
// the id comes first because it also keeps a null record from being used.
void MinionSpawner::AllowToSpawn(int index) {
    minionIndex = CratesManager::ClampedToRoster(index);
    RewardsOwed* owed = RewardsOwed::Instance;
    const std::int64_t id =
        owed ? owed->Grant(Keys::Source, mf::Reward{RewardKind::Pieces, 1, minionIndex, "crate"}) : 0;
    // The claim is its own confirmation: delivered at once, to the crates owed.
    if (id == 0 || !owed->Deliver(id)) Deliver(minionIndex);
}

// Only a query in spite of its name: true while the queue still holds a crate from the daily
// reward.
bool MinionSpawner::allowToSpawn() const {
    return CratesOwed::Instance && CratesOwed::Instance->CountOf(Keys::Source) > 0;
}

// --- the button and the panel ---------------------------------------------------------------------

void OpenDailyReward::OnClick_OpenPanel() {
    if (!dailyRewardPanel) return;
    Play(Sounds::OpenPanel);
    dailyRewardPanel->SetActive(true);
    if (dailyRewardPanelAnimator) dailyRewardPanelAnimator->SetTrigger("Open");
    if (auto* reward = gameObject().GetComponent<DailyReward>()) {
        // The slots are filled before OnPanelOpen, which returns early when a reward is available
        // and would leave them as they were.
        reward->RearrangeDaysItems(false);
        reward->OnPanelOpen();
    }
}

void OpenDailyReward::OnClick_ClosePanel() {
    // A close of a panel that is already closed plays no sound.
    if (!dailyRewardPanel || !dailyRewardPanel->activeSelf()) return;
    Play(Sounds::ClosePanel);
    dailyRewardPanel->SetActive(false);
}

// --- the reward -----------------------------------------------------------------------------------

void DailyReward::Awake() {
    Instance = this;
}

void DailyReward::OnDestroy() {
    // Cleared only if it still points here, so a newer object that has set Instance in its own
    // Awake keeps it.
    if (Instance == this) Instance = nullptr;
}

void DailyReward::Start() {
    Invoke("Init", kInitDelay, [this] { Init(); });
}

// Reads the day count once, after the timer's Awake has settled whether a wait runs. Day 0 is left
// out of the missing-end check below, because before the first claim no wait has ever been stored;
// DisplayRewardButton makes that first reward available.
void DailyReward::Init() {
    if (initDone_) return;
    initDone_ = true;
    KeyValueStore* store = services().store;
    int stored = store ? store->GetInt(Keys::CurrentDay) : 0;
    if (stored < 0) {
        Log::Write("DailyReward: stored \"", Keys::CurrentDay, "\" ", stored, " is below 0; it reads 0");
        stored = 0;
        if (store) store->SetInt(Keys::CurrentDay, 0);
    }
    currentDay = stored;
    DisplayCurrentDay();
    // Days claimed and no wait running or ended: the stored end is gone. Available rather than
    // stopped for good.
    Timer* timer = TimerOf(this);
    if (currentDay > 0 && !isAvailable && (!timer || !timer->isActivated)) {
        Log::Write("DailyReward: day ", currentDay,
                   " has no stored end of its wait; the reward is available");
        isAvailable = true;
    }
    MinionsManager* mm = MinionsManager::Instance;
    if (mm && mm->LastUnlockedMinion > kButtonAboveTier) DisplayRewardButton();
}

// Waits for Init: before it the day count is still 0, and DisplayRewardButton would take a player
// with claimed days for a new one and open a reward during the wait. Once the button shows,
// further discoveries change nothing.
void DailyReward::OnMinionDiscovered() {
    MinionsManager* mm = MinionsManager::Instance;
    if (!initDone_ || ButtonShown() || !mm || mm->LastUnlockedMinion <= kButtonAboveTier) return;
    DisplayRewardButton();
}

void DailyReward::DisplayRewardButton() {
    if (dailyRewardButton) dailyRewardButton->SetActive(true);
    // Day 0 means nothing was ever claimed, so no timer will open the reward and it is opened
    // here. The button is switched on first because DisplayAvailableReward shows the marker only
    // beside a visible button.
    if (currentDay == 0) {
        isAvailable = true;
        DisplayAvailableReward();
        DisplayCurrentDay();
    }
    if (availableMarker) availableMarker->SetActive(isAvailable);
}

bool DailyReward::ButtonShown() const {
    return dailyRewardButton && dailyRewardButton->activeSelf();
}

// The count holds claimed days, and both 0 and 1 show as "1": a new player sees 1, still 1 after
// the first claim, and 2 after the second.
void DailyReward::DisplayCurrentDay() {
    const std::string day = std::to_string(currentDay == 0 ? 1 : currentDay);
    if (currentDayText1) currentDayText1->SetText(day);
    if (currentDayText2) currentDayText2->SetText(day);
}

// Read from the best unlocked tier at the time of the call, so the offered crate rises with a
// discovery made before the claim.
int DailyReward::RewardTier() {
    MinionsManager* mm = MinionsManager::Instance;
    return CratesManager::ClampedToRoster(mm ? mm->LastUnlockedMinion : 0);
}

// The bound is the number of pictures, not the roster size; without pictures it returns 0.
SpriteId DailyReward::TierSprite(int tier) {
    MinionsManager* mm = MinionsManager::Instance;
    if (!mm || mm->Sprites.empty()) return 0;
    const int top = static_cast<int>(mm->Sprites.size()) - 1;
    if (tier < 0 || tier > top) {
        Log::Write("DailyReward: tier ", tier, " has no picture; tier ", tier < 0 ? 0 : top, " is shown");
        tier = tier < 0 ? 0 : top;
    }
    return mm->Sprites[static_cast<std::size_t>(tier)];
}

// Only the returned tier is corrected, the store keeps its value: with a top tier of 30, a stored
// 40 shows as 30 and a stored -2 as 0.
int DailyReward::StoredDayTier(int day) const {
    KeyValueStore* store = services().store;
    const std::string key = Keys::Minion + std::to_string(day);
    const int stored = store ? store->GetInt(key) : 0;
    const int top = RosterTop();
    if (stored < 0 || stored > top) {
        const int kept = stored < 0 ? 0 : top;
        Log::Write("DailyReward: stored \"", key, "\" ", stored, " is no tier; tier ", kept, " is shown");
        return kept;
    }
    return stored;
}

void DailyReward::DisplayAvailableReward() {
    if (rewardNotAvailable) rewardNotAvailable->SetActive(false);
    if (rewardAvailable) rewardAvailable->SetActive(true);
    const int tier = RewardTier();
    if (rewardMinionImage) rewardMinionImage->sprite = TierSprite(tier);
    if (rewardMinionNameText) rewardMinionNameText->SetText(TierNumber(tier));
    // The timer can come here from its Awake, before the button is shown; the marker then waits
    // for DisplayRewardButton.
    if (availableMarker && ButtonShown()) availableMarker->SetActive(true);
}

// Slots below the day count show what was claimed, the others what is to come. With currentDay 3
// and a best tier of 8, slots 0 to 2 show their stored tiers, slot 3 shows tier 8 and later slots
// tier 9. Right after a claim slot 3 shows 9 as well, since tier 8 has just gone to slot 2.
void DailyReward::RearrangeDaysItems(bool userJustWasRewarded) {
    const int L = RewardTier();
    for (std::size_t i = 0; i < rewardsLst.size(); ++i) {
        Reward* slot = rewardsLst[i];
        if (!slot) continue;
        const int day = static_cast<int>(i);
        int tier = L + 1;
        bool claimed = false;
        if (day < currentDay) {
            tier = StoredDayTier(day);
            claimed = true;
        } else if (day == currentDay) {
            tier = userJustWasRewarded ? L + 1 : L;
        }
        // The top tier has no next one: its slot shows the top tier.
        if (tier > RosterTop()) tier = RosterTop();
        if (slot->minionImage) {
            slot->minionImage->sprite = TierSprite(tier);
            // An unclaimed picture is tinted black, so only its outline shows behind the question
            // mark.
            slot->minionImage->color = claimed ? kWhite : kSilhouette;
        }
        if (slot->question) slot->question->SetActive(!claimed);
        if (slot->numberText) {
            slot->numberText->gameObject().SetActive(claimed);
            if (claimed) slot->numberText->SetText(TierNumber(tier));
        }
    }
    // Brings the available view back, so a claim must clear isAvailable before it calls this.
    if (isAvailable) DisplayAvailableReward();
}

// Picks one of the two views; the slots need filling here only for the waiting view.
void DailyReward::OnPanelOpen() {
    if (isAvailable) {
        DisplayAvailableReward();
        return;
    }
    if (rewardAvailable) rewardAvailable->SetActive(false);
    if (rewardNotAvailable) rewardNotAvailable->SetActive(true);
    RearrangeDaysItems(false);
}

void DailyReward::OnTimerEnded() {
    isAvailable = true;
    DisplayAvailableReward();
}

void DailyReward::OnClick_Claim() {
    // The claim pays once: a second tap (or a tap in the same frame) finds nothing available.
    if (!isAvailable) {
        Log::Line("DailyReward: claim with no reward available; nothing is paid");
        return;
    }
    // Cleared before any other work, so nothing called from here on can find the reward still
    // available.
    isAvailable = false;
    // Read once, so the crate and the tier stored for the day are the same.
    const int tier = RewardTier();
    // The crate is owed before anything else is written, so no end of the app loses it.
    if (auto* spawner = gameObject().GetComponent<MinionSpawner>()) spawner->AllowToSpawn(tier);
    if (Timer* timer = TimerOf(this)) timer->Add24HoursToTimer();
    if (rewardAvailable) rewardAvailable->SetActive(false);
    if (rewardNotAvailable) rewardNotAvailable->SetActive(true);
    KeyValueStore* store = services().store;
    // Stored under the day number before it goes up: the first claim writes the key ending in 0,
    // then the count becomes 1. RearrangeDaysItems needs both steps done, because it reads the
    // stored tier of each day below the count.
    if (store) store->SetInt(Keys::Minion + std::to_string(currentDay), tier);
    currentDay += 1;
    Play(Sounds::AchievementUnlocked);
    RearrangeDaysItems(true);
    DisplayCurrentDay();
    if (store) store->SetInt(Keys::CurrentDay, currentDay);
    if (availableMarker) availableMarker->SetActive(false);
}

}  // namespace mf::DailyReward
