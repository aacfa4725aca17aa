/*
 * Hands the upgrade's level to the drop timer, both after loading and after a purchase.
 */
#include "game/progression/FasterBoxes.h"

#include "game/board/Clicker.h"

namespace mf {

void FasterBoxes::ApplyLoadedLevel() {
    if (Clicker::Instance) Clicker::Instance->DecreaseTimer(CurrentLevel);
}

void FasterBoxes::OnUpgradeBought() {
    // The base call goes first, so the timer gets the new level.
    UpgradeBase::OnUpgradeBought();
    if (Clicker::Instance) Clicker::Instance->DecreaseTimer(CurrentLevel);
}

}  // namespace mf
