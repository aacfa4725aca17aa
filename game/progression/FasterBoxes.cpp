#include "game/progression/FasterBoxes.h"

#include "engine/Scene.h"
#include "game/board/Clicker.h"
#include "game/progression/UpgradeUIItem.h"

namespace mf {

void FasterBoxes::Awake() {
    Instance = this;
    UpgradeBase::Awake();
}

void FasterBoxes::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void FasterBoxes::ApplyLoadedLevel() {
    if (Clicker::Instance) Clicker::Instance->DecreaseTimer(CurrentLevel);
    UpdateLevelText();
}

void FasterBoxes::OnUpgradeBought() {
    UpgradeBase::OnUpgradeBought();
    if (Clicker::Instance) Clicker::Instance->DecreaseTimer(CurrentLevel);
    UpdateLevelText();
}

void FasterBoxes::ResetUpgrade() {
    UpgradeBase::ResetUpgrade();
    if (UIItem) UIItem->UpdateUI(this);
    UpdateLevelText();
}

void FasterBoxes::UpdateLevelText() {
    if (simpleVersionLevelText) WriteLevelLabel(*simpleVersionLevelText, CurrentLevel);
}

}  // namespace mf
