/*
 * Runs an event box from its placing on a cell to its removal. A tap asks for a video or opens a
 * panel, and except for the golden box it ends in RemoveObject, as does a lifetime bar that runs
 * out. RemoveObject restarts the matching spawner, gives the cell back and destroys the object
 * after a short shrink. The box's type comes from the GameEvent on the same object, and whether it
 * is golden from the GoldenBoxManager. The bar stands still until StartTimer is called, and the
 * cell glows only if SetCell has named it by then.
 */
#include "game/events/GameEvent.h"
#include "game/progression/Achievements.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/UI.h"
#include "game/board/Cell.h"
#include "game/board/Map.h"
#include "game/events/BoxesSpawner.h"
#include "game/events/DiscoBombSpawner.h"
#include "game/events/EventBoxHelpers.h"
#include "game/events/GameEvents.h"
#include "game/events/GoldenBoxManager.h"
#include "game/events/WeaponsBoxSpawner.h"
#include "game/minigames/BoardBox.h"

namespace mf {

const char* EventTypeName(EventType type) {
    switch (type) {
        case EventType::TicketsBox:
            return "TicketsBox";
        case EventType::WeaponBox:
            return "WeaponBox";
        case EventType::MagnetBox:
            return "MagnetBox";
        case EventType::CoinsBox:
            return "CoinsBox";
        case EventType::LevelUpBox:
            return "LevelUpBox";
        case EventType::SpeedBoostBox:
            return "SpeedBoostBox";
        case EventType::BoogieBomb:
            return "BoogieBomb";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "Unknown";
}

// --- the box on the board -------------------------------------------------------------------------

EventType GameEventObject::Type() const {
    // Without a GameEvent the box counts as a MagnetBox, so RestartSpawner takes its default
    // branch and restarts the BoxesSpawner.
    const GameEvent* e = gameObject().GetComponent<GameEvent>();
    return e ? e->eventType : EventType::MagnetBox;
}

void GameEventObject::SetCell(Cell* cell) {
    cell_ = cell;
}

void GameEventObject::OnClick_Unbox() {
    // A leaving box stays in the scene for 0.5 s while it shrinks; a second tap in that time must
    // not ask for another video.
    if (removing_ || gameObject().destroyPending()) return;
    if (!EventBoxes::VideoAvailable()) return;
    const GameEvent* e = gameObject().GetComponent<GameEvent>();
    GameEvents* events = GameEvents::Instance;
    if (!e || !events) return;
    if (Achievements::Instance) Achievements::Instance->Increase(AchievementsEnum::Unpacker);
    if (e->eventType != EventType::WeaponBox) {
        // The box goes even when its video is cancelled.
        events->ShowVideoByTapOnBox(*e);
        if (BoxesSpawner::Instance) BoxesSpawner::Instance->StartTimer();
        RemoveObject();
        return;
    }
    WeaponsBoxSpawner* spawner = WeaponsBoxSpawner::Instance;
    // A weapons box counts as the first one while UsedBefore is false, or when the scene has no
    // spawner. It then skips the video and goes to the panel below.
    if (spawner && spawner->UsedBefore()) {
        GoldenBoxManager* golden = GoldenBoxManager::Instance;
        if (golden && golden->IsGolden(&gameObject())) {
            // The golden box stays on its cell until its video pays or its panel closes.
            golden->OpenPanel();
            return;
        }
        events->ShowVideoByTapOnBox(*e);
        RemoveObject();
        return;
    }
    // The panel copies the type, texts and icon it needs, so its buttons still work once the box
    // is gone.
    events->ShowPanel(*e, false);
    RemoveObject();
}

void GameEventObject::RestartSpawner() {
    switch (Type()) {
        case EventType::WeaponBox:
            if (WeaponsBoxSpawner::Instance) WeaponsBoxSpawner::Instance->StartTimer();
            break;
        case EventType::BoogieBomb:
            if (DiscoBombSpawner::Instance) DiscoBombSpawner::Instance->StartTimer();
            break;
        default:
            if (BoxesSpawner::Instance) BoxesSpawner::Instance->StartTimer();
            break;
    }
}

void GameEventObject::RemoveObject() {
    if (removing_ || gameObject().destroyPending()) return;
    removing_ = true;
    RestartSpawner();
    Cell* cell = cell_.Get() ? cell_.Get() : BoardBox::CellOf(&gameObject());
    // Kept for MakeCellEmpty, which runs 0.4 s later and needs the cell even when it came from the
    // lookup and not from SetCell.
    cell_ = cell;
    if (cell) cell->IsEmpty = true;
    if (auto* button = gameObject().GetComponent<Button>()) button->interactable = false;
    for (auto& c : gameObject().components())
        if (auto* img = dynamic_cast<Image*>(c.get())) img->raycastTarget = false;
    // An older tween still running on the box would compete with the shrink for its scale.
    scene().tweens().Kill(&gameObject());
    scene().tweens().Scale(&gameObject(), {0, 0}, 0.5f);
    // The cell is freed at 0.4 s and the object goes at 0.5 s. OnDestroy relies on this order:
    // once removing_ is set it leaves the cell's picture alone.
    Invoke("MakeCellEmpty", 0.4f, [this] { MakeCellEmpty(); });
    Invoke("Destroy", 0.5f, [this] { scene().Destroy(&gameObject()); });
}

void GameEventObject::MakeCellEmpty() {
    Cell* cell = cell_.Get();
    if (!cell) return;
    if (Map::Instance)
        if (auto* img = cell->gameObject().GetComponent<Image>())
            img->sprite = Map::Instance->NormalCellSprite;
    BoardBox::FreeCell(cell);
    Log::Info("Make cell empty");
}

void GameEventObject::OnDestroy() {
    // A box taken off by other means (a prestige) gives its cell its normal look back.
    if (removing_) return;
    if (Cell* cell = cell_.Get(); cell && Map::Instance)
        if (auto* img = cell->gameObject().GetComponent<Image>())
            img->sprite = Map::Instance->NormalCellSprite;
}

// --- the lifetime bar -------------------------------------------------------------------------------

float DestroyBoxSlider::Lifetime() const {
    if (isGoldenWeapons) return kGoldenSeconds;
    return GameEvents::Instance ? GameEvents::Instance->DestroyBoxTimer : 30.0f;
}

void DestroyBoxSlider::StartTimer() {
    GoldenBoxManager* golden = GoldenBoxManager::Instance;
    // Decided once, from the box's picture, so the golden sprite must be in place before this
    // call. Otherwise the box lasts DestroyBoxTimer seconds instead of 60.
    isGoldenWeapons = golden && golden->IsGolden(&gameObject());
    timer = Lifetime();
    running_ = true;
    if (progressbar) progressbar->fillAmount = 1;
    Invoke("GlowCell", 0.5f, [this] {
        auto* box = gameObject().GetComponent<GameEventObject>();
        Cell* cell = box ? box->GetCell() : nullptr;
        // The box may be leaving by now. One removed right after its start frees its cell at 0.4
        // s, and a glow set at 0.5 s would stay on the empty cell.
        if (!cell || (box && box->Removing()) || !Map::Instance) return;
        if (auto* img = cell->gameObject().GetComponent<Image>())
            img->sprite = Map::Instance->GlowingCellSprite;
    });
}

void DestroyBoxSlider::Update() {
    if (!running_ || timer <= 0) return;
    timer -= time().deltaTime;
    float lifetime = Lifetime();
    // With a lifetime of 30 s and 7.5 s left the bar shows 0.25. The clamp holds the last frame's
    // negative remainder at 0, and the lifetime test avoids a division by zero.
    if (progressbar) progressbar->fillAmount = std::clamp(lifetime > 0 ? timer / lifetime : 0.0f, 0.0f, 1.0f);
    if (timer <= 0) {
        running_ = false;
        if (auto* box = gameObject().GetComponent<GameEventObject>()) box->RemoveObject();
    }
}

}  // namespace mf
