#pragma once
#include <vector>

#include "engine/GameObject.h"

namespace mf {

class ClickOnHold;

// Ends every hold when the finger lifts anywhere, so a hold whose finger slid off its button stops
// (and makes its last purchase attempt).
class ClickOnHoldHelper : public Component {
  public:
    // Every hold-to-buy button of the scene.
    std::vector<ClickOnHold*> clickOnHoldObjectsList;
    // A buy button was pressed since the last release.
    bool upgradeButtonWasPressed = false;

    void OnHoldDownUpgradeButton() { upgradeButtonWasPressed = true; }
    // When the last finger lifted this frame after a buy button was pressed: every hold ends.
    void Update() override;
    const char* TypeName() const override { return "ClickOnHoldHelper"; }

  private:
    bool touchedLastFrame_ = false;
};

}  // namespace mf
