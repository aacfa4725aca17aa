#pragma once
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"

namespace mf::Features::FlyingItem {

class Timer;

// The flight of the item, on the item: leg by leg along the waypoints, each leg a curve that
// swings 600 units sideways (left on even legs, right on odd ones), at `speed` legs per second of
// real time. After the last waypoint the item hides and the countdown starts again.
class Move : public Component {
  public:
    // Sideways swing of a leg's curve, in canvas units.
    static constexpr float kSwing = 600;
    // A leg ends once the item is this close to its end.
    static constexpr float kReach = 0.2f;

    // Legs per second of real time (remote "flying_item_speed").
    float speed = 0.42f;
    // The path, in the item's parent's units (scene-set, at least two).
    std::vector<Vec2> waypoints;
    // The countdown restarted after the flight.
    Features::FlyingItem::Timer* timer = nullptr;
    // The leg being flown runs from this waypoint to the next.
    int currentWaypoint = 0;
    // Progress along the leg, 0 to 1.
    float count = 0;
    Vec2 startPoint{}, middlePoint{}, endPoint{};

    // Legs per second; anything but a positive number is refused with a log line.
    void SetSpeed(float s);

    // Showing the item starts the flight: first waypoint, "Start" animation.
    void OnEnable() override;
    void Update() override;
    const char* TypeName() const override { return "Features.FlyingItem.Move"; }

  private:
    void BeginLeg();
    // The flight is over: the item hides and the countdown restarts.
    void Finish();
};

}  // namespace mf::Features::FlyingItem
