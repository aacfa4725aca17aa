#include "game/boosts/ScreenTapObject.h"

#include "engine/Animator.h"
#include "engine/Time.h"

namespace mf::Features::ScreenTap {

void ScreenTapObject::Flash(Vec2 anchoredPosition) {
    age_ = 0;
    gameObject().rect.anchoredPosition = anchoredPosition;
    gameObject().SetActive(true);
    gameObject().SetAsLastSibling();
    if (animator) animator->SetTrigger("Start");
}

void ScreenTapObject::Update() {
    age_ += time().unscaledDeltaTime;
    if (age_ >= kShowSeconds) gameObject().SetActive(false);
}

}  // namespace mf::Features::ScreenTap
