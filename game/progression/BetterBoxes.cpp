#include "game/progression/BetterBoxes.h"

#include "engine/Scene.h"
#include "engine/Services.h"
#include "game/progression/BoxUpgradeLevel.h"

namespace mf {

void BetterBoxes::LoadLevel() {
    CurrentLevel = LoadUpgradeLevel(services().store, "UpgradeBetterBoxesLevel");
}

void BetterBoxes::Awake() {
    Instance = this;
    LoadLevel();
}

void BetterBoxes::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

}  // namespace mf
