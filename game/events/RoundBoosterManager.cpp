/*
 * Offers a round booster on a badge for a limited time and runs it once its video is watched.
 * ShowBooster stores the offer's callbacks and enters VideoWaiting; from there Update lets it
 * lapse to Disabled, or OnVideoWatched starts it and enters Activated until its time is up. One
 * timer serves both phases, holding first the wait and then the booster's length. The start, stop
 * and time-over callbacks do the real work, so this class never touches a booster itself.
 */
#include "game/events/RoundBoosterManager.h"

#include <algorithm>
#include <string>

#include "engine/Animator.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/UI.h"
#include "game/ads/AdsManager.h"
#include "game/events/BoxesSpawner.h"
#include "game/events/EventBoxHelpers.h"

namespace mf {
namespace {

// Accepts null, as AnimatorOf does, so a missing badge or animator simply skips the animation.
void Trigger(Animator* anim, const char* trigger) {
    if (anim) anim->SetTrigger(trigger);
}

Animator* AnimatorOf(GameObject* o) {
    return o ? o->GetComponent<Animator>() : nullptr;
}

}  // namespace

// These names end up in the tracked event names, such as show_round_booster_Magnet, so changing
// one changes the event.
const char* BoosterTypeName(BoosterType type) {
    switch (type) {
        case BoosterType::Magnet:
            return "Magnet";
        case BoosterType::SpeedUp:
            return "SpeedUp";
        case BoosterType::Coins:
            return "Coins";
    }
    return "Unknown";
}

void RoundBoosterManager::Awake() {
    Instance = this;
}

void RoundBoosterManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

// False as soon as the offer ends, even though the badge is still sliding out for half a second.
bool RoundBoosterManager::BadgeShown() const {
    return parent && parent->activeInHierarchy() && state == State::VideoWaiting;
}

void RoundBoosterManager::Sparkles(bool on) {
    if (shiningStars) shiningStars->SetActive(on);
}

void RoundBoosterManager::ShowBooster(BoosterType type, float waitingDuration, float duration,
                                      std::string_view boosterName, std::function<void()> startAction,
                                      std::function<void()> stopAction, std::function<void()> onTimeOver) {
    currentType = type;
    videoWaitingDuration = waitingDuration;
    boosterDuration = duration;
    startBoosterAction = std::move(startAction);
    stopBoosterAction = std::move(stopAction);
    onWaitingVideoTimeOver = std::move(onTimeOver);
    offered_ = true;
    if (parent) {
        parent->SetActive(true);
        Trigger(AnimatorOf(parent), "SlideIn");
    }
    timer = videoWaitingDuration;
    SpriteId round = type == BoosterType::Magnet    ? magnetRoundSpr
                     : type == BoosterType::SpeedUp ? speedUpRoundSpr
                                                    : coinsRoundSpr;
    SpriteId picture = type == BoosterType::Magnet    ? magnetSpr
                       : type == BoosterType::SpeedUp ? speedUpSpr
                                                      : coinsSpr;
    if (videoWaitingProgressbar) {
        videoWaitingProgressbar->sprite = round;
        videoWaitingProgressbar->fillAmount = 1;
    }
    if (iconImage1) iconImage1->sprite = picture;
    if (iconImage2) iconImage2->sprite = picture;
    if (boosterNameText) boosterNameText->SetText(EventBoxes::Tr(scene(), boosterName));
    state = State::VideoWaiting;
    Sparkles(true);
    Invoke(
        "StartBounce", 1, [this] { Trigger(pulseAnimator, "StartBounce"); }, true);
    EventBoxes::Track(std::string("show_round_booster_") + BoosterTypeName(type));
}

void RoundBoosterManager::Update() {
    const float dt = time().unscaledDeltaTime;
    if (state == State::VideoWaiting) {
        if (timer > 0) {
            // With a 10 s wait and 2.5 s left the bar is a quarter full.
            timer -= dt;
            if (videoWaitingProgressbar)
                videoWaitingProgressbar->fillAmount =
                    std::clamp(videoWaitingDuration > 0 ? timer / videoWaitingDuration : 0.0f, 0.0f, 1.0f);
        }
        // Tested apart from the countdown, so the offer ends in the frame its time runs out, and
        // an offer with no waiting time ends at the first Update.
        if (timer <= 0) {
            // Runs while the state is still VideoWaiting. It must not open a new offer directly,
            // since the Disable that follows would close it.
            if (onWaitingVideoTimeOver) onWaitingVideoTimeOver();
            Sparkles(false);
            Disable();
        }
    } else if (state == State::Activated) {
        if (timer > 0) timer -= dt;
        if (timer <= 0) {
            if (stopBoosterAction) stopBoosterAction();
            Disable();
        }
    }
}

void RoundBoosterManager::Disable() {
    // An activated booster has no badge left to hide: OnVideoWatched slid it out when the booster
    // started.
    if (state != State::Activated) {
        Trigger(AnimatorOf(parent), "SlideOut");
        // The badge hides once it has slid out.
        if (parent)
            Invoke(
                "HideBadge", 0.5f,
                [this] {
                    // A new offer may have come within the half second; its badge must stay on
                    // screen.
                    if (state != State::VideoWaiting && parent) parent->SetActive(false);
                },
                true);
    }
    state = State::Disabled;
}

void RoundBoosterManager::OnClick_WatchVideo() {
    // The badge can still be tapped while it slides out, but the state has already changed by then
    // and the tap asks for no video.
    if (state != State::VideoWaiting) return;
    if (AdsManager::Instance) AdsManager::Instance->ShowRewardedVideo(VideoType::RoundBooster);
}

void RoundBoosterManager::OnVideoWatched() {
    // The offer's actions stay until the next offer, so an offer that ran out while its video
    // played still pays.
    if (!offered_ || !startBoosterAction) {
        Log::Line("RoundBoosterManager: a round-booster video with no offer; nothing to start");
        return;
    }
    // The bounce starts a second after the offer appears, so a start still pending is dropped
    // before the stop trigger; otherwise it would set the pulse going again.
    CancelInvoke("StartBounce");
    Trigger(pulseAnimator, "StopBounce");
    // The timer changes meaning here, from the offer's wait to the booster's running time, which
    // Update counts once the state is Activated.
    timer = boosterDuration;
    startBoosterAction();
    Sparkles(false);
    Trigger(AnimatorOf(parent), "SlideOut");
    if (parent)
        Invoke(
            "HideBadge", 0.5f,
            [this] {
                if (state != State::VideoWaiting && parent) parent->SetActive(false);
            },
            true);
    if (BoxesSpawner* spawner = boxesSpawner ? boxesSpawner : BoxesSpawner::Instance) spawner->StartTimer();
    state = State::Activated;
    EventBoxes::Track(std::string("round_booster_video_watched_") + BoosterTypeName(currentType));
}

// Ends the current phase early in the way Update ends it on time: a running booster gets its stop
// callback, a waiting offer its time-over callback. In the Disabled state nothing happens, so
// neither callback runs a second time.
void RoundBoosterManager::OnUpgradesPrestige() {
    if (state == State::Activated) {
        if (stopBoosterAction) stopBoosterAction();
        Disable();
    } else if (state == State::VideoWaiting) {
        if (onWaitingVideoTimeOver) onWaitingVideoTimeOver();
        Sparkles(false);
        Disable();
    }
}

}  // namespace mf
