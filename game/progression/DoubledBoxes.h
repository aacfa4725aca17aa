#pragma once
#include "game/progression/UpgradeBase.h"

namespace mf {

// The doubled-boxes upgrade: the chance that a dropped crate brings a second one.
class DoubledBoxes : public UpgradeBase {
  public:
    static inline DoubledBoxes* Instance = nullptr;

    std::string_view LevelKey() const override { return "UpgradeDoubledBoxesLevel"; }
    // Chance test with p = 5 + 0.5 per level.
    bool CanSpawnDoubleBox();

    void Awake() override;
    void OnDestroy() override;
    const char* TypeName() const override { return "DoubledBoxes"; }
};

}  // namespace mf
