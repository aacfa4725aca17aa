#pragma once
#include "engine/GameObject.h"

namespace mf {

// The interstitial pacing.
// Only the calls that the board makes exist so far; the feature's issue fills the class.
class InterstitialsManager : public Component {
  public:
    static inline InterstitialsManager* Instance = nullptr;

    // The discovery panel closed: a chance for an interstitial.
    void OnClick_NewMinionDiscovered() {}
    const char* TypeName() const override { return "InterstitialsManager"; }
};

}  // namespace mf
