#pragma once
#include "game/progression/UpgradeBase.h"

namespace mf {

// The extra-tier upgrade: the chance that a crate opens one tier higher.
class ExtraTierBox : public UpgradeBase {
  public:
    static inline ExtraTierBox* Instance = nullptr;

    std::string_view LevelKey() const override { return "UpgradeExtraTierBoxLevel"; }
    // Chance test with p = 5 + 1 per level.
    bool CanSpawnExtraTierBox();

    void Awake() override;
    void OnDestroy() override;
    const char* TypeName() const override { return "ExtraTierBox"; }
};

}  // namespace mf
