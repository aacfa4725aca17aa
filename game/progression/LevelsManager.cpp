/*
 * Collects experience points, compares them with a table of growing thresholds and holds a
 * finished level until the player takes it. AddPoints fills the bar and sets allowLevelUp, LevelUp
 * only opens the panel and works out the coins, and OnClick_Collect or OnVideoWatched raises the
 * level and pays. While allowLevelUp is set, new points are dropped and the label shows the
 * level-up text. IncreaseCurrentLevelBy is the one place that clears the flag, so every way of
 * taking a level ends there. Start must have built the table before points count.
 */
#include "game/progression/LevelsManager.h"

#include "game/shell/TutorialManager.h"

#include <charconv>
#include <cstring>

#include "engine/AnalyticsSdk.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Services.h"
#include "game/ads/AdsManager.h"
#include "game/ads/EventAnalyticsManager.h"
#include "game/ads/InterstitialsManager.h"
#include "game/ads/VideoButtonsState.h"
#include "game/ads/VideoNotAvailableBadge.h"
#include "game/ads/VideoWatchedEffect.h"
#include "game/board/MinionsManager.h"
#include "game/board/SoundManager.h"
#include "game/core/Utilities.h"
#include "game/progression/UpgradeUIItem.h"
#include "game/shell/ArrowCollect.h"
#include "game/shell/RewardEffect.h"
#include "game/shell/TutorialManager.h"

