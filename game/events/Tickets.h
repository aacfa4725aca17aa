#pragma once
#include "engine/GameObject.h"

namespace mf {

// The ticket currency.
// Only the calls that the board makes exist so far; the feature's issue fills the class.
class Tickets : public Component {
  public:
    static inline Tickets* Instance = nullptr;

    // A new tier was discovered.
    void OnMinionDiscovered() {}
    const char* TypeName() const override { return "Tickets"; }
};

}  // namespace mf
