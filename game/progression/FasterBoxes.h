#pragma once
#include "engine/UI.h"
#include "game/progression/UpgradeBase.h"

namespace mf {

// The faster-boxes upgrade: each level makes the drop timer's period 0.1 s shorter.
class FasterBoxes : public UpgradeBase {
  public:
    static inline FasterBoxes* Instance = nullptr;

    // The level label of the main-screen shortcut ("LVL2"); optional.
    Label* simpleVersionLevelText = nullptr;

    std::string_view LevelKey() const override { return "UpgradeFasterBoxesLevel"; }
    // One level more, and the drop timer takes the new level.
    void OnUpgradeBought() override;
    // Level 0 and the row's price again; the drop timer keeps its period (the prestige resets it).
    void ResetUpgrade() override;
    // Shows the level on the shortcut's label.
    void UpdateLevelText();

    void Awake() override;
    void OnDestroy() override;
    const char* TypeName() const override { return "FasterBoxes"; }

  protected:
    void ApplyLoadedLevel() override;
};

}  // namespace mf
