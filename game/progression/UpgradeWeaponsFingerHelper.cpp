#include "game/progression/UpgradeWeaponsFingerHelper.h"

#include "engine/Scene.h"
#include "game/config/SimpleVersion.h"

namespace mf {

bool UpgradeWeaponsFingerHelper::Active() const {
    return featureEnabled && SimpleVersion::IsEnabled();
}

void UpgradeWeaponsFingerHelper::OnUpgradeAvailable() {
    // Runs on every coin change while affordable: only the first one schedules the hint.
    if (!Active() || canShowFinger) return;
    canShowFinger = true;
    Invoke("ShowFinger", kDelay, [this] { ShowFinger(); });
}

void UpgradeWeaponsFingerHelper::OnUpgrade() {
    if (!Active()) return;
    canShowFinger = false;
    CancelInvoke("ShowFinger");
    if (finger) finger->SetActive(false);
}

void UpgradeWeaponsFingerHelper::ShowFinger() {
    if (canShowFinger && finger) finger->SetActive(true);
}

}  // namespace mf
