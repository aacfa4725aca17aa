#pragma once
#include "engine/GameObject.h"

namespace mf {

// Drops the throwing-knives fight boxes.
// Only the calls that the board makes exist so far; the feature's issue fills the class.
class ThrowingKnifesBoxSpawner : public Component {
  public:
    static inline ThrowingKnifesBoxSpawner* Instance = nullptr;

    // A new tier was discovered.
    void OnNewMinionDiscovered() {}
    const char* TypeName() const override { return "ThrowingKnifesBoxSpawner"; }
};

}  // namespace mf
