#pragma once
#include "engine/GameObject.h"

namespace mf::Prestige {

// The gold prestige.
// Only the calls that the board makes exist so far; the feature's issue fills the class.
class GoldPrestige : public Component {
  public:
    static inline GoldPrestige* Instance = nullptr;

    // A new tier was discovered.
    void OnMinionDiscovered() {}
    const char* TypeName() const override { return "GoldPrestige"; }
};

}  // namespace mf::Prestige
