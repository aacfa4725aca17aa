#pragma once
#include "engine/UI.h"

namespace mf {

// The label of the coin offline-production row: "Currently 12%".
class OfflineProductionCurrentPercents : public Component {
  public:
    Label* percentsText = nullptr;

    // Shows the percentage of a level: level + 10.
    void OnLevelUp(int level);
    // When the label shows, it reads the level of the upgrade at list position 5.
    void OnEnable() override;
    const char* TypeName() const override { return "OfflineProductionCurrentPercents"; }
    bool UsesFrameHooks() const override { return false; }
};

}  // namespace mf
