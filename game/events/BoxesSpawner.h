#pragma once
#include "engine/GameObject.h"

namespace mf {

// Drops the event boxes.
// Only the calls that the board makes exist so far; the feature's issue fills the class.
class BoxesSpawner : public Component {
  public:
    static inline BoxesSpawner* Instance = nullptr;

    // Starts the drop countdown.
    void StartTimer() {}
    // An upgrade prestige: no box may drop until the countdown restarts (the event-box work fills it).
    void OnUpgradesPrestige() {}
    const char* TypeName() const override { return "BoxesSpawner"; }
};

}  // namespace mf
