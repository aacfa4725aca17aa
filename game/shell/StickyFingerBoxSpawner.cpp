/*
 * Offers the box once per spawner when tier, play time and tutorial allow it, then puts it on a
 * free cell. Update first decides whether to arm, then tries to spawn on every frame while armed,
 * so a full board merely delays the box.
 */
#include "game/shell/StickyFingerBoxSpawner.h"

#include "engine/Scene.h"
#include "engine/Time.h"
#include "game/board/Cell.h"
#include "game/board/Map.h"
#include "game/board/MinionsManager.h"
#include "game/board/SoundManager.h"
#include "game/boosts/GoldenFinger.h"
#include "game/shell/TutorialManager.h"

namespace mf::StickyFinger {

void BoxSpawner::AllowToSpawn() {
    _spawnBoxIfFreeCellAvailable = true;
}

void BoxSpawner::Update() {
    if (!offered_ && fromTier >= 0 && time().timeSinceLevelLoad >= afterSeconds &&
        TutorialManager::TutorialFinished() && !GoldenFinger::IsForFreeActivated() &&
        MinionsManager::Instance && MinionsManager::Instance->LastUnlockedMinion >= fromTier) {
        // Set before arming, so this condition arms once; a direct AllowToSpawn call can still arm
        // it again.
        offered_ = true;
        AllowToSpawn();
    }
    if (!_spawnBoxIfFreeCellAvailable || !Map::Instance || !Map::Instance->IsFreeCellAvailable()) return;
    SpawnBox();
}

void BoxSpawner::SpawnBox() {
    Cell* cell = Map::Instance->GetRndFreeCellTransform();
    // Returning before the flag is cleared keeps the spawner armed, and the next frame tries
    // again.
    if (!cell || !BoxTemplate) return;
    _spawnBoxIfFreeCellAvailable = false;
    GameObject* box = BoxTemplate(&cell->gameObject());
    if (!box) return;
    _cell = cell;
    box_ = box;
    cell->IsEmpty = false;
    box->SetSiblingIndex(Cell::kOccupantSlot);
    box->rect.anchoredPosition = {0, 60};
    box->rect.scale = {1, 1};
    // The box starts at height 60 and drops to 20 in half a second.
    scene().tweens().MoveAnchoredY(box, 20, 0.5f);
    if (SoundManager::Instance) SoundManager::Instance->PlaySound(Sounds::DropBox);
}

}  // namespace mf::StickyFinger
