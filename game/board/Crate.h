#pragma once
#include "engine/GameObject.h"

namespace mf {

// A closed box on a cell: a tap opens it into a piece of the drop tier of that moment.
class Crate : public Component {
  public:
    // Tier it opened into (set when it opens); a second box carries the drop tier from its drop.
    int MinionIndex = 0;
    // Bought in the shop (kept for the record; it changes nothing).
    bool fromShop = false;

    // The crate's tap: opens it.
    void OnClick_Unbox();
    // Opens the crate into a piece on its cell.
    void SpawnMinion();

    const char* TypeName() const override { return "Crate"; }
};

}  // namespace mf
