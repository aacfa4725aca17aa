#pragma once
#include "engine/GameObject.h"

namespace mf {

// The weapon delivery box effect.
// Only the calls that the board makes exist so far; the feature's issue fills the class.
class WeaponBoxManager : public Component {
  public:
    static inline WeaponBoxManager* Instance = nullptr;

    // A second piece of a double drop counts as delivered.
    void IncreaseSpawnedWeaponCounterFromDoubleBox() {}
    // Starts a weapons delivery (also bought with tickets).
    void ShowEffect() {}
    // A prestige: the delivery counts as done (the event-box work fills it).
    void StopSpawning() {}
    const char* TypeName() const override { return "WeaponBoxManager"; }
};

}  // namespace mf
