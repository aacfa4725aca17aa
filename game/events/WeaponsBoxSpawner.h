#pragma once
#include "engine/GameObject.h"

namespace mf {

// Drops the weapon delivery boxes.
// Only the calls that the board makes exist so far; the feature's issue fills the class.
class WeaponsBoxSpawner : public Component {
  public:
    static inline WeaponsBoxSpawner* Instance = nullptr;

    // The first weapon box drop.
    void FirstDrop() {}
    // Starts the drop countdown (the event-box work fills it).
    void StartTimer() {}
    const char* TypeName() const override { return "WeaponsBoxSpawner"; }
};

}  // namespace mf
