#pragma once
#include "engine/GameObject.h"

namespace mf {

// The doubled-boxes upgrade: the chance that a dropped crate brings a second one.
// TODO: prices, purchase and reset come with the upgrades issue, which puts it in the upgrade list.
class DoubledBoxes : public Component {
  public:
    static inline DoubledBoxes* Instance = nullptr;

    // Levels bought, stored under "UpgradeDoubledBoxesLevel".
    int CurrentLevel = 0;

    // Reads the level from the store (0 when absent).
    void LoadLevel();
    // Chance test with p = 5 + 0.5 per level.
    bool CanSpawnDoubleBox();

    void Awake() override;
    void OnDestroy() override;
    const char* TypeName() const override { return "DoubledBoxes"; }
};

}  // namespace mf
