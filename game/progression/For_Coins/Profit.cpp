/*
 * Keeps the wallet's gold tied to the profit level. SetGold assigns the product and does not add,
 * so applying the same level twice gives nothing extra.
 */
#include "game/progression/For_Coins/Profit.h"

#include "engine/Scene.h"
#include "game/board/GameManager.h"

namespace mf::Upgrades::For_Coins {

void Profit::SetGold() {
    if (GameManager* gm = GameManager::Instance) gm->TotalGold = kGoldPerLevel * CurrentLevel;
}

void Profit::ApplyLoadedLevel() {
    SetGold();
}

void Profit::OnUpgradeBought() {
    UpgradeBase::OnUpgradeBought();
    SetGold();
}

void Profit::ResetUpgrade() {
    // Taken before the base reset clears the level; level 3 takes back 60.
    int given = kGoldPerLevel * CurrentLevel;
    UpgradeBase::ResetUpgrade();
    if (GameManager* gm = GameManager::Instance)
        gm->TotalGold = gm->TotalGold > given ? gm->TotalGold - given : 0;
}

}  // namespace mf::Upgrades::For_Coins
