#pragma once
#include "engine/GameObject.h"

namespace mf {

// A closed box on a cell: a tap opens it into a piece. A crate bought in the shop (or won for the
// shop's video) opens into the tier it was bought for; any other crate opens into the drop tier of
// the moment it is opened.
class Crate : public Component {
  public:
    // The tier it opens into: a bought crate's from its drop on, any other's set when it opens.
    int MinionIndex = 0;
    // Bought in the shop or won for the shop's video: it opens into MinionIndex.
    bool fromShop = false;

    // The tier a tap would open it into now (before the extra-tier chance of a crate that is not
    // bought), for whoever needs to know what the closed crate holds.
    int TierToOpenInto() const;

    // The crate's tap: opens it.
    void OnClick_Unbox();
    // Opens the crate into a piece on its cell.
    void SpawnMinion();

    const char* TypeName() const override { return "Crate"; }
};

}  // namespace mf
