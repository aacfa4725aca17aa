#include "game/progression/FasterBoxes.h"

#include "engine/Scene.h"
#include "engine/Services.h"
#include "game/board/Clicker.h"
#include "game/progression/BoxUpgradeLevel.h"

namespace mf {

void FasterBoxes::LoadLevel() {
    CurrentLevel = LoadUpgradeLevel(services().store, "UpgradeFasterBoxesLevel");
}

void FasterBoxes::Awake() {
    Instance = this;
    LoadLevel();
}

void FasterBoxes::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void FasterBoxes::Start() {
    if (Clicker::Instance) Clicker::Instance->DecreaseTimer(CurrentLevel);
}

}  // namespace mf