namespace mf::Levels {
namespace {

// A marker for shownLabel_ meaning the level-up text is on screen. It cannot clash with a numbered
// label, which is currentLevel + 1 and so at least 1 from level 0 up.
constexpr std::int32_t kShowsLevelUp = -2;
// Share of the weapon-tier upgrade's price that a level-up pays, in percent.
constexpr double kRewardPercent = 30;
// Used when the arrow is off or missing, or has left no positive multiplier.
constexpr double kVideoMultiplier = 3;
// Levels up to this one get the pointing finger when a level-up waits.
constexpr std::int32_t kFingerHelperLastLevel = 2;

void PlayCue(Sounds s) {
    if (SoundManager::Instance) SoundManager::Instance->PlaySound(s);
}

// "term N" into `out`, without building a string.
std::string_view FormatTermNumber(std::string_view term, std::int32_t number, char* out, std::size_t cap) {
    // Sixteen bytes stay reserved for the space and the number, whose longest form takes 11
    // characters. A longer term is cut: a 40-byte buffer keeps at most 24 bytes of it. The
    // returned view points into `out` and holds only until that buffer is written again.
    std::size_t n = std::min(term.size(), cap > 16 ? cap - 16 : 0);
    std::memcpy(out, term.data(), n);
    out[n++] = ' ';
    auto r = std::to_chars(out + n, out + cap, number);
    return std::string_view(out, static_cast<std::size_t>(r.ptr - out));
}

std::string_view FormatNumber(std::int32_t number, char* out, std::size_t cap) {
    auto r = std::to_chars(out, out + cap, number);
    return std::string_view(out, static_cast<std::size_t>(r.ptr - out));
}

std::string Formatted(double amount) {
    return Utilities::NiceCurrencyFormat(amount, 2);
}

}  // namespace

// The two terms are looked up once and kept, so redrawing the label needs no further localization.
void LevelsManager::Awake() {
    Instance = this;
    if (Localization* l10n = services().localization) {
        levelTerm_ = l10n->Localize("level");
        levelUpTerm_ = l10n->Localize("LEVEL UP!");
    }
}

void LevelsManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void LevelsManager::Start() {
    if (RewardsOwed::Instance) RewardsOwed::Instance->SetDelivererOf(this);
    // A new player meets the levels when the tutorial hands the game over.
    if (TutorialManager::TutorialFinished())
        EnableLevels();
    else
        DisableLevels();
    // Until this has run AddPoints ignores everything, because isInitialized is still false.
    InitExpPoints(kDefaultFactor);
    Invoke("SetLevelForOldUser", 0.1f, [this] { SetLevelForOldUser(); });
    ShowLevelLabel();
}

// Entry i is basePoints times factor to the power i, the points needed to finish level i. With a
// base of 100 and a factor of 1.5 the table starts 100, 150, 225. Calling it again rebuilds the
// table but leaves currentPoints as they are.
void LevelsManager::InitExpPoints(double factor) {
    multiplier = factor;
    points.clear();
    points.reserve(kLevelsCount);
    double value = basePoints;
    points.push_back(value);
    for (int i = 1; i < kLevelsCount; ++i) {
        value *= multiplier;
        points.push_back(value);
    }
    isInitialized = true;
}

// Changes the number only: points and a waiting level-up stay, and the label goes on showing the
// level-up text if one waits.
void LevelsManager::SetCurrentLevel(std::int32_t value) {
    currentLevel = value;
    ShowLevelLabel();
}

void LevelsManager::EnableLevels() {
    levelsEnabled = true;
    if (levelsOnMainScreen) levelsOnMainScreen->SetActive(true);
}

void LevelsManager::DisableLevels() {
    levelsEnabled = false;
    if (levelsOnMainScreen) levelsOnMainScreen->SetActive(false);
}

void LevelsManager::SetLevelForOldUser() {
    MinionsManager* mm = MinionsManager::Instance;
    // Applies only to a player at level 0 who is past tier 3 and has levels enabled. The lowest
    // tier that qualifies, 4, already gives level 3, so the condition cannot hold a second time
    // for the converted level.
    if (currentLevel == 0 && mm && mm->LastUnlockedMinion > 3 && levelsEnabled) {
        // The fraction is dropped: tier 10 gives 7.69, so level 7, which the label shows as 8.
        currentLevel = static_cast<std::int32_t>(static_cast<float>(mm->LastUnlockedMinion) / 1.3f);
        currentPoints = 0;
    }
    // The save may have set the level after the label was first drawn.
    ShowLevelLabel();
}

void LevelsManager::ShowLevelLabel() {
    if (!levelText) return;
    // Whoever refreshes the label (a loaded level, the old-user level), a waiting level-up shows.
    if (allowLevelUp) {
        if (shownLabel_ == kShowsLevelUp) return;
        shownLabel_ = kShowsLevelUp;
        levelText->SetText(levelUpTerm_);
        return;
    }
    // Levels count from 0 but are shown from 1. Remembering the number on screen skips formatting
    // and setting the text when points arrive without a level change.
    if (shownLabel_ == currentLevel + 1) return;
    shownLabel_ = currentLevel + 1;
    levelText->SetText(FormatTermNumber(levelTerm_, currentLevel + 1, scratch_, sizeof scratch_));
}

void LevelsManager::SetBarFill(float fill) {
    // A running tween would go on writing its own fill over the value set here, so it is stopped
    // first.
    barTween_.Kill();
    if (progressbar) progressbar->fillAmount = fill;
}

void LevelsManager::MakeProgressbarFull() {
    SetBarFill(1);
}

void LevelsManager::AddPoints(double pointsValue) {
    // Written as a negated comparison so that NaN is rejected along with zero and negative
    // amounts. Points earned while a level-up waits are lost, not saved for the next level.
    if (!(pointsValue > 0) || allowLevelUp || !levelsEnabled || !isInitialized) return;
    currentPoints += pointsValue;
    // Levels past the table (the thresholds are infinite from entry 467 anyway) cannot complete.
    if (currentLevel < 0 || currentLevel >= static_cast<std::int32_t>(points.size())) return;
    // currentLevel indexes the table directly; the check above keeps it in range.
    double threshold = points[static_cast<std::size_t>(currentLevel)];
    // Whatever exceeds the threshold is not carried over. With 90 of 100 points, a gain of 30
    // completes the level, and taking it resets the points to 0.
    if (currentPoints >= threshold) {
        MakeProgressbarFull();
        allowLevelUp = true;
        ShowLevelLabel();
        if (badgeAnimObj) badgeAnimObj->SetActive(true);
        if (badge) badge->SetActive(false);
        // The flag allows one pending timer at a time; LevelUp cancels the timer and clears the
        // flag when the panel opens.
        if (!fingerHelperTimerStarted && currentLevel <= kFingerHelperLastLevel) {
            fingerHelperTimerStarted = true;
            Invoke("ShowFingerHelper", 20.0f, [this] { ShowFingerHelper(); });
        }
        // The bar's last fill tween may still be running; it must end full.
        for (float delay : {0.5f, 1.0f, 1.5f})
            Invoke("MakeProgressbarFull", delay, [this] { MakeProgressbarFull(); });
        return;
    }
    if (progressbar) {
        // The previous animation is replaced, so quick gains head for the latest share: 40 of 160
        // points moves the bar to a quarter.
        barTween_.Kill();
        barTween_ = scene().tweens().Fill(&progressbar->gameObject(),
                                          static_cast<float>(currentPoints / threshold), 0.25f);
    }
    ShowLevelLabel();
}

// Reads the animated badge rather than allowLevelUp, so it is false while the panel is open,
// although the level-up has not been taken yet.
bool LevelsManager::IsLevelUpAvailable() const {
    return badgeAnimObj && badgeAnimObj->activeSelf();
}

bool LevelsManager::LevelUpPanelOpen() const {
    return levelUpPanel && levelUpPanel->activeSelf();
}

void LevelsManager::ShowFingerHelper() {
    // The conditions are tested when the timer fires, as the level may have been taken or the
    // panel opened during the 20 seconds.
    if (fingerHelper) fingerHelper->SetActive(levelsEnabled && allowLevelUp && !LevelUpPanelOpen());
}

void LevelsManager::CloseLevelUpPanel() {
    if (!LevelUpPanelOpen()) return;
    levelUpPanel->SetActive(false);
    PlayCue(Sounds::ClosePanel);
    // Closing does not take the level. If it was already collected, the badges are right and
    // nothing more is needed.
    if (!allowLevelUp) return;
    // The level-up still waits: the main screen says so again, and a tap reopens the panel.
    if (badgeAnimObj) badgeAnimObj->SetActive(true);
    if (badge) badge->SetActive(false);
    ShowLevelLabel();
}

void LevelsManager::OnClick_TapToLevelUp() {
    if (allowLevelUp && levelsEnabled) LevelUp();
}

// Opens the panel without raising the level, so it can be closed and reopened before the reward is
// taken. The coins are worked out afresh each time it opens.
void LevelsManager::LevelUp() {
    if (videoBtn) videoBtn->interactable = true;
    if (collectBtnGO) {
        // The button is active but has no size until the delayed tween near the end of this method
        // grows it after two seconds.
        collectBtnGO->rect.scale = {0, 0};
        collectBtnGO->SetActive(true);
    }
    if (levelUpPanel) levelUpPanel->SetActive(true);
    if (levelText2) levelText2->SetText(FormatNumber(currentLevel + 1, scratch_, sizeof scratch_));

    // Without the upgrade wired the reward is 0. A current price of 5000 gives 5000 / 100 * 30 =
    // 1500 coins.
    rewardCoins = betterBoxesUpgrade ? betterBoxesUpgrade->GetCurrentUpgradeCost() / 100 * kRewardPercent : 0;
    if (coinsRewardText) {
        // Built by appending: g++ 12 at -O3 warns about `"+" + string` (a false -Wrestrict).
        std::string reward = "+";
        reward += Formatted(rewardCoins);
        coinsRewardText->SetText(reward);
    }

    CancelInvoke("ShowFingerHelper");
    fingerHelperTimerStarted = false;
    if (fingerHelper) fingerHelper->SetActive(false);
    if (badge) badge->SetActive(true);
    if (badgeAnimObj) badgeAnimObj->SetActive(false);
    PlayCue(Sounds::NewMinionDiscovered);

    Tweens& tweens = scene().tweens();
    if (levelText2) {
        if (auto* anim = levelText2->gameObject().GetComponent<Animator>()) anim->SetTrigger("Start");
        // The panel first shows the level being finished and then the next one: with currentLevel
        // at 4 it reads 5 and changes to 6.
        Invoke("ShowNextLevelNumber", 0.75f, [this] {
            if (levelText2) levelText2->SetText(FormatNumber(currentLevel + 2, scratch_, sizeof scratch_));
        });
    }
    if (buttonTextRect) {
        float y = buttonTextRect->rect.anchoredPosition.y;
        // Earlier tweens on the text are dropped before a new bob starts. The text dips by 3 and
        // comes back, a quarter of a second each way.
        tweens.Kill(buttonTextRect);
        buttonTextRect->rect.anchoredPosition.y = y;
        TweenHandle bob = tweens.Sequence(buttonTextRect);
        bob.Append(tweens.MoveAnchoredY(buttonTextRect, y - 3, 0.25f));
        bob.Append(tweens.MoveAnchoredY(buttonTextRect, y, 0.25f));
    }

    if (Ads::VideoButtonsState::Instance) Ads::VideoButtonsState::Instance->CheckVideoAvailability();
    if (collectBtnGO) tweens.Scale(collectBtnGO, {1, 1}, 0.5f).SetDelay(2.0f);
    if (arrowMultiplierEnabled && arrowCollect) arrowCollect->StartRotate();

    // currentLevel is not raised yet, so adding 2 gives the number the player will see afterwards.
    if (AnalyticsSdk* ads = services().adAnalytics)
        ads->Track("level_up", {{"level", static_cast<std::int64_t>(currentLevel) + 2}});
}

void LevelsManager::Deliver(const Reward& reward) {
    ShowRewardWithEffect(reward.amount);
}

// No balance is changed here; the amount is handed to coinsRewardEffect, and the text only
// displays it.
void LevelsManager::ShowRewardWithEffect(double amount) {
    if (coinsRewardEffectText) coinsRewardEffectText->SetText(Formatted(amount));
    if (coinsRewardEffect) coinsRewardEffect->PlayRewardEffect(amount);
}

void LevelsManager::OnClick_Collect() {
    // The panel's button: without a level-up waiting there is nothing to collect.
    if (!allowLevelUp) return;
    // IncreaseLevel clears allowLevelUp, so a second tap on the button stops at the check above
    // and cannot collect twice.
    double amount = rewardCoins;
    IncreaseLevel();
    PlayCue(Sounds::ButtonClick);
    ShowRewardWithEffect(amount);
    if (videoNotAvailableBadge) videoNotAvailableBadge->CloseAnyPanelWithVideoButton();
    // Collecting is how the panel closes.
    if (InterstitialsManager::Instance) InterstitialsManager::Instance->OnClick_CloseLevelUpPanel();
}

void LevelsManager::OnClick_Watch() {
    AdsManager* ads = AdsManager::Instance;
    if (!ads || !ads->IsVideoAvailable()) return;
    // Without the arrow the video is requested at once, and OnVideoWatched uses the fixed
    // multiplier.
    if (!arrowMultiplierEnabled || !arrowCollect) {
        ads->ShowRewardedVideo(VideoType::LevelUp);
        return;
    }
    // The needle stops where the player tapped; that zone is what the video pays.
    arrowCollect->Stop();
    // Kept until OnVideoWatched applies it or OnVideoCanceled clears it.
    videoMultiplier = arrowCollect->multiplier;
    if (collectBtnGO) collectBtnGO->SetActive(false);
    if (videoBtn) videoBtn->interactable = false;
    // The stopped needle stays in view for a second before the video is requested.
    Invoke("ShowLevelUpVideo", 1.0f, [] {
        if (AdsManager::Instance) AdsManager::Instance->ShowRewardedVideo(VideoType::LevelUp);
    });
    // Collect returns a second after the video request, so a level-up whose video never plays can
    // still be taken for the plain reward.
    Invoke("ShowCollectButton", 2.0f, [this] {
        if (collectBtnGO) collectBtnGO->SetActive(true);
    });
}

void LevelsManager::OnVideoWatched() {
    // A reward with no level-up waiting (collected meanwhile) would raise a level nobody earned.
    if (!allowLevelUp) {
        Log::Line("LevelsManager: level-up video reward with no level-up waiting; nothing paid");
        return;
    }
    // Base coins of 1500 become 7500 if the needle stopped on 5, or 4500 with the fixed
    // multiplier.
    rewardCoins *= arrowMultiplierEnabled && arrowCollect && videoMultiplier > 0
                       ? static_cast<double>(videoMultiplier)
                       : kVideoMultiplier;
    // Reset so that a later video without a needle stop falls back to the fixed multiplier.
    videoMultiplier = 0;
    double amount = rewardCoins;
    // The level is taken before the reward is confirmed, so a repeated video callback finds no
    // level-up waiting and pays nothing. The event below therefore carries the raised level.
    IncreaseLevel();
    if (EventAnalyticsManager::Instance)
        EventAnalyticsManager::Instance->TrackEvent("rewardedVideo_shown_player_level_up", currentLevel);
    Localization* l10n = services().localization;
    std::string text = (l10n ? l10n->Localize("YOU GOT") : std::string("YOU GOT")) + " <color=#facc2e>" +
                       Formatted(amount) + "</color> " +
                       (l10n ? l10n->Localize("COINS BOOST! NICE!") : std::string("COINS BOOST! NICE!"));
    // The callback may run after this object is gone. It holds a Ref instead of a raw pointer and
    // delivers only if the object can still be reached.
    Ref<LevelsManager> self = this;
    RewardsOwed::ConfirmReward(kRewardSource, {RewardKind::Coins, amount}, text, rewardIconSpr,
                               [self](const Reward& r) {
                                   if (LevelsManager* levels = self.Get()) levels->Deliver(r);
                               });
    if (videoNotAvailableBadge) videoNotAvailableBadge->CloseAnyPanelWithVideoButton();
}

// The level-up still waits after this: both buttons work again, and the reward can be collected or
// another video tried.
void LevelsManager::OnVideoCanceled() {
    if (collectBtnGO) collectBtnGO->SetActive(true);
    if (videoBtn) videoBtn->interactable = true;
    // No video, no multiplier taken: the needle swings again for the next tap.
    videoMultiplier = 0;
    if (arrowMultiplierEnabled && arrowCollect && allowLevelUp) arrowCollect->StartRotate();
}

void LevelsManager::IncreaseCurrentLevelBy(std::int32_t count) {
    // Cleared first, because ShowLevelLabel at the end would otherwise keep the level-up text
    // instead of the new number.
    allowLevelUp = false;
    if (levelUpPanel) levelUpPanel->SetActive(false);
    // A level-up that was waiting is taken by these levels: the plain badge is back.
    if (badge) badge->SetActive(true);
    if (badgeAnimObj) badgeAnimObj->SetActive(false);
    currentLevel += count;
    currentPoints = 0;
    // A bar forced full for the level-up just taken must stay empty now.
    CancelInvoke("MakeProgressbarFull");
    SetBarFill(0);
    ShowLevelLabel();
}

void LevelsManager::IncreaseLevel() {
    IncreaseCurrentLevelBy(1);
    if (EventAnalyticsManager::Instance)
        EventAnalyticsManager::Instance->TrackEvent("player_level_up", currentLevel);
}

}  // namespace mf::Levels
