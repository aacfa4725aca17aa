#pragma once
#include "engine/GameObject.h"

namespace mf {

// The weapon album.
// Only the calls that the board makes exist so far; the feature's issue fills the class.
class MinionsCollection : public Component {
  public:
    static inline MinionsCollection* Instance = nullptr;

    // A new tier was discovered.
    void OnMinionDiscovered() {}
    const char* TypeName() const override { return "MinionsCollection"; }
};

}  // namespace mf
