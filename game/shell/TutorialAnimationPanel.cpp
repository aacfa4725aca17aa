/*
 * Plays the merge film as a timed coroutine and closes the panel on Next. Play resets the parts
 * and starts the timeline, which shows, moves and hides the pieces and finally reveals the text
 * and the button. A press on Next starts the closing animation, and a delayed callback hides the
 * panel and tells TutorialManager that the film was watched. Stop ends both the timeline and a
 * pending close.
 */
#include "game/shell/TutorialAnimationPanel.h"

#include "engine/Animator.h"
#include "engine/Scene.h"
#include "engine/Tween.h"
#include "engine/UI.h"
#include "game/board/SoundManager.h"
#include "game/shell/TutorialManager.h"

namespace mf {
namespace {

void PlayCue(Sounds cue) {
    if (SoundManager::Instance) SoundManager::Instance->PlaySound(cue);
}

void Show(GameObject* o, bool shown) {
    if (o) o->SetActive(shown);
}

// A flash bursts out and fades.
void Flash(GameObject* o) {
    if (!o) return;
    o->SetActive(true);
    if (auto* image = o->GetComponent<Image>()) image->color.a = 1;
    o->rect.scale = {0.4f, 0.4f};
    Tweens& tweens = o->scene().tweens();
    // Tweens left from an earlier flash would pull against the new ones, so they go first.
    tweens.Kill(o);
    tweens.Scale(o, {1.2f, 1.2f}, TutorialAnimationPanel::kFlashSeconds).SetEase(Ease::OutQuad);
    // The fade waits 0.3 seconds and lasts 0.6, so it ends at 0.9, while the growth ends at 0.6.
    tweens.Fade(o, 0, TutorialAnimationPanel::kFlashSeconds)
        .SetDelay(TutorialAnimationPanel::kFlashSeconds / 2);
}

void Trigger(GameObject* o, std::string_view trigger) {
    if (!o) return;
    if (auto* anim = o->GetComponent<Animator>()) anim->SetTrigger(trigger);
}

}  // namespace

// Besides hiding the parts, this makes the button pressable again, since OnClick_Next switches it
// off and the next showing needs it.
void TutorialAnimationPanel::HideParts() {
    for (GameObject* m : Minions) Show(m, false);
    Show(Fusion1, false);
    Show(Fusion2, false);
    Show(TextGO, false);
    if (NextButton) {
        NextButton->gameObject().SetActive(false);
        NextButton->interactable = true;
    }
}

void TutorialAnimationPanel::Play() {
    // Two timelines at once would both drive the same pieces.
    if (running_) StopCoroutine(timeline_);
    closing_ = false;
    HideParts();
    Show(AnimationPanel, false);
    running_ = true;
    timeline_ = StartCoroutine(Timeline());
}

void TutorialAnimationPanel::Stop() {
    if (running_) StopCoroutine(timeline_);
    running_ = false;
    // Without this, a close already under way would still report the film as watched after the
    // stop.
    CancelInvoke("ClosePanel");
    closing_ = false;
    HideParts();
    Show(AnimationPanel, false);
}

bool TutorialAnimationPanel::NextShown() const {
    return IsShown() && !closing_ && NextButton && NextButton->IsClickable();
}

// The waits add up to 6 seconds, the value of kTimelineSeconds, so a changed wait needs the
// constant changed with it.
Routine TutorialAnimationPanel::Timeline() {
    co_await WaitForSeconds{1};
    Show(AnimationPanel, true);
    Trigger(AnimationPanel, "Open");
    PlayCue(Sounds::OpenPanel);
    co_await WaitForSeconds{0.5f};
    Show(Minions[0], true);
    PlayCue(Sounds::PutMinionIntoCell);
    co_await WaitForSeconds{0.5f};
    Show(Minions[1], true);
    PlayCue(Sounds::PutMinionIntoCell);
    co_await WaitForSeconds{0.5f};
    // The pieces slide for half a second, with the swipe sound in the middle, and are hidden just
    // as the flash covers them.
    Trigger(Minions[0], "MoveRight");
    Trigger(Minions[1], "MoveLeft");
    co_await WaitForSeconds{0.25f};
    PlayCue(Sounds::Swipe);
    co_await WaitForSeconds{0.25f};
    Show(Minions[0], false);
    Show(Minions[1], false);
    Flash(Fusion1);
    co_await WaitForSeconds{0.25f};
    Show(Minions[2], true);
    PlayCue(Sounds::GotNewMinion);
    co_await WaitForSeconds{1};
    // The result of the first merge is reused as the left piece of the second.
    Trigger(Minions[2], "MoveLeftBottom");
    co_await WaitForSeconds{0.5f};
    Show(Minions[3], true);
    PlayCue(Sounds::PutMinionIntoCell);
    co_await WaitForSeconds{0.5f};
    Trigger(Minions[2], "MoveRight");
    Trigger(Minions[3], "MoveLeft");
    co_await WaitForSeconds{0.25f};
    PlayCue(Sounds::Swipe);
    co_await WaitForSeconds{0.25f};
    Show(Minions[2], false);
    Show(Minions[3], false);
    Flash(Fusion2);
    co_await WaitForSeconds{0.25f};
    Show(Minions[4], true);
    Show(TextGO, true);
    if (NextButton) NextButton->gameObject().SetActive(true);
    PlayCue(Sounds::GotNewMinion);
    // Cleared at the natural end, so that Play and Stop do not try to stop a finished coroutine.
    running_ = false;
}

void TutorialAnimationPanel::OnClick_Next() {
    // Once: a second press during the close does nothing.
    if (!NextShown()) return;
    // NextShown is false from here on, which turns away a second press.
    closing_ = true;
    NextButton->interactable = false;
    PlayCue(Sounds::ClosePanel);
    Trigger(AnimationPanel, "Close");
    Invoke("ClosePanel", kCloseSeconds, [this] {
        // The panel is reset before the manager is told, because AnimationWasWatched can call back
        // into Stop through FinishNow.
        closing_ = false;
        Show(AnimationPanel, false);
        HideParts();
        if (TutorialManager::Instance) TutorialManager::Instance->AnimationWasWatched();
    });
}

}  // namespace mf
