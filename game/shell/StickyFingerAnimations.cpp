/*
 * Plays the sticky-finger demonstration as one endless coroutine, started each time the object is
 * enabled. After a first delay, each round starts the finger, counts down while the bar fills and
 * the box reacts, then clears the labels, plays the drop sound and pauses. Missing scene parts are
 * skipped, so the timing stays the same without them.
 */
#include "game/shell/StickyFingerAnimations.h"

#include <algorithm>
#include <charconv>

#include "engine/Animator.h"
#include "engine/UI.h"
#include "game/board/SoundManager.h"

namespace mf {
namespace {

void PlayCue(Sounds cue) {
    if (SoundManager::Instance) SoundManager::Instance->PlaySound(cue);
}

void Trigger(Animator* anim, std::string_view trigger) {
    if (anim) anim->SetTrigger(trigger);
}

}  // namespace

void StickyFingerAnimations::OnEnable() {
    // The routine stops with the object and starts over when it shows again.
    StartCoroutine(Play());
}

// to_chars writes no terminating zero, so the view's length comes from the returned end pointer.
// The eight-byte buffer holds the values 10 to 0 that Play passes.
void StickyFingerAnimations::ShowCount(int count) {
    if (!TimerText) return;
    auto r = std::to_chars(countText_, countText_ + sizeof countText_, count);
    TimerText->SetText(std::string_view(countText_, static_cast<std::size_t>(r.ptr - countText_)));
}

Routine StickyFingerAnimations::Play() {
    co_await WaitForSeconds{kFirstDelaySeconds};
    while (gameObject().activeInHierarchy()) {
        Trigger(fingerAnimator, "Start");
        if (TapGO) TapGO->SetActive(true);
        if (ClickerImg) ClickerImg->fillAmount = 0;
        // Counting 10 down to 0 makes eleven passes, 1.65 seconds in all. The bar is full at about
        // the tenth, and the clamp holds it at 1 on the last.
        for (int count = 10; count >= 0; --count) {
            co_await WaitForSeconds{kTapSeconds};
            ShowCount(count);
            if (ClickerImg) ClickerImg->fillAmount = std::min(1.0f, ClickerImg->fillAmount + 0.1f);
            Trigger(boxAnimator, "Start");
            PlayCue(Sounds::Clicker);
        }
        Trigger(boxAnimator, "Stop");
        if (ClickerImg) ClickerImg->fillAmount = 0;
        PlayCue(Sounds::DropBox);
        if (TapGO) TapGO->SetActive(false);
        if (TimerText) TimerText->SetText("");
        co_await WaitForSeconds{kPauseSeconds};
    }
}

}  // namespace mf
