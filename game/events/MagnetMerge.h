#pragma once
#include "engine/GameObject.h"

namespace mf {

// The magnet merge that merges pieces by itself.
// Only the calls that the board makes exist so far; the feature's issue fills the class.
class MagnetMerge : public Component {
  public:
    static inline MagnetMerge* Instance = nullptr;

    // The magnet is running.
    bool isActivated = false;
    // A prestige: a running magnet restarts its merge attempts after 3 s (the tickets work fills it).
    void SetMagnetToPauseAfterPrestige() {}
    const char* TypeName() const override { return "MagnetMerge"; }
};

}  // namespace mf
