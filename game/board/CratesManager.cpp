/*
 * Puts closed crates, or pieces directly, on free cells of the board. SpawnCrate picks the cell,
 * DropCrateOn builds the shadow and the crate there and marks the cell taken, and a delayed
 * routine may add a second crate. FillEmptyCells skips crates and hands pieces of the drop tier to
 * MinionsManager one by one. Both delayed routines look the board up after their wait, since it
 * may have changed by then.
 */
#include "game/board/CratesManager.h"

#include <algorithm>

#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "game/board/Cell.h"
#include "game/board/Crate.h"
#include "game/board/Map.h"
#include "game/board/MapSettings.h"
#include "game/board/MinionsManager.h"
#include "game/board/SoundManager.h"
#include "game/progression/BetterBoxes.h"
#include "game/progression/DoubledBoxes.h"
#include "game/shell/TutorialManager.h"

namespace mf {
namespace {

// Without a tutorial manager the step reads as finished, so crates go to random cells.
TutorialStep CurrentStep() {
    return TutorialManager::Instance ? TutorialManager::Instance->currentStep : TutorialStep::Finished;
}

// The tutorial's crate steps put their crate on a fixed cell.
Cell* TutorialCell(std::size_t index) {
    // The map is not tested here: SpawnCrate has already returned when there is none.
    Map* map = Map::Instance;
    if (index < map->Cells.size()) return map->Cells[index];
    Log::Write("spawn crate: the board has no cell ", static_cast<int>(index));
    return nullptr;
}

}  // namespace

void CratesManager::Start() {
    if (KeyValueStore* store = services().store) store->SetInt("FirstStart", 1);
}

// With no roster the upper bound is skipped and only negative tiers are raised to 0. With a roster
// of 10, tier 12 becomes 9.
int CratesManager::ClampedToRoster(int tier) {
    int roster = MinionsManager::Instance ? MinionsManager::Instance->RosterSize() : 0;
    if (roster > 0 && tier >= roster) tier = roster - 1;
    return std::max(tier, 0);
}

int CratesManager::DropTier() {
    // A level past the roster only comes from a damaged store: the top tier still drops.
    return ClampedToRoster(BetterBoxes::Instance ? BetterBoxes::Instance->GetMinionIndex() : 0);
}

bool CratesManager::SpawnCrate(int minionIndex, bool boughtFromShop) {
    Map* map = Map::Instance;
    if (!map || !map->IsFreeCellAvailable()) return false;
    Log::Info("spawn crate");

    Cell* cell = nullptr;
    switch (CurrentStep()) {
        case TutorialStep::TapToOpenCrates:
            cell = TutorialCell(1);
            break;
        case TutorialStep::LetsDoItAgain:
            cell = TutorialCell(2);
            break;
        default:
            cell = map->GetRndFreeCellTransform();
            break;
    }
    if (!cell) return false;
    Crate* crate = DropCrateOn(cell, 0);
    if (!crate) return false;
    // Only a bought crate fixes its tier here. For any other, minionIndex goes unused, as the
    // crate asks for the drop tier when it opens.
    if (boughtFromShop) {
        crate->fromShop = true;
        crate->MinionIndex = ClampedToRoster(minionIndex);
    }
    if (SoundManager::Instance) SoundManager::Instance->PlaySound(Sounds::DropBox);
    // A second box is the doubled-boxes bonus on a drop: it holds the drop tier, even after a purchase.
    StartCoroutine(SpawnSecondBoxIfAvailable());
    return true;
}

Crate* CratesManager::DropCrateOn(Cell* cell, float restY) {
    if (!crateTemplate) {
        Log::Line("spawn crate: the scene has no crate template");
        return nullptr;
    }
    GameObject* cellObject = &cell->gameObject();
    if (shadowTemplate) {
        if (GameObject* shadow = shadowTemplate(cellObject)) {
            shadow->rect.scale = {1, 1};
            shadow->rect.anchoredPosition = {1.6f, -16.5f};
            // The shadow may be gone before the half second is up, so the callback holds a weak
            // reference and tests it.
            Ref<GameObject> weak(shadow);
            Invoke("RemoveShadow", 0.5f, [this, weak] {
                if (weak) scene().Destroy(weak.Get());
            });
        }
    }
    Crate* crate = crateTemplate(cellObject);
    if (!crate) return nullptr;
    // Taken before the crate has finished sliding in, so a search for a free cell made meanwhile
    // passes over this one.
    cell->IsEmpty = false;
    GameObject& o = crate->gameObject();
    o.SetSiblingIndex(Cell::kOccupantSlot);
    float scale = MapSettings::GetCrateScale(0);
    o.rect.scale = {scale, scale};
    o.rect.anchoredPosition = {0, 60};
    scene().tweens().MoveAnchoredY(&o, restY, 0.5f);
    return crate;
}

Routine CratesManager::SpawnSecondBoxIfAvailable() {
    Log::Info("SpawnSecondBoxIfAvailable");
    co_await WaitForSeconds{0.1f};
    Map* map = Map::Instance;
    if (!map || !map->IsFreeCellAvailable() || !TutorialManager::TutorialFinished()) co_return;
    if (!DoubledBoxes::Instance || !DoubledBoxes::Instance->CanSpawnDoubleBox()) co_return;
    Cell* cell = map->GetRndFreeCellTransform();
    if (!cell) co_return;
    // fromShop stays false, so the tier stored here is worked out again when the crate opens.
    if (Crate* crate = DropCrateOn(cell, 20)) crate->MinionIndex = DropTier();
}

void CratesManager::FillEmptyCells() {
    if (!TutorialManager::TutorialFinished()) return;
    StartCoroutine(FillEmptyCellsRoutine());
}

Routine CratesManager::FillEmptyCellsRoutine() {
    co_await WaitForSeconds{1.0f};
    Map* map = Map::Instance;
    if (!map) co_return;
    // At most one attempt per cell, so the loop ends even if cells keep coming free during the
    // waits.
    for (std::size_t i = 0; i < map->Cells.size(); ++i) {
        // Each visit fills a random free cell, so testing only the visited cell's own flag would
        // skip the cells filled out of turn and leave as many others empty: any free cell counts.
        if (!map->IsFreeCellAvailable()) break;
        Cell* target = map->GetRndFreeCellTransform();
        if (!target || !MinionsManager::Instance) continue;
        MinionsManager::Instance->SpawnMinionExecute(target, target, DropTier(), 0.25f);
        co_await WaitForSeconds{0.3f};
    }
}

void CratesManager::PlaceFlash(GameObject* at, Vec2 offset) {
    if (!flashTemplate || !at) return;
    GameObject* flash = flashTemplate(effectsRoot ? effectsRoot : at);
    if (!flash) return;
    // The offset grows with the object's world scale: {0, 25} at scale 2 puts the flash 50 world
    // units above it.
    flash->SetWorldPosition(at->WorldPosition() + offset * at->WorldScale());
}

}  // namespace mf
