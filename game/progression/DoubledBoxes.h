#pragma once
#include "game/progression/UpgradeBase.h"

namespace mf {

// The doubled-boxes upgrade: the chance that a dropped crate brings a second one.
class DoubledBoxes : public InstancedUpgrade<DoubledBoxes> {
  public:
    std::string_view LevelKey() const override { return "UpgradeDoubledBoxesLevel"; }
    // Chance test with p = 5 + 0.5 per level.
    bool CanSpawnDoubleBox();

    const char* TypeName() const override { return "DoubledBoxes"; }
};

}  // namespace mf
