#pragma once
#include "engine/UI.h"
#include "game/progression/UpgradeBase.h"

namespace mf {

// The faster-boxes upgrade: each level makes the drop timer's period 0.1 s shorter.
class FasterBoxes : public InstancedUpgrade<FasterBoxes> {
  public:
    // The level label of the main-screen shortcut ("LVL2"); optional.
    Label* simpleVersionLevelText = nullptr;

    std::string_view LevelKey() const override { return "UpgradeFasterBoxesLevel"; }
    // One level more, and the drop timer takes the new level. A reset leaves the timer's period
    // as it is (the prestige resets the timer itself).
    void OnUpgradeBought() override;
    Label* ShortcutLevelText() const override { return simpleVersionLevelText; }
    const char* TypeName() const override { return "FasterBoxes"; }

  protected:
    void ApplyLoadedLevel() override;
};

}  // namespace mf
