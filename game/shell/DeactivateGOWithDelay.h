#pragma once
#include <vector>

#include "engine/Ref.h"
#include "game/board/SingletonBehaviour.h"

namespace mf {

// Shows panels after a delay (playing their "Open" when they have an animator) and hides them half
// a second after they are asked to go, for the panels that animate in and out. A show and a hide of
// the same panel cancel each other's pending step: a panel shown again within its close delay
// stays up, and one hidden before its delayed show never pops up.
class DeactivateGOWithDelay : public SingletonBehaviour<DeactivateGOWithDelay> {
  public:
    static constexpr float kHideDelaySeconds = 0.5f;

    // Shows `object` after `delay` seconds of game time and plays its "Open".
    void OnClick_Activate(GameObject* object, float delay);
    // Hides at once every other panel still waiting to be hidden, then hides `object` after half a
    // second.
    void OnClick_Deactivate(GameObject* object);
    // Whether a show or a hide of `object` is pending.
    bool ShowPending(const GameObject* object) const;
    bool HidePending(const GameObject* object) const;

    void Update() override;
    const char* TypeName() const override { return "DeactivateGOWithDelay"; }

  private:
    struct Pending {
        Ref<GameObject> object;
        double at = 0;
        bool show = false;
    };
    void Cancel(const GameObject* object);
    std::vector<Pending> pending_;
    double now_ = 0;
};

}  // namespace mf
