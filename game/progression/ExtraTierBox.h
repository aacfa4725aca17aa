#pragma once
#include "game/progression/UpgradeBase.h"

namespace mf {

// The extra-tier upgrade: the chance that a crate opens one tier higher.
class ExtraTierBox : public InstancedUpgrade<ExtraTierBox> {
  public:
    std::string_view LevelKey() const override { return "UpgradeExtraTierBoxLevel"; }
    // Chance test with p = 5 + 1 per level.
    bool CanSpawnExtraTierBox();

    const char* TypeName() const override { return "ExtraTierBox"; }
};

}  // namespace mf
