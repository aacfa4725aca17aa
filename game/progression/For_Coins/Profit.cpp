#include "game/progression/For_Coins/Profit.h"

#include "engine/Scene.h"
#include "game/board/GameManager.h"
#include "game/progression/UpgradeUIItem.h"

namespace mf::Upgrades::For_Coins {

void Profit::Awake() {
    Instance = this;
    UpgradeBase::Awake();
}

void Profit::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void Profit::SetGold() {
    if (GameManager* gm = GameManager::Instance) gm->TotalGold = kGoldPerLevel * CurrentLevel;
}

void Profit::ApplyLoadedLevel() {
    SetGold();
    UpdateLevelText();
}

void Profit::OnUpgradeBought() {
    UpgradeBase::OnUpgradeBought();
    SetGold();
    UpdateLevelText();
}

void Profit::ResetUpgrade() {
    int given = kGoldPerLevel * CurrentLevel;
    UpgradeBase::ResetUpgrade();
    if (GameManager* gm = GameManager::Instance)
        gm->TotalGold = gm->TotalGold > given ? gm->TotalGold - given : 0;
    if (UIItem) UIItem->UpdateUI(this);
    UpdateLevelText();
}

void Profit::UpdateLevelText() {
    if (simpleVersionProfitText) WriteLevelLabel(*simpleVersionProfitText, CurrentLevel);
}

}  // namespace mf::Upgrades::For_Coins
