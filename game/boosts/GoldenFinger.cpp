#include "game/boosts/GoldenFinger.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/Animator.h"
#include "engine/Clock.h"
#include "engine/DateTime.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Services.h"
#include "engine/Time.h"
#include "engine/UI.h"
#include "game/board/Cell.h"
#include "game/board/Clicker.h"
#include "game/board/SoundManager.h"
#include "game/core/Utilities.h"

namespace mf {
namespace {

void PlayCue(Sounds cue) {
    if (SoundManager::Instance) SoundManager::Instance->PlaySound(cue);
}

void Trigger(Animator* anim, std::string_view trigger) {
    if (anim) anim->SetTrigger(trigger);
}

void Show(GameObject* o, bool shown) {
    if (o) o->SetActive(shown);
}

}  // namespace

std::int64_t GoldenFinger::NowTicks() const {
    const Clock* clock = services().clock;
    return clock ? clock->NowLocalTicks() : 0;
}

void GoldenFinger::Start() {
    // A trial that was running when the app last went resumes, never longer than a whole trial.
    LoadTimer(TrialSeconds());
}

void GoldenFinger::GiveGoldenFingerForFree() {
    if (GameObject* box = scene().FindByName(kBoxName); box && !box->destroyPending()) {
        if (Cell* cell = box->parent() ? box->parent()->GetComponent<Cell>() : nullptr) {
            cell->IsEmpty = true;
            if (Clicker::Instance) Clicker::Instance->StartTimer();
        }
        scene().Destroy(box);
    }
    Invoke("GiveGoldenFingerForFreeWithDelay", kStartPanelDelaySeconds,
           [this] { GiveGoldenFingerForFreeWithDelay(); });
}

void GoldenFinger::GiveGoldenFingerForFreeWithDelay() {
    Show(StartPanel, true);
    Trigger(StartPanelAnimator, "Open");
    PlayCue(Sounds::GotGift);
    Trigger(StartTitleAnimator, "Start");
    Trigger(IconStartAnimator, "Start");
}

void GoldenFinger::OnClick_TryForFree() {
    PlayCue(Sounds::ClosePanel);
    Show(StartPanel, false);
    // A second box during a trial leaves the trial as it is.
    if (!forFreeActivated) StartTrial(TrialSeconds());
}

void GoldenFinger::StartTrial(double seconds) {
    if (GoldenFingerOnClicker && !fingerRestKnown_) {
        fingerRestY_ = GoldenFingerOnClicker->rect.anchoredPosition.y;
        fingerRestKnown_ = true;
    }
    Show(GoldenFingerOnClicker, true);
    if (TimerText) TimerText->gameObject().SetActive(true);
    forFreeActivated = true;
    timer = seconds;
    tapTimer_ = 0;
    shownSeconds_ = -1;
    ShowTimer();
}

void GoldenFinger::Update() {
    if (!forFreeActivated) return;
    if (timer > 0) {
        double dt = time().deltaTime;
        timer -= dt;
        ShowTimer();
        tapTimer_ += dt;
        // A hair under the interval (the frames' rounding) is the interval.
        while (tapTimer_ + 1e-6 >= kTapEverySeconds) {
            tapTimer_ -= kTapEverySeconds;
            if (Clicker::Instance) Clicker::Instance->Tap();
            if (GoldenFingerOnClicker)
                if (auto* anim = GoldenFingerOnClicker->GetComponent<Animator>()) anim->SetTrigger("Tap");
        }
        // The finger dips with each tap and rises until the next, drawn here rather than tweened.
        if (GoldenFingerOnClicker)
            GoldenFingerOnClicker->rect.anchoredPosition.y =
                fingerRestY_ - kTapDip * static_cast<float>(1 - tapTimer_ / kTapEverySeconds);
        return;
    }
    EndGoldenFingerForFree();
}

void GoldenFinger::ShowTimer() {
    // Started seconds, so the clock reads 0:01 in the last second and never 0:00 while it runs; a
    // hair over a whole second (the frames' rounding) is still that second.
    int seconds = static_cast<int>(std::ceil(std::max(0.0, timer - 1e-6)));
    if (seconds == shownSeconds_ || !TimerText) return;
    shownSeconds_ = seconds;
    std::size_t n =
        Utilities::NiceReadableTime2Digit(std::chrono::seconds(seconds), timerText_, sizeof timerText_);
    TimerText->SetText(std::string_view(timerText_, n));
}

void GoldenFinger::EndGoldenFingerForFree() {
    Show(EndPanel, true);
    Trigger(EndPanelAnimator, "Open");
    Trigger(EndTitleAnimator, "Start");
    Trigger(IconEndAnimator, "Start");
    PlayCue(Sounds::OpenPanel);
    StopTrial();
}

void GoldenFinger::OnClick_EndGoldenFinger() {
    if (forFreeActivated) StopTrial();
}

void GoldenFinger::OnClick_CloseEndPanel() {
    PlayCue(Sounds::ClosePanel);
    Show(EndPanel, false);
}

void GoldenFinger::StopTrial() {
    Show(GoldenFingerOnClicker, false);
    if (TimerText) TimerText->gameObject().SetActive(false);
    forFreeActivated = false;
    timer = 0;
    pausedWhileActive_ = false;
    // An ended trial must not come back with the next trip to the background.
    ClearStoredEnd();
}

void GoldenFinger::ClearStoredEnd() {
    if (KeyValueStore* store = services().store; store && store->HasKey(kEndKey)) store->DeleteKey(kEndKey);
}

void GoldenFinger::SaveTimer() {
    KeyValueStore* store = services().store;
    const Clock* clock = services().clock;
    if (!store || !clock) return;
    // The nearest whole second: the frames' rounding leaves 119.99999 s of a clock that reads 2:00.
    auto whole = static_cast<std::int64_t>(std::llround(std::max(0.0, timer)));
    store->SetString(kEndKey, EncodeStoredDateTime(NowTicks() + whole * kTicksPerSecond, *clock));
}

void GoldenFinger::LoadTimer(double limitSeconds) {
    KeyValueStore* store = services().store;
    const Clock* clock = services().clock;
    if (!store || !clock || !store->HasKey(kEndKey)) return;
    std::string text = store->GetString(kEndKey);
    std::optional<std::int64_t> end = DecodeStoredDateTime(text, *clock);
    if (!end) {
        Log::Write("GoldenFinger: stored end '", text.substr(0, 40), "' cannot be read; no trial runs");
        ClearStoredEnd();
        return;
    }
    double left = SecondsFromTicks(*end - NowTicks());
    if (left <= 0) {
        // It ran out while the app was away.
        if (forFreeActivated) {
            EndGoldenFingerForFree();
        } else {
            ClearStoredEnd();
        }
        return;
    }
    if (left > limitSeconds)
        Log::Write("GoldenFinger: the stored end lies ", left, " s ahead, more than the ", limitSeconds,
                   " s the trial had (clock set back); ", limitSeconds, " s are left");
    double seconds = std::min(left, limitSeconds);
    if (forFreeActivated) {
        timer = seconds;
        ShowTimer();
    } else {
        StartTrial(seconds);
    }
}

void GoldenFinger::OnApplicationPause(bool paused) {
    if (paused) {
        pausedWhileActive_ = forFreeActivated;
        leftAtPause_ = timer;
        if (forFreeActivated) SaveTimer();
        return;
    }
    // Only a trial that ran when the app went comes back, with at most the time it had left.
    if (!pausedWhileActive_) return;
    pausedWhileActive_ = false;
    LoadTimer(leftAtPause_);
}

void GoldenFinger::OnApplicationQuit() {
    if (forFreeActivated) SaveTimer();
}

}  // namespace mf
