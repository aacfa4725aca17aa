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
    const char* TypeName() const override { return "MagnetMerge"; }
};

}  // namespace mf
