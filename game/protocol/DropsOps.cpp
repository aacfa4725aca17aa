/*
 * Lets scripts act on the board through the same pointer events a player's finger causes. A cell
 * number is first checked against the map, then resolved to the object in that cell which takes
 * taps, and the tap is sent only if a raycast at its centre reaches that object. The tap and drag
 * helpers share one pointer id and send each gesture whole, from down to up, within a single call.
 */
#include "game/protocol/DropsOps.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/AdNetwork.h"
#include "engine/EventSystem.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "game/board/Cell.h"
#include "game/board/Clicker.h"
#include "game/board/Crate.h"
#include "game/board/GameManager.h"
#include "game/board/Map.h"
#include "game/board/Minion.h"
#include "game/board/MinionsManager.h"
#include "game/progression/MinionItem.h"
#include "game/progression/Shop.h"
#include "game/protocol/EventBoxesOps.h"
#include "game/protocol/MinigamesOps.h"
#include "game/protocol/PrestigeOps.h"
#include "game/protocol/ProtocolInput.h"
#include "game/protocol/ScreenBonusesOps.h"
#include "game/protocol/TicketsOps.h"
#include "game/protocol/UpgradesOps.h"
#include "game/scene/GameApp.h"

namespace mf {
namespace {

using json = nlohmann::json;

json Ok() {
    return json{{"ok", true}};
}
json Error(std::string message) {
    return json{{"ok", false}, {"error", std::move(message)}};
}

// These children are the cell's own parts rather than something lying in it, so the search for an
// occupant must pass over them.
bool IsFixedElement(const Cell& cell, const GameObject* o) {
    return o == cell.SelectedGO || o == cell.FusionGO ||
           (cell.CoinsProduce && o == &cell.CoinsProduce->gameObject()) ||
           (cell.NumberImage && o == &cell.NumberImage->gameObject());
}

// The first active click handler decides. If it is a button it must also be clickable, so an
// object whose button is disabled counts as taking no taps, even if another handler follows.
bool HasTapHandler(const GameObject& o) {
    for (auto& c : o.components())
        if (c->isActiveAndEnabled() && dynamic_cast<IPointerClickHandler*>(c.get())) {
            if (auto* b = dynamic_cast<Button*>(c.get())) return b->IsClickable();
            return true;
        }
    return false;
}

bool ReadCell(const json& c, int& index, std::string& error) {
    Map* map = Map::Instance;
    long long v = 0;
    // The upper bound is the last index: 20 cells accept 0 to 19. On success the map is known to
    // exist, which TapCellOp relies on when it indexes the cells.
    if (!map || !ReadWhole(c, "cell", 0, static_cast<long long>(map->Cells.size()) - 1, v, error)) {
        if (!map) error = "the main scene is not running";
        return false;
    }
    index = static_cast<int>(v);
    return true;
}

}  // namespace

// The first occupant of a cell that takes taps (a crate or a box), skipping ones on their way out.
GameObject* TappableOccupant(const Cell& cell) {
    // Children are searched in order and the first match wins, so with two tappable occupants the
    // earlier child is returned.
    const GameObject& o = cell.gameObject();
    for (int i = 0; i < o.childCount(); ++i) {
        GameObject* c = o.child(i);
        if (IsFixedElement(cell, c) || c->destroyPending() || !c->activeInHierarchy()) continue;
        if (HasTapHandler(*c)) return c;
    }
    return nullptr;
}

// Down and up at the centre of the target; fails when the pointer would land on something else.
bool TapObject(Scene& scene, GameObject& target, std::string& error) {
    Vec2 at = target.WorldRect().Center();
    // A hit on a descendant is accepted, since a child's graphic may cover the target. Any other
    // hit stops the tap before an event is sent, so a failure leaves the scene untouched.
    GameObject* hit = scene.events().Raycast(at);
    if (!hit || (hit != &target && !hit->IsChildOf(&target))) {
        error = hit ? "the tap would land on " + hit->Path() : "nothing takes a tap at " + target.Path();
        return false;
    }
    scene.events().PointerDown(kBotPointer, at);
    scene.events().PointerUp(kBotPointer, at);
    return true;
}

// A one-finger drag from one point to another, moved in steps past the drag threshold.
void DragBetween(Scene& scene, Vec2 from, Vec2 to) {
    EventSystem& events = scene.events();
    events.PointerDown(kBotPointer, from);
    // The moves divide the path evenly: for a drag of 100 units they land at 25, 50, 75 and 100.
    // The last one is at the destination, so the pointer is already there when it is released.
    Vec2 d = to - from;
    constexpr int kSteps = 4;
    for (int i = 1; i <= kSteps; ++i)
        events.PointerMove(kBotPointer, from + d * (static_cast<float>(i) / kSteps));
    events.PointerUp(kBotPointer, to);
}

json DropTimerState() {
    Clicker* clicker = Clicker::Instance;
    if (!clicker) return nullptr;
    return json{{"running", clicker->IsActivated()},
                {"left", static_cast<double>(clicker->TimeLeft())},
                {"period", static_cast<double>(clicker->Period())}};
}

json TapCellOp(GameApp& app, const json& command) {
    int index = 0;
    std::string error;
    if (!ReadCell(command, index, error)) return Error("tapCell: " + error);
    Cell* cell = Map::Instance->Cells[static_cast<std::size_t>(index)];
    GameObject* target = TappableOccupant(*cell);
    if (!target) return Error("tapCell: cell " + std::to_string(index) + " holds nothing tappable");
    if (!TapObject(app.scene(), *target, error)) return Error("tapCell: " + error);
    json r = Ok();
    r["cell"] = index;
    r["target"] = target->Path();
    return r;
}

}  // namespace mf
