#include "game/boosts/ScreenTapObject.h"

#include "engine/Animator.h"
#include "engine/Time.h"

namespace mf::Features::ScreenTap {

void ScreenTapObject::Flash(Vec2 anchoredPosition) {
    age_ = 0;
    gameObject().rect.anchoredPosition = anchoredPosition;
    gameObject().rect.scale = {kStartScale, kStartScale};
    gameObject().SetActive(true);
    gameObject().SetAsLastSibling();
    if (animator) animator->SetTrigger("Start");
}

void ScreenTapObject::Update() {
    age_ += time().unscaledDeltaTime;
    // The flash grows out of the touch; it draws itself, so a tap costs no tween.
    float t = age_ < kShowSeconds ? age_ / kShowSeconds : 1.0f;
    float scale = kStartScale + (1 - kStartScale) * t;
    gameObject().rect.scale = {scale, scale};
    if (age_ >= kShowSeconds) gameObject().SetActive(false);
}

}  // namespace mf::Features::ScreenTap
