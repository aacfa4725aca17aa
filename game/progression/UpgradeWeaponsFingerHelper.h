#pragma once
#include "engine/GameObject.h"

namespace mf {

// The pointing hand on the weapon-tier shortcut: shown 30 s after the upgrade became affordable,
// hidden when a level of it is bought. Only in the simple version.
class UpgradeWeaponsFingerHelper : public Component {
  public:
    // Seconds between the upgrade becoming affordable and the hint.
    static constexpr float kDelay = 30.0f;

    GameObject* finger = nullptr;
    bool featureEnabled = false;
    // A hint is due (from the first affordable moment until a purchase).
    bool canShowFinger = false;

    // The weapon-tier upgrade is affordable: the hint is due in 30 s unless one is already due.
    void OnUpgradeAvailable();
    // A weapon-tier level was bought: no hint.
    void OnUpgrade();
    // Shows the finger if the hint is still due.
    void ShowFinger();

    const char* TypeName() const override { return "UpgradeWeaponsFingerHelper"; }
    bool UsesFrameHooks() const override { return false; }

  private:
    bool Active() const;
};

}  // namespace mf
