#pragma once
#include "engine/GameObject.h"

namespace mf {

// The better-boxes upgrade: its level is the tier that drops and crates give.
// TODO: prices, purchase and reset come with the upgrades issue, which puts it in the upgrade list.
class BetterBoxes : public Component {
  public:
    static inline BetterBoxes* Instance = nullptr;

    // Levels bought, stored under "UpgradeBetterBoxesLevel".
    int CurrentLevel = 0;

    // Reads the level from the store (0 when absent).
    void LoadLevel();
    // The drop tier: the level.
    int GetMinionIndex() const { return CurrentLevel; }

    void Awake() override;
    void OnDestroy() override;
    const char* TypeName() const override { return "BetterBoxes"; }
};

}  // namespace mf
