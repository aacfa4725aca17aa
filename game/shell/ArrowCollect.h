#pragma once
#include "engine/GameObject.h"

namespace mf {

class Arrow;
class Label;
class Rotator;

// The swinging multiplier arrow of the reward panels (the level-up, the welcome-back and the knife
// loss videos): while started the needle swings over the dial's "2X", "3X" and "4X" zones and the
// label shows "X" and the multiplier it points at. A panel takes `multiplier` when the player taps
// its video button and stops the arrow there, so what the needle shows is what the video pays.
class ArrowCollect : public Component {
  public:
    // Degrees per second of the swing once started.
    static constexpr float kSwingSpeed = 75;

    // The zone the needle points at (or last pointed at).
    int multiplier = 3;
    Rotator* rotator = nullptr;
    Arrow* arrow = nullptr;
    // "X" and the multiplier; may be null.
    Label* label = nullptr;
    // A second text that follows the multiplier as "x" and the number (a video button's); may be
    // null.
    Label* echo = nullptr;

    // Starts the swing.
    void StartRotate();
    // Stops the swing where it is, keeping the last multiplier.
    void Stop();
    // Whether the needle is swinging.
    bool Rotating() const;
    // Sets the multiplier and the label (the label only when it changes).
    void SetMultiplier(int value);
    // The angle of the needle in degrees (0 without one).
    double Angle() const;

    void Awake() override;
    const char* TypeName() const override { return "ArrowCollect"; }
};

}  // namespace mf
