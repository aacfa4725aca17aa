/*
 * Gives the event spawners one way to drop boxes, count down, confirm rewards and reach ads,
 * analytics and translation. A drop first looks for a usable cell, then has the board pick one and
 * put the box there, tells the box its cell, and only then runs the caller's placement. The
 * functions keep no state of their own; where a manager looked up here is absent, the result is
 * false, nothing or a plain fallback.
 */
#include "game/events/EventBoxHelpers.h"

#include <string>

#include "engine/Localization.h"
#include "engine/Scene.h"
#include "game/ads/AdsManager.h"
#include "game/ads/EventAnalyticsManager.h"
#include "game/ads/VideoWatchedEffect.h"
#include "game/board/Cell.h"
#include "game/board/Map.h"
#include "game/events/GameEvent.h"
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

void Confirm(std::string_view text, SpriteId icon, std::function<void()> onClose) {
    if (Features::VideoWatchedEffect* effect = Features::VideoWatchedEffect::Instance) {
        effect->ShowEffect(text, icon, std::move(onClose));
        return;
    }
    // Without a panel the callback still runs, so whatever waits for the close is not left undone.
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

// Reports the end once: 0.25 left with a dt of 0.5 gives -0.25 and true, and later calls give
// false until the caller sets `timer` and `running` again.
bool CountDown(float& timer, bool& running, float dt) {
    if (!running) return false;
    timer -= dt;
    if (timer > 0) return false;
    running = false;
    return true;
}

}  // namespace mf::EventBoxes
