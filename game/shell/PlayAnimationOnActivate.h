#pragma once
#include <string>

#include "engine/GameObject.h"

namespace mf {

// Plays a named animation of its object a moment after the object is shown (again at every show).
// The second variant of the design (one second, always "Start") is this class with Delay 1.
class PlayAnimationOnActivate : public Component {
  public:
    float Delay = 0.5f;
    std::string AnimationTriggerName = "Start";

    // Whether the animation is still to play for this show.
    bool Waiting() const { return waiting_; }

    void OnEnable() override;
    void Update() override;
    const char* TypeName() const override { return "PlayAnimationOnActivate"; }

  private:
    double elapsed_ = 0;
    bool waiting_ = false;
};

}  // namespace mf
