#pragma once
#include "engine/GameObject.h"

namespace mf {

class Animator;
class Image;
class Label;

// The demonstration of the golden finger, played for as long as it is shown: a finger taps a box
// ten times, counting down from 10 while the box's bar fills, then the box drops a piece, and after
// a short pause it all starts again.
class StickyFingerAnimations : public Component {
  public:
    // Seconds between two taps, before the first round and between rounds.
    static constexpr float kTapSeconds = 0.15f;
    static constexpr float kFirstDelaySeconds = 1;
    static constexpr float kPauseSeconds = 0.4f;

    Animator* fingerAnimator = nullptr;
    // The countdown and the "TAP!" label.
    Label* TimerText = nullptr;
    GameObject* TapGO = nullptr;
    Animator* boxAnimator = nullptr;
    // The box's bar.
    Image* ClickerImg = nullptr;

    void OnEnable() override;
    const char* TypeName() const override { return "StickyFingerAnimations"; }

  private:
    Routine Play();
    void ShowCount(int count);
    char countText_[8] = {};
};

}  // namespace mf
