#pragma once
#include "engine/GameObject.h"

namespace mf {

class Animator;

namespace Features::ScreenTap {

// One tap flash: shown where a finger touched, it plays "Start", grows to full size and hides 0.15 s
// (real time) later.
class ScreenTapObject : public Component {
  public:
    static constexpr float kShowSeconds = 0.15f;
    // The flash grows from this scale to full size while it shows.
    static constexpr float kStartScale = 0.4f;

    Animator* animator = nullptr;

    // Shows the flash at a position of its parent.
    void Flash(Vec2 anchoredPosition);
    // Real seconds since it was shown (for the pool's choice when every flash is busy).
    float Age() const { return age_; }

    void Update() override;
    const char* TypeName() const override { return "Features.ScreenTap.ScreenTapObject"; }

  private:
    float age_ = 0;
};

}  // namespace Features::ScreenTap
}  // namespace mf
