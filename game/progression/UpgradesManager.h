#pragma once
#include "game/board/SingletonBehaviour.h"

namespace mf {

// The upgrades bought with coins or gems.
// Only the calls that the board makes exist so far; the feature's issue fills the class.
class UpgradesManager : public SingletonBehaviour<UpgradesManager> {
  public:
    // Refreshes the marker that shows an upgrade is affordable.
    void ShowExclamationIfEnoughCoins() {}
    const char* TypeName() const override { return "UpgradesManager"; }
};

}  // namespace mf
