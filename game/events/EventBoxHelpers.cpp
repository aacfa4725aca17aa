#include "game/events/EventBoxHelpers.h"

#include <algorithm>
#include <string>

#include "engine/Localization.h"
#include "engine/Scene.h"
#include "game/ads/AdsManager.h"
#include "game/ads/EventAnalyticsManager.h"
#include "game/ads/VideoWatchedEffect.h"
#include "game/board/Cell.h"
#include "game/board/Map.h"
#include "game/events/GameEvent.h"
#include "game/events/GameEvents.h"
#include "game/minigames/BoardBox.h"

namespace mf::EventBoxes {

bool HasPlaceableCell() {
    Map* map = Map::Instance;
    if (!map) return false;
    for (Cell* c : map->Cells)
        if (c && c->IsEmpty && c->IsReallyEmpty()) return true;
    return false;
}

bool VideoAvailable() {
    return AdsManager::Instance && AdsManager::Instance->IsVideoAvailable();
}

GameObject* Drop(const EventBoxTemplate& box, void (*place)(GameObject*)) {
    if (!box.make || !HasPlaceableCell()) return nullptr;
    Cell* cell = BoardBox::PickFreeCell();
    GameObject* o = BoardBox::Place(cell, box.make);
    if (!o) return nullptr;
    if (auto* behaviour = o->GetComponent<GameEventObject>()) behaviour->SetCell(cell);
    if (place) place(o);
    return o;
}

GameObject* DropOn(const EventBoxTemplate& box, Cell* cell, void (*place)(GameObject*)) {
    if (!box.make || !cell) return nullptr;
    GameObject* o = BoardBox::Place(cell, box.make);
    if (!o) return nullptr;
    if (auto* behaviour = o->GetComponent<GameEventObject>()) behaviour->SetCell(cell);
    if (place) place(o);
    return o;
}

GameObject* PutBack(const EventBoxTemplate& box, const BoardBox::StoredBox& stored,
                    void (*place)(GameObject*), void (*beforeBar)(GameObject*), std::string_view owner) {
    GameObject* o = DropOn(box, BoardBox::CellForStoredBox(stored, owner), place);
    if (!o) return nullptr;
    if (beforeBar) beforeBar(o);
    if (auto* bar = o->GetComponent<DestroyBoxSlider>()) {
        bar->StartTimer();
        // The bar goes on from where it was; a box stored with no time left ends at its next frame.
        bar->timer = std::min(bar->timer, std::max(stored.left, 0.01f));
    }
    return o;
}

float MostBoxSeconds() {
    float scene = GameEvents::Instance ? GameEvents::Instance->DestroyBoxTimer : 30.0f;
    return std::max(DestroyBoxSlider::kGoldenSeconds, scene);
}

std::optional<BoardBox::StoredBox> StoredFormOf(GameObject* box, int kind) {
    if (!box || box->destroyPending()) return std::nullopt;
    auto* behaviour = box->GetComponent<GameEventObject>();
    if (behaviour && behaviour->Removing()) return std::nullopt;
    Cell* cell = behaviour && behaviour->GetCell() ? behaviour->GetCell() : BoardBox::CellOf(box);
    if (!cell) return std::nullopt;
    auto* bar = box->GetComponent<DestroyBoxSlider>();
    return BoardBox::StoredBox{cell->CellIndex, bar ? std::max(bar->timer, 0.0f) : 0.0f, kind};
}

void Confirm(std::string_view text, SpriteId icon, std::function<void()> onClose) {
    if (Features::VideoWatchedEffect* effect = Features::VideoWatchedEffect::Instance) {
        effect->ShowEffect(text, icon, std::move(onClose));
        return;
    }
    if (onClose) onClose();
}

void ConfirmReward(std::string_view source, const Reward& reward, std::string_view text, SpriteId icon,
                   const std::function<void(const Reward&)>& pay, std::function<void()> alsoOnClose) {
    RewardsOwed::ConfirmReward(source, reward, text, icon, pay, std::move(alsoOnClose));
}

void Track(std::string_view name) {
    if (EventAnalyticsManager::Instance) EventAnalyticsManager::Instance->TrackEvent(name);
}

std::string Tr(Scene& scene, std::string_view term) {
    Localization* l = scene.services().localization;
    return l ? l->Localize(term) : std::string(term);
}

std::string Join(std::initializer_list<std::string_view> parts) {
    std::string text;
    for (std::string_view part : parts) text.append(part);
    return text;
}

bool OnTablet() {
    return BoardBox::OnTablet();
}

bool CountDown(float& timer, bool& running, float dt) {
    if (!running) return false;
    timer -= dt;
    if (timer > 0) return false;
    running = false;
    return true;
}

}  // namespace mf::EventBoxes
