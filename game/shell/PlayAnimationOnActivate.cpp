/*
 * Restarts a countdown at every show and sets the animation trigger once Delay seconds have added
 * up; waiting_ keeps later frames from repeating it.
 */
#include "game/shell/PlayAnimationOnActivate.h"

#include "engine/Animator.h"
#include "engine/Time.h"

namespace mf {

void PlayAnimationOnActivate::OnEnable() {
    elapsed_ = 0;
    waiting_ = true;
}

void PlayAnimationOnActivate::Update() {
    if (!waiting_) return;
    elapsed_ += time().deltaTime;
    if (elapsed_ < Delay) return;
    waiting_ = false;
    if (auto* anim = gameObject().GetComponent<Animator>()) anim->SetTrigger(AnimationTriggerName);
}

}  // namespace mf
