#pragma once
#include "engine/GameObject.h"

namespace mf {

// Swings its object's rotation (degrees, about the screen axis) between `startPos` and `endPos` at
// `speed` degrees per second of game time, turning back at either end. A frame that would carry the
// angle past an end turns back there and goes the excess the other way, so the angle never leaves
// the range, however long the frame.
class Rotator : public Component {
  public:
    float startPos = 60;
    float endPos = 120;
    // Degrees per second; 0 holds the angle.
    float speed = 0;

    // The angle now, in degrees.
    double Angle() const { return angle_; }
    // Puts the angle (kept in range) and the direction of the swing (towards endPos when true).
    void SetAngle(double degrees, bool towardsEnd = true);
    // Moves the angle on by `seconds` at the current speed.
    void Advance(double seconds);

    void Awake() override;
    void Update() override;
    const char* TypeName() const override { return "Rotator"; }

  private:
    double angle_ = 60;
    bool towardsEnd_ = true;
};

}  // namespace mf
