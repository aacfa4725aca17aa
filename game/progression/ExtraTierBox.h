#pragma once
#include "engine/GameObject.h"

namespace mf {

// The extra-tier upgrade: the chance that a crate opens one tier higher.
// TODO: prices, purchase and reset come with the upgrades issue, which puts it in the upgrade list.
class ExtraTierBox : public Component {
  public:
    static inline ExtraTierBox* Instance = nullptr;

    // Levels bought, stored under "UpgradeExtraTierBoxLevel".
    int CurrentLevel = 0;

    // Reads the level from the store (0 when absent).
    void LoadLevel();
    // Chance test with p = 5 + 1 per level.
    bool CanSpawnExtraTierBox();

    void Awake() override;
    void OnDestroy() override;
    const char* TypeName() const override { return "ExtraTierBox"; }
};

}  // namespace mf
