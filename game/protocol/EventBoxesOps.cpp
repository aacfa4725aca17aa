/*
 * Reports, speeds up and plays the event boxes, their offer panels and the boosters they lead to.
 * The state function gathers many independent singletons into one object, with GameEvents as the
 * one it can't do without. The cheat sets running spawn countdowns to zero and leaves the spawning
 * to the spawners. The bot's move taps real buttons in a fixed order, panels before offers and
 * offers before boxes, with at most one tap per call.
 */
#include "game/protocol/EventBoxesOps.h"

#include <cmath>

#include "engine/AdNetwork.h"
#include "engine/EventSystem.h"
#include "engine/KeyValueStore.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "game/board/Cell.h"
#include "game/events/BoxesSpawner.h"
#include "game/events/DiscoBombManager.h"
#include "game/events/DiscoBombSpawner.h"
#include "game/events/GameEvents.h"
#include "game/events/GoldenBoxManager.h"
#include "game/events/RoundBoosterHandler.h"
#include "game/events/RoundBoosterManager.h"
#include "game/events/WeaponBoxManager.h"
#include "game/events/WeaponsBoxSpawner.h"
#include "game/minigames/BoardBox.h"

namespace mf {
namespace {

using json = nlohmann::json;

// Keeps three decimals so that replies stay short: 12.34567 becomes 12346 thousandths and then
// 12.346.
double Rounded(double seconds) {
    return std::round(seconds * 1000) / 1000;
}

// A box on the board: its cell, its name, the seconds its bar has left and whether it is golden.
json BoxJson(GameObject* box) {
    if (!box) return nullptr;
    Cell* cell = BoardBox::CellOf(box);
    // A box without a countdown bar reports 0.0 seconds, the same as one whose time has just run
    // out.
    auto* bar = box->GetComponent<DestroyBoxSlider>();
    GoldenBoxManager* golden = GoldenBoxManager::Instance;
    return json{{"cell", cell ? json(cell->CellIndex) : json(nullptr)},
                {"name", box->name},
                {"timer", bar ? Rounded(bar->timer) : 0.0},
                {"golden", golden && golden->IsGolden(box)}};
}

// Returns true only when a clickable button was found and tapped, which lets callers chain
// alternatives with ||.
bool Tap(Scene& scene, int pointerId, const char* action) {
    Button* b = scene.ClickableButton(action);
    if (!b) return false;
    scene.events().TapOn(pointerId, b->gameObject());
    return true;
}

}  // namespace

void AddEventBoxesState(json& state) {
    BoxesSpawner* boosters = BoxesSpawner::Instance;
    WeaponsBoxSpawner* weapons = WeaponsBoxSpawner::Instance;
    DiscoBombSpawner* discoBoxes = DiscoBombSpawner::Instance;
    GoldenBoxManager* golden = GoldenBoxManager::Instance;
    GameEvents* events = GameEvents::Instance;
    // Without GameEvents every key is still written, as null, so a reader finds the same keys in
    // any scene. The early return also protects the code below, which uses events without testing
    // it again.
    if (!events) {
        for (const char* key :
             {"eventBoxes", "weaponsDelivery", "disco", "roundBooster", "roundBoosterHandler"})
            state[key] = nullptr;
        return;
    }
    // Each spawner is optional by itself; one that is missing leaves its own entry null and the
    // others filled.
    json b = nullptr;
    if (boosters) {
        json list = json::array();
        for (const EventBoxTemplate* t : boosters->BoxTemplates()) list.push_back(EventTypeName(t->type));
        b = json{{"activated", boosters->activated},
                 {"timer", Rounded(boosters->timer)},
                 {"allowDropBox", boosters->allowDropBox},
                 {"boxTemplates", std::move(list)},
                 {"box", BoxJson(boosters->Box())}};
    }
    json w = nullptr;
    if (weapons)
        w = json{{"timerStarted", weapons->timerStarted}, {"timer", Rounded(weapons->timer)},
                 {"trying", weapons->Trying()},           {"boxDroppedBefore", weapons->boxDroppedBefore},
                 {"usedBefore", weapons->UsedBefore()},   {"box", BoxJson(weapons->Box())}};
    json d = nullptr;
    if (discoBoxes)
        d = json{{"enabled", discoBoxes->Enabled},
                 {"timerStarted", discoBoxes->timerStarted},
                 {"timer", Rounded(discoBoxes->timer)},
                 {"trying", discoBoxes->Trying()},
                 {"box", BoxJson(discoBoxes->Box())}};
    json g = nullptr;
    if (golden)
        g = json{{"count", golden->normalWeaponsDroppedCount},
                 {"frequency", golden->Frequency},
                 {"box", BoxJson(golden->spawnedGoldenBox.Get())},
                 {"panelOpen", golden->PanelShown()}};
    state["eventBoxes"] =
        json{{"boosterBoxes", std::move(b)},
             {"weaponsBoxes", std::move(w)},
             {"discoBoxes", std::move(d)},
             {"golden", std::move(g)},
             {"panel",
              {{"open", events->PanelShown()},
               {"eventType", EventTypeName(events->eventType)},
               {"freePart", events->freePart && events->freePart->activeSelf()},
               {"ticketsOffered", events->ticketsButton && events->ticketsButton->activeSelf()}}},
             {"destroyBoxTimer", events->DestroyBoxTimer}};
    WeaponBoxManager* delivery = WeaponBoxManager::Instance;
    // Unlike its neighbours this entry is an object even when the managers are missing; both
    // amounts then read 0.
    state["weaponsDelivery"] =
        json{{"left", delivery ? delivery->Left() : 0}, {"golden", golden ? golden->Left() : 0}};
    DiscoBombManager* bomb = DiscoBombManager::Instance;
    state["disco"] =
        bomb ? json{{"enabled", bomb->EffectEnabled}, {"secondsLeft", Rounded(bomb->SecondsLeft())}}
             : json(nullptr);
    // Indexed by the numeric value of the offer state, so the order must follow that enum: value 1
    // reads "VideoWaiting". A state added there needs a name here, or the lookup runs past the
    // array.
    static constexpr const char* kStates[] = {"Disabled", "VideoWaiting", "Activated"};
    RoundBoosterManager* offers = RoundBoosterManager::Instance;
    // The store is reached through GameEvents' scene. The sequence number is read from it rather
    // than from the offers manager, and shows 0 when there is no store.
    KeyValueStore* store = events->scene().services().store;
    state["roundBooster"] =
        offers ? json{{"state", kStates[static_cast<int>(offers->state)]},
                      {"type", BoosterTypeName(offers->currentType)},
                      {"timer", Rounded(offers->timer)},
                      {"badge", offers->parent && offers->parent->activeInHierarchy()},
                      {"sequence", store ? store->GetInt(BoxesSpawner::kRoundBoosterNumberKey) : 0}}
               : json(nullptr);
    RoundBoosterHandler* h = RoundBoosterHandler::Instance;
    state["roundBoosterHandler"] =
        h ? json{{"coins", {{"active", h->CoinsBoosterActivated}, {"timer", Rounded(h->coinsTimer)}}},
                 {"coinsX10",
                  {{"active", h->CoinsBoosterX10Activated}, {"timer", Rounded(h->coinsX10Timer)}}},
                 {"speedUp", {{"active", h->speedUpActivated}, {"timer", Rounded(h->speedUpTimer)}}},
                 {"magnet", {{"active", h->magnetActivated}, {"timer", Rounded(h->magnetTimer)}}},
                 {"frenzy", h->FrenzyActivated}}
          : json(nullptr);
}

// False means that nothing was tapped, either because a video is showing or because no suitable
// button was clickable.
bool PlayEventBoxes(Scene& scene, int pointerId) {
    // A video on screen plays to its end first.
    if (AdNetwork* ads = scene.services().ads; ads && ads->Showing()) return false;
    // Each || moves on only if the button before it couldn't be tapped. With no free offer
    // clickable the video is tried, and with no video either the panel is closed. The result is
    // returned at once, so boxes behind an open panel are left alone.
    if (GameEvents* events = GameEvents::Instance; events && events->PanelShown())
        return Tap(scene, pointerId, "GameEvents.OnClick_GetForFree") ||
               Tap(scene, pointerId, "GameEvents.OnClick_WatchVideo") ||
               Tap(scene, pointerId, "GameEvents.OnClick_Close");
    if (GoldenBoxManager* golden = GoldenBoxManager::Instance; golden && golden->PanelShown())
        return Tap(scene, pointerId, "GoldenBoxManager.OnClick_WatchVideo") ||
               Tap(scene, pointerId, "GoldenBoxManager.OnClick_ClosePanel");
    // A booster offer doesn't block the board as a panel does: if its button can't be tapped,
    // control falls through to the boxes below.
    if (RoundBoosterManager* offers = RoundBoosterManager::Instance; offers && offers->IsActivated())
        if (Tap(scene, pointerId, "RoundBoosterManager.OnClick_WatchVideo")) return true;
    // A golden box waiting for its panel, or any other box.
    return Tap(scene, pointerId, "GameEventObject.OnClick_Unbox");
}

// Gives three kinds of answer: empty when the command has no "eventBoxes" key, "ok" when it was
// handled, and otherwise the error text. A caller must therefore not take every non-empty answer
// for an error.
std::string ApplyEventBoxesCheat(const json& command) {
    auto it = command.find("eventBoxes");
    if (it == command.end()) return {};
    // The value false matches neither form and gets the same error as an unknown name.
    const bool all = it->is_boolean() && it->get<bool>();
    const std::string which = it->is_string() ? it->get<std::string>() : "";
    if (!all && which != "boosters" && which != "weapons" && which != "disco")
        return "\"eventBoxes\" needs true or one of \"boosters\", \"weapons\", \"disco\"";
    if (!GameEvents::Instance) return "the scene has no event boxes";
    // Only a countdown already under way is cut to zero. A spawner that is missing or idle is
    // passed over silently, and the answer is still "ok".
    if (BoxesSpawner* b = BoxesSpawner::Instance; b && b->activated && (all || which == "boosters"))
        b->timer = 0;
    if (WeaponsBoxSpawner* w = WeaponsBoxSpawner::Instance;
        w && w->timerStarted && (all || which == "weapons"))
        w->timer = 0;
    if (DiscoBombSpawner* d = DiscoBombSpawner::Instance; d && d->timerStarted && (all || which == "disco"))
        d->timer = 0;
    return "ok";
}

}  // namespace mf
