#include "game/board/Crate.h"
#include "game/progression/Achievements.h"

#include "engine/Scene.h"
#include "game/board/Cell.h"
#include "game/board/CratesManager.h"
#include "game/board/MinionsManager.h"
#include "game/board/SoundManager.h"
#include "game/progression/ExtraTierBox.h"
#include "game/shell/TutorialManager.h"

namespace mf {

int Crate::TierToOpenInto() const {
    return fromShop ? MinionIndex : CratesManager::DropTier();
}

void Crate::OnClick_Unbox() {
    if (!gameObject().destroyPending() && Achievements::Instance)
        Achievements::Instance->Increase(AchievementsEnum::LittleFarmer);
    SpawnMinion();
}

void Crate::SpawnMinion() {
    // The crate goes only at the end of the frame: a second tap in the same frame must not open
    // it twice.
    if (gameObject().destroyPending()) return;
    Cell* cell = gameObject().parent() ? gameObject().parent()->GetComponent<Cell>() : nullptr;
    MinionsManager* roster = MinionsManager::Instance;

    int tier = TierToOpenInto();
    // The extra-tier chance belongs to the drops; a bought crate holds exactly what was paid for.
    if (!fromShop && TutorialManager::TutorialFinished() && ExtraTierBox::Instance &&
        ExtraTierBox::Instance->CanSpawnExtraTierBox())
        ++tier;
    // The top tier has no tier above it: the extra chance then gives the top tier itself.
    if (roster && tier >= roster->RosterSize()) tier = roster->RosterSize() - 1;
    MinionIndex = tier;

    if (cell && roster && tier >= 0) {
        // The spawn routine does not test for occupants, so the crate still on the cell is no
        // obstacle; it is gone long before the piece lands.
        roster->StartCoroutine(roster->SpawnMinion(cell, nullptr, tier, 0.25f, false));
    }
    if (CratesManager::Instance && cell) CratesManager::Instance->PlaceFlash(&cell->gameObject(), {0, 25});
    if (SoundManager::Instance) SoundManager::Instance->PlaySound(Sounds::BoxOpen);
    scene().Destroy(&gameObject());
}

}  // namespace mf
