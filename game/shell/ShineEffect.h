#pragma once
#include "engine/GameObject.h"

namespace mf {

// A light band that sweeps across a button every few seconds, with an optional heartbeat (the
// button swells to 1.3 and back twice before each sweep). It runs on game time from the frame hook,
// so nothing is allocated while it plays, and it stops when its object is hidden. Stopping, at any
// moment of a beat or a sweep, puts the button's scale and the band's position back as they were,
// so a stopped shine never leaves the button enlarged (nor its hit area).
class ShineEffect : public Component {
  public:
    // The band that sweeps (this object when null); the heartbeat scales its parent's parent, the
    // button, when `button` is null.
    GameObject* shine = nullptr;
    GameObject* button = nullptr;
    // Seconds of one sweep, and of the wait after it.
    float duration = 1;
    float periodicity = 2;
    // Starts by itself whenever it is shown.
    bool startWhenShown = true;
    bool isHeartBeatAnimation = false;

    static constexpr float kBeatScale = 1.3f;
    static constexpr float kHalfBeatSeconds = 0.25f;
    static constexpr int kBeats = 2;

    void startShine();
    void stopShine();
    bool Playing() const { return playing_; }
    // Seconds into the current round (beats, sweep, wait).
    double Phase() const { return phase_; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    const char* TypeName() const override { return "ShineEffect"; }

  private:
    GameObject* Band() { return shine ? shine : &gameObject(); }
    GameObject* Button();
    // Puts the band and the button as the round's time `t` shows them.
    void Pose(double t);
    void Restore();

    bool playing_ = false;
    double phase_ = 0;
    float bandX_ = 0;
    Vec2 buttonScale_{1, 1};
};

}  // namespace mf
