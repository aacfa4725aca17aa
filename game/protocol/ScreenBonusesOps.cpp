/*
 * Reports the on-screen bonuses as JSON, applies the cheat for the video-locked cells and plays
 * the bonuses by tapping their buttons. The readers find each feature through its static Instance
 * and answer JSON null when there is none. The cheat comes in two steps: the check tests the value
 * and the apply reads it without testing again, so the check must run first. The bot's part sends
 * its taps through the scene's events instead of calling the features.
 */
#include "game/protocol/ScreenBonusesOps.h"

#include "engine/Clock.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "game/board/Cell.h"
#include "game/boosts/FallingGem.h"
#include "game/boosts/FlyingItemMove.h"
#include "game/boosts/FlyingItemReward.h"
#include "game/boosts/FlyingItemTimer.h"
#include "game/boosts/FreeCoinsTimer.h"
#include "game/boosts/FreeCoinsWithTimer.h"
#include "game/boosts/GemsRain.h"
#include "game/boosts/GoldenFinger.h"
#include "game/boosts/UnlockCellForVideo.h"
#include "game/shell/StickyFingerBoxSpawner.h"

namespace mf {

using json = nlohmann::json;

namespace {

constexpr const char* kLockedVideosCheat = "lockedCellVideos";
constexpr int kMaxCheatVideos = 100;

// Needs the object's parents to be active too, not just the object. Null counts as hidden, so a
// feature's optional pointers can be passed as they are.
bool Shown(const GameObject* o) {
    return o && o->activeInHierarchy();
}

// Taps a clickable button as a finger would; false when it is not clickable.
bool Tap(Scene& scene, int pointerId, Button* button) {
    // Null is accepted, so the result of a button lookup or of GetComponent can be passed in
    // directly.
    if (!button || !button->IsClickable()) return false;
    scene.events().TapOn(pointerId, button->gameObject());
    return true;
}

// The action string is the lookup key, so it must match the name the button is registered under.
// When no button is found, Tap turns the null into false.
bool TapAction(Scene& scene, int pointerId, const char* action) {
    return Tap(scene, pointerId, scene.ClickableButton(action));
}

}  // namespace

json FlyingItemState() {
    auto* timer = Features::FlyingItem::Timer::Instance;
    if (!timer) return nullptr;
    GameObject* item = timer->flyingItem;
    auto* move = item ? item->GetComponent<Features::FlyingItem::Move>() : nullptr;
    // The reward component sits on the timer's own object, not on the item, so it can be read
    // while no item exists.
    auto* reward = timer->gameObject().GetComponent<Features::FlyingItem::Reward>();
    json s{{"enabled", timer->flying_item_enabled},
           {"timerStarted", timer->timerStarted},
           {"currTimer", timer->currTimer},
           {"timer", timer->timer},
           {"flying", timer->Flying()}};
    // Null tells a missing item from one that stands at 0, 0.
    s["position"] =
        item ? json::array({item->rect.anchoredPosition.x, item->rect.anchoredPosition.y}) : json(nullptr);
    s["waypoint"] = move ? move->currentWaypoint : 0;
    s["reward"] = reward ? reward->rewardValue : 0.0;
    return s;
}

json FreeCoinsState() {
    auto* free = Features::FreeCoinsWithTimer::FreeCoinsWithTimer::Instance;
    if (!free) return nullptr;
    Features::FreeCoinsWithTimer::Timer* timer = free->timer;
    json s{{"buttonShown", Shown(free->button)},     {"available", free->isAvailable},
           {"panelOpen", Shown(free->panel)},        {"offer", free->reward},
           {"waiting", timer && timer->isActivated}, {"secondsLeft", timer ? timer->SecondsLeft() : 0.0}};
    // The end time is given only while the timer runs, so a leftover value from an earlier wait is
    // not reported.
    s["end"] = timer && timer->isActivated ? json(FormatIsoDateTime(timer->timeToEnd)) : json(nullptr);
    return s;
}

json GemRainState() {
    GemsRain::GemsRain* rain = GemsRain::GemsRain::Instance;
    if (!rain) return nullptr;
    // currTimer counts up to timer. With timer 60 and currTimer 45, secondsLeft is 15; at 61 it is
    // 0, not -1.
    return json{{"timer", rain->timer},
                {"currTimer", rain->currTimer},
                {"secondsLeft", rain->currTimer < rain->timer ? rain->timer - rain->currTimer : 0.0f},
                {"text", rain->timerText ? json(rain->timerText->text) : json(nullptr)},
                {"raining", rain->rainActivated},
                {"falling", rain->FallingGems()}};
}

json LockedCellsState() {
    Features::UnlockCellForVideo* unlock = Features::UnlockCellForVideo::Instance;
    if (!unlock) return nullptr;
    json cells = json::array();
    // Bounded by both kCells and the size of Cells, so a scene with fewer cells gives a shorter
    // list. The cell, its two video counts and IsLocked all go by the same index.
    for (int i = 0;
         i < Features::UnlockCellForVideo::kCells && static_cast<std::size_t>(i) < unlock->Cells.size();
         ++i) {
        auto f = static_cast<std::size_t>(i);
        cells.push_back({{"cell", unlock->Cells[f]->CellIndex},
                         {"watched", unlock->watchedVideos[f]},
                         {"need", unlock->needVideos[f]},
                         {"locked", unlock->IsLocked(i)}});
    }
    return cells;
}

json GoldenFingerState() {
    GoldenFinger* finger = GoldenFinger::Instance;
    if (!finger) return nullptr;
    StickyFinger::BoxSpawner* spawner = StickyFinger::BoxSpawner::Instance;
    GameObject* box = spawner ? spawner->Box() : nullptr;
    // A box about to be destroyed counts as no box, though its pointer is still set. The cell is
    // found through the box's parent, so a parent without a Cell component gives null as well.
    Cell* boxCell =
        box && !box->destroyPending() && box->parent() ? box->parent()->GetComponent<Cell>() : nullptr;
    return json{{"active", finger->forFreeActivated},
                {"secondsLeft", finger->forFreeActivated ? finger->timer : 0.0},
                {"startPanel", Shown(finger->StartPanel)},
                {"endPanel", Shown(finger->EndPanel)},
                {"boxCell", boxCell ? json(boxCell->CellIndex) : json(nullptr)},
                {"boxArmed", spawner && spawner->Armed()}};
}

std::string CheckScreenBonusesCheat(const json& command) {
    auto it = command.find(kLockedVideosCheat);
    if (it == command.end()) return {};
    // The type test comes first because get throws on a string. Reading as long long keeps
    // 4294967297 from narrowing to 1 and passing. 1 and 100 are accepted; 0, 101 and 2.0 are
    // refused.
    if (!it->is_number_integer() || it->get<long long>() < 1 || it->get<long long>() > kMaxCheatVideos)
        return std::string("\"") + kLockedVideosCheat + "\" is a count of videos from 1 to " +
               std::to_string(kMaxCheatVideos);
    if (!Features::UnlockCellForVideo::Instance) return "the scene has no locked cells";
    return {};
}

void ApplyScreenBonusesCheat(const json& command) {
    auto it = command.find(kLockedVideosCheat);
    if (it == command.end()) return;
    Features::UnlockCellForVideo* unlock = Features::UnlockCellForVideo::Instance;
    if (!unlock) return;
    // The narrowing to int relies on the range the check has enforced.
    unlock->CountVideos(it->get<int>());
}

// Works down a fixed order and stops at the first gem, flying item or box it could tap. Only the
// flying item's tap counts as a video, so the answer is 0 or 1.
int TakeScreenBonuses(Scene& scene, int pointerId) {
    int videos = 0;
    if (TapAction(scene, pointerId, "GemsRain.FallingGem.OnClick_Collect")) return videos;
    if (TapAction(scene, pointerId, "Features.FlyingItem.ButtonHandler.OnClick")) return ++videos;
    // A box without a clickable button does not end the turn; control goes on to the free coins.
    if (StickyFinger::BoxSpawner* spawner = StickyFinger::BoxSpawner::Instance)
        if (GameObject* box = spawner->Box(); box && !box->destroyPending())
            if (Tap(scene, pointerId, box->GetComponent<Button>())) return videos;
    auto* free = Features::FreeCoinsWithTimer::FreeCoinsWithTimer::Instance;
    if (free && free->isAvailable && Shown(free->button) && !Shown(free->panel)) {
        // The claim button is looked up after the opening tap, because it has to be clickable by
        // then. If it is not, the second call does nothing.
        TapAction(scene, pointerId, "Features.FreeCoinsWithTimer.FreeCoinsWithTimer.OnClick_OpenPanel");
        TapAction(scene, pointerId, "Features.FreeCoinsWithTimer.FreeCoinsWithTimer.OnClick_GetReward");
    }
    return videos;
}

}  // namespace mf
