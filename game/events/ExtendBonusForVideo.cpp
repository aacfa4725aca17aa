/*
 * Runs a timed offer to prolong an ending boost for a rewarded video. ShowPanel picks the boost
 * and starts the wait for the next offer, DisplaySecondsLeft then refreshes the open panel with
 * the seconds its caller passes in, and Update counts the wait down. `bonusToExtend` outlives the
 * panel, so OnVideoWatched still knows which boost to lengthen when the offer closed in the
 * meantime.
 */
#include "game/events/ExtendBonusForVideo.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "engine/Animator.h"
#include "engine/Localization.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "game/ads/AdsManager.h"
#include "game/ads/EventAnalyticsManager.h"
#include "game/boosts/DoubleCoinsProduction.h"
#include "game/config/SimpleVersion.h"
#include "game/events/FasterWeaponDrop.h"
#include "game/events/MagnetMerge.h"

namespace mf {
namespace {

// The offer's text for a bonus; "{0}" stands for the seconds left.
std::string_view SecondsLeftTerm(ExtendBonusForVideo::BonusType bonus) {
    switch (bonus) {
        case ExtendBonusForVideo::BonusType::DoubleCoinsProduction:
            return "X2 BOOST WILL END IN: <color=#FB2020>{0} SECONDS</color>";
        case ExtendBonusForVideo::BonusType::FasterBoxes:
            return "FASTER BOXES WILL END IN: <color=#FB2020>{0} SECONDS</color>";
        case ExtendBonusForVideo::BonusType::Magnet:
            break;
    }
    return "MAGNET WILL END IN: <color=#FB2020>{0} SECONDS</color>";
}

void TrackEvent(const char* name) {
    if (EventAnalyticsManager::Instance) EventAnalyticsManager::Instance->TrackEvent(name);
}

}  // namespace

bool ExtendBonusForVideo::IsShowing() const {
    return panel && panel->activeSelf();
}

bool ExtendBonusForVideo::CanShowPanel() {
    if (!panel || IsShowing() || !readyToShow || SimpleVersion::IsEnabled()) return false;
    // The limit is inclusive: at exactly 20 s there is still no offer.
    if (time().timeSinceLevelLoad <= kQuietSeconds) return false;
    return AdsManager::Instance && AdsManager::Instance->IsVideoAvailable();
}

void ExtendBonusForVideo::ShowPanel(BonusType bonus) {
    if (!CanShowPanel()) return;
    readyToShow = false;
    bonusToExtend = bonus;
    // The wait starts at the showing and starts over on close: with 120, an offer closed after 10
    // s leaves 120 s to wait, not 110.
    timer = static_cast<float>(FrequencyTimerSec);
    // No shown count can be -1, so the first DisplaySecondsLeft with time left writes the text and
    // icon.
    shownSeconds_ = -1;
    // Looked up once per showing: the seconds are written into it every second.
    secondsLeftText_ = Localization::Text(services().localization, SecondsLeftTerm(bonus));
    panel->SetActive(true);
    if (auto* anim = panel->GetComponent<Animator>()) anim->SetTrigger("Appear");
}

void ExtendBonusForVideo::DisplaySecondsLeft(float seconds, BonusType bonus) {
    // Reports for a boost other than the one on offer are dropped, so several boosts can report
    // without overwriting the text.
    if (bonus != bonusToExtend || !IsShowing()) return;
    // The negated test also catches NaN, which must not reach the integer cast below.
    if (!(seconds > 0)) {
        OnClick_Close();
        return;
    }
    // The fraction is cut off: 29.9 and 29.1 both give 29, so the second call writes nothing, and
    // 0.5 shows 0 while the offer stays open.
    auto whole = static_cast<std::int64_t>(seconds);
    if (whole == shownSeconds_) return;
    shownSeconds_ = whole;
    // Written in place: the text changes every second while the offer shows.
    auto end = std::to_chars(text_, text_ + sizeof text_, whole).ptr;
    // to_chars adds no terminator, so the length comes from its end pointer; a 64-bit integer
    // takes at most 20 of the 24 characters.
    if (descriptionText)
        Localization::WriteWithValue(descriptionText->text, secondsLeftText_,
                                     std::string_view(text_, static_cast<std::size_t>(end - text_)));
    if (iconImage) {
        SpriteId sprite = bonus == BonusType::Magnet        ? magnetSpr
                          : bonus == BonusType::FasterBoxes ? fasterBoxesSpr
                                                            : doubleProductionSpr;
        // An unset sprite leaves the icon as it was.
        if (sprite != 0) iconImage->sprite = sprite;
    }
}

void ExtendBonusForVideo::OnClick_Close() {
    if (!IsShowing()) return;
    panel->SetActive(false);
    readyToShow = false;
    timer = static_cast<float>(FrequencyTimerSec);
}

void ExtendBonusForVideo::Update() {
    if (!FeatureEnabled || readyToShow) return;
    timer -= time().deltaTime;
    if (timer <= 0) readyToShow = true;
}

void ExtendBonusForVideo::OnClick_WatchVideo() {
    AdsManager* ads = AdsManager::Instance;
    if (ads && ads->IsVideoAvailable()) ads->ShowRewardedVideo(VideoType::ExtendBonus);
}

void ExtendBonusForVideo::OnVideoWatched() {
    // Hidden directly, since OnClick_Close would start the wait over; the wait already running
    // goes on.
    if (panel) panel->SetActive(false);
    switch (bonusToExtend) {
        case BonusType::DoubleCoinsProduction:
            TrackEvent("video_extend_x2_boost_bonus");
            if (DoubleCoinsProduction* boost =
                    doubleCoinsProduction ? doubleCoinsProduction : DoubleCoinsProduction::Instance)
                boost->ExtendBonus();
            break;
        case BonusType::FasterBoxes:
            TrackEvent("video_extend_faster_boxes_bonus");
            // Lengthens the boost, or starts it again when it ended while the video played.
            if (fasterWeaponDrop) fasterWeaponDrop->ExtendBonus();
            break;
        case BonusType::Magnet:
            TrackEvent("video_extend_magnet_bonus");
            if (MagnetMerge* magnet = magnetMerge ? magnetMerge : MagnetMerge::Instance)
                magnet->ExtendBonus();
            break;
    }
}

}  // namespace mf
