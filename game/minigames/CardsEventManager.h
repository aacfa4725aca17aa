#pragma once
#include "engine/GameObject.h"

namespace mf {

// The cards event.
// Only the calls that the board makes exist so far; the feature's issue fills the class.
class CardsEventManager : public Component {
  public:
    static inline CardsEventManager* Instance = nullptr;

    // Drops the first card box.
    void SpawnCardBox() {}
    // A second piece drops with this crate.
    bool CanDropDouble() const { return false; }
    // The next upgrade prestige costs no video (set by the event's prestige card).
    bool isPrestigeFree = false;
    const char* TypeName() const override { return "CardsEventManager"; }
};

}  // namespace mf
