#pragma once
#include "engine/GameObject.h"

namespace mf {

// The box that asks for a rating.
// Only the calls that the board makes exist so far; the feature's issue fills the class.
class RateMeBoxSpawner : public Component {
  public:
    static inline RateMeBoxSpawner* Instance = nullptr;

    // Lets the rating box drop a little later, for the tier reached.
    void AllowToSpawnWithDelay(int /*lastUnlockedMinion*/) {}
    const char* TypeName() const override { return "RateMeBoxSpawner"; }
};

}  // namespace mf
