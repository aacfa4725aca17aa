#pragma once
#include "engine/GameObject.h"

namespace mf {

// The faster-boxes upgrade: each level shortens the drop timer's period.
// TODO: prices, purchase and reset come with the upgrades issue, which puts it in the upgrade list.
class FasterBoxes : public Component {
  public:
    static inline FasterBoxes* Instance = nullptr;

    // Levels bought, stored under "UpgradeFasterBoxesLevel".
    int CurrentLevel = 0;

    // Reads the level from the store (0 when absent).
    void LoadLevel();
    // Hands the level to the drop timer.
    void Start() override;

    void Awake() override;
    void OnDestroy() override;
    const char* TypeName() const override { return "FasterBoxes"; }
};

}  // namespace mf
