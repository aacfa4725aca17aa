/*
 * Keeps the label of the coin offline production at its current percentage, pulling the level from
 * the upgrades manager whenever the component is enabled.
 */
#include "game/progression/OfflineProductionCurrentPercents.h"

#include "engine/Localization.h"
#include "engine/Services.h"

#include <string>

#include "game/progression/UpgradeBase.h"
#include "game/progression/UpgradesManager.h"

namespace mf {

void OfflineProductionCurrentPercents::OnLevelUp(int level) {
    if (percentsText)
        percentsText->SetText(
            Localization::Text(services().localization, "Currently {0}%", std::to_string(level + 10)));
}

void OfflineProductionCurrentPercents::OnEnable() {
    UpgradesManager* manager = UpgradesManager::Instance;
    // The list must reach past the position read next; otherwise the label keeps its text.
    if (!manager || static_cast<int>(manager->Upgrades.size()) <= UpgradesManager::kCoinsOfflineProduction)
        return;
    if (UpgradeBase* u = manager->Upgrades[UpgradesManager::kCoinsOfflineProduction])
        OnLevelUp(u->CurrentLevel);
}

}  // namespace mf
