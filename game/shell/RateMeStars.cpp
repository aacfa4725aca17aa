/*
 * Plays the opening sound on alternate shows and starts the stars one after another, restarting
 * the sequence at every show.
 */
#include "game/shell/RateMeStars.h"

#include "engine/Animator.h"
#include "engine/Time.h"
#include "game/board/SoundManager.h"

namespace mf {

void RateMeStars::OnEnable() {
    if (_playSoundCounter++ % 2 == 0 && SoundManager::Instance)
        SoundManager::Instance->PlaySound(Sounds::OpenRateMe);
    elapsed_ = 0;
    started_ = 0;
}

void RateMeStars::Update() {
    if (started_ >= stars.size()) return;
    elapsed_ += time().deltaTime;
    // Stars are due at 0, 0.35, 0.7, 1.05 and 1.4 s; the loop catches up when one long frame
    // passes several.
    while (started_ < stars.size() && elapsed_ >= kStarStepSeconds * static_cast<double>(started_)) {
        if (Animator* star = stars[started_]) star->SetTrigger("Start");
        ++started_;
    }
}

}  // namespace mf
