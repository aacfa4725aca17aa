#pragma once
#include "engine/GameObject.h"

namespace mf {

// Drops the disco bomb boxes.
// Only the calls that the board makes exist so far; the feature's issue fills the class.
class DiscoBombSpawner : public Component {
  public:
    static inline DiscoBombSpawner* Instance = nullptr;

    // Starts the drop countdown.
    void StartTimer() {}
    const char* TypeName() const override { return "DiscoBombSpawner"; }
};

}  // namespace mf
