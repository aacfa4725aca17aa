/*
 * Answers JSON commands against the running scene: one reads the whole state, one plays a drag on
 * the board, one sets values and spawns pieces, and one goes back. Each answer is an object whose
 * "ok" tells success, with an "error" text on failure. The handlers reach the game through its
 * Instance pointers, so the state, drag and cheat commands first check that the main scene is
 * there. The drag feeds pointer events into the scene and steps frames itself, so game time moves
 * on before it returns; the cheat calls the managers directly and steps no frame.
 */
#include "game/scene/ProtocolOps.h"

#include <string>
#include <vector>

#include "engine/Scene.h"
#include "game/board/Cell.h"
#include "game/board/Crate.h"
#include "game/board/GameManager.h"
#include "game/board/Map.h"
#include "game/board/Minion.h"
#include "game/board/MinionsManager.h"
#include "game/board/UIManager.h"
#include "game/progression/LevelsManager.h"
#include "game/progression/MinionItem.h"
#include "game/progression/Shop.h"
#include "game/scene/AdsBoostOps.h"
#include "game/scene/DropsOps.h"
#include "game/scene/GameApp.h"
#include "game/scene/MinigamesOps.h"
#include "game/scene/UpgradesOps.h"
#include "game/shell/TutorialManager.h"

namespace mf {
namespace {

using json = nlohmann::json;

// The one shape for failures: callers return it at once, so a client needs to test only "ok"
// before it reads "error".
json Error(std::string message) {
    return json{{"ok", false}, {"error", std::move(message)}};
}

// The step DragOp hands to each app.Frame call. A drag takes nine frames (press, lift, six moves,
// release), so it advances the game by 9 * 0.025 = 0.225.
constexpr float kFrame = 1.0f / 40.0f;

// "item" is present in every answer, as an object or as null. "pieces" appears only when Item()
// gives nothing although the cell has an occupant.
json CellJson(const Cell& cell) {
    json c{{"index", cell.CellIndex}, {"IsEmpty", cell.IsEmpty}};
    GameObject* item = cell.Item();
    if (item) {
        // The order of the tests decides the kind. A gift box carries a Crate component, so it
        // reads as "crate"; a mystery box has none and reads as "box" with its object name.
        if (Minion* m = item->GetComponent<Minion>()) {
            c["item"] = {{"kind", "piece"}, {"tier", m->Index}};
        } else if (item->GetComponent<Crate>()) {
            c["item"] = {{"kind", "crate"}};
        } else {
            c["item"] = {{"kind", "box"}, {"name", item->name}};
        }
        return c;
    }
    c["item"] = nullptr;
    if (cell.HasOccupant()) {
        // More than one occupant (a merge in flight): report the pieces.
        json pieces = json::array();
        const GameObject& o = cell.gameObject();
        // Children waiting to be destroyed are still in the list, so they are skipped; otherwise a
        // piece already used up would be reported again.
        for (int i = 0; i < o.childCount(); ++i)
            if (Minion* m = o.child(i)->GetComponent<Minion>(); m && !o.child(i)->destroyPending())
                pieces.push_back(m->Index);
        c["pieces"] = std::move(pieces);
    }
    return c;
}

// Returns false with a message in error when the key is absent, is no whole number or is outside
// the board; a value such as 2.0 is refused too, as JSON keeps it as a floating number. Read out
// only after true, because it is written before the range check.
bool ReadCellIndex(const json& command, const char* key, int& out, std::string& error) {
    auto it = command.find(key);
    if (it == command.end() || !it->is_number_integer()) {
        error = std::string("\"") + key + "\" needs a cell index";
        return false;
    }
    out = it->get<int>();
    // Without a map the count is 0, so every index is refused.
    int count = Map::Instance ? static_cast<int>(Map::Instance->Cells.size()) : 0;
    if (out < 0 || out >= count) {
        error =
            std::string("\"") + key + "\" is no cell of the board (0 to " + std::to_string(count - 1) + ")";
        return false;
    }
    return true;
}

}  // namespace

// Only the game, minions and map instances are required. The other systems may be absent, and
// their entries then fall back to a plain value instead of failing the command.
json StateOp(GameApp& app, const json& /*command*/) {
    GameManager* gm = GameManager::Instance;
    MinionsManager* mm = MinionsManager::Instance;
    if (!gm || !mm || !Map::Instance) return Error("the main scene is not running");
    json s;
    s["TotalCoins"] = gm->TotalCoins;
    s["CoinsSec"] = gm->CoinsSec;
    s["TotalGems"] = gm->TotalGems;
    s["TotalGold"] = gm->TotalGold;
    s["TotalStars"] = gm->TotalStars;
    s["LastUnlockedMinion"] = mm->LastUnlockedMinion;
    Levels::LevelsManager* levels = Levels::LevelsManager::Instance;
    // Without a level system the level and points read as 0 and no level-up waits, so a client
    // can't tell that from a player at level index 0 with no points.
    s["currentLevel"] = levels ? levels->currentLevel : 0;
    s["currentPoints"] = levels ? levels->currentPoints : 0;
    s["levelUpWaiting"] = levels && levels->allowLevelUp;
    // A scene without a tutorial manager reads as one whose tutorial is finished.
    s["TutorialStep"] = static_cast<int>(TutorialManager::Instance ? TutorialManager::Instance->currentStep
                                                                   : TutorialStep::Finished);
    s["timeScale"] = app.scene().time().timeScale;
    // Tickets are not built yet; they read as none.
    s["tickets"] = 0;
    s["dropTimer"] = DropTimerState();
    s["upgrades"] = UpgradesState();
    s["interstitial"] = InterstitialState();
    s["banner"] = BannerState();
    s["doubleProduction"] = DoubleProductionState();
    AddMinigamesState(s);
    // Asks for activeInHierarchy, so a panel that is switched on under a hidden parent is not
    // listed.
    json panels = json::array();
    if (UIManager::Instance)
        for (GameObject* p : UIManager::Instance->allPanels)
            if (p && p->activeInHierarchy()) panels.push_back(p->name);
    s["panels"] = std::move(panels);
    s["shop"] = ShopState();
    json cells = json::array();
    // Kept in the map's order, so a position in this array is the number that "from", "to" and a
    // spawn's "cell" take.
    for (Cell* c : Map::Instance->Cells) cells.push_back(CellJson(*c));
    s["cells"] = std::move(cells);
    return json{{"ok", true}, {"state", std::move(s)}};
}

// Plays the drag as pointer input, so the scene's own input handling decides what the drop does.
// An "ok" answer means that the gesture was played, not that the piece moved or merged; read the
// state afterwards to learn that.
json DragOp(GameApp& app, const json& command) {
    if (!Map::Instance) return Error("the main scene is not running");
    int from = 0, to = 0;
    std::string error;
    if (!ReadCellIndex(command, "from", from, error) || !ReadCellIndex(command, "to", to, error))
        return Error(error);
    Cell* source = Map::Instance->Cells[static_cast<std::size_t>(from)];
    Cell* target = Map::Instance->Cells[static_cast<std::size_t>(to)];
    // Item() also gives nothing for a cell with a merge in flight, so such a cell is refused like
    // an empty one.
    GameObject* item = source->Item();
    if (!item || !item->GetComponent<Minion>())
        return Error("cell " + std::to_string(from) + " has no piece");

    EventSystem& events = app.scene().events();
    // Both ends are measured before the first frame, and item is not touched once frames run,
    // since the drop may destroy the piece.
    Vec2 start = item->WorldPosition();
    Vec2 end = target->gameObject().WorldRect().Center();
    // Lift the piece first, so a drop back on its own cell is a drag too.
    Vec2 lift = start + Vec2{0, 40};
    constexpr int kSteps = 6;
    // A frame follows each pointer event, so the scene can react to the press before the first
    // move and to the last move before the release.
    events.PointerDown(0, start);
    app.Frame(kFrame);
    events.PointerMove(0, lift);
    app.Frame(kFrame);
    // Moves in equal parts from the lifted point to the target: from x 100 to x 400 the stops are
    // 150, 200, 250, 300, 350 and 400. The last one is the target itself, so the release happens
    // where the pointer already is.
    for (int i = 1; i <= kSteps; ++i) {
        events.PointerMove(0, Lerp(lift, end, static_cast<float>(i) / kSteps));
        app.Frame(kFrame);
    }
    events.PointerUp(0, end);
    app.Frame(kFrame);
    return json{{"ok", true}, {"from", from}, {"to", to}};
}

// The amounts are targets, not additions, and a key that is absent leaves its value alone. One
// command may carry several keys.
json CheatOp(GameApp& app, const json& command) {
    GameManager* gm = GameManager::Instance;
    MinionsManager* mm = MinionsManager::Instance;
    if (!gm || !mm || !Map::Instance) return Error("the main scene is not running");
    (void)app;
    // Everything is checked before anything changes, so a bad key changes nothing.
    auto number = [&](const char* key, double& out) -> std::string {
        // The returned text has three meanings: empty when the key is absent, "ok" when out was
        // filled, and otherwise the error message.
        auto it = command.find(key);
        if (it == command.end()) return {};
        if (!it->is_number()) return std::string("\"") + key + "\" needs a number";
        out = it->get<double>();
        return "ok";
    };
    auto integer = [&](const char* key, int& out) -> std::string {
        auto it = command.find(key);
        if (it == command.end()) return {};
        if (!it->is_number_integer()) return std::string("\"") + key + "\" needs a whole number";
        out = it->get<int>();
        return "ok";
    };
    double coins = 0, gems = 0;
    int gold = 0, stars = 0, step = 0, level = 0;
    std::string hasCoins = number("coins", coins), hasGems = number("gems", gems);
    std::string hasGold = integer("gold", gold), hasStars = integer("stars", stars),
                hasStep = integer("tutorial", step), hasLevel = integer("level", level);
    // Past this loop a non-empty result means that the key was given and read, which is how the
    // tests below use it.
    for (const std::string* r : {&hasCoins, &hasGems, &hasGold, &hasStars, &hasStep, &hasLevel})
        if (!r->empty() && *r != "ok") return Error(*r);
    if (!hasStep.empty() && (step < 0 || step > static_cast<int>(TutorialStep::Finished)))
        return Error("\"tutorial\" is a step from 0 to 9");
    Levels::LevelsManager* levels = Levels::LevelsManager::Instance;
    if (!hasLevel.empty() && !levels) return Error("the scene has no player levels");
    if (!hasLevel.empty() && (level < 0 || level >= Levels::LevelsManager::kLevelsCount))
        return Error("\"level\" is a level index from 0 to " +
                     std::to_string(Levels::LevelsManager::kLevelsCount - 1));
    // The mere presence of the key is refused, whatever its value.
    if (command.contains("tickets")) return Error("tickets are not built yet");
    if (std::string upgrade = CheckUpgradeCheat(command); !upgrade.empty()) return Error(upgrade);
    if (std::string pinata = ApplyPinataCheat(command); !pinata.empty() && pinata != "ok") return Error(pinata);

    struct Spawn {
        int tier, cell;
    };
    std::vector<Spawn> spawns;
    if (auto it = command.find("spawn"); it != command.end()) {
        // A single object counts as a list of one, so {"tier":3,"cell":5} and
        // [{"tier":3,"cell":5}] ask for the same.
        std::vector<json> list = it->is_array() ? it->get<std::vector<json>>() : std::vector<json>{*it};
        for (const json& s : list) {
            if (!s.is_object() || !s.contains("tier") || !s["tier"].is_number_integer())
                return Error("\"spawn\" needs {\"tier\":T,\"cell\":C}");
            int tier = s["tier"].get<int>();
            if (tier < 0 || tier >= mm->RosterSize())
                return Error("tier " + std::to_string(tier) + " is outside the roster (0 to " +
                             std::to_string(mm->RosterSize() - 1) + ")");
            int cell = 0;
            std::string error;
            if (!ReadCellIndex(s, "cell", cell, error)) return Error("spawn: " + error);
            if (!Map::Instance->Cells[static_cast<std::size_t>(cell)]->IsReallyEmpty())
                return Error("cell " + std::to_string(cell) + " is not empty");
            // Nothing is spawned while the list is checked, so two requests for one cell would
            // both find it empty; comparing with the accepted ones catches that.
            for (const Spawn& other : spawns)
                if (other.cell == cell) return Error("cell " + std::to_string(cell) + " is asked for twice");
            spawns.push_back({tier, cell});
        }
    }

    if (!hasGold.empty()) gm->TotalGold = gold;
    if (!hasStars.empty()) gm->TotalStars = stars;
    // Coins and gems change through the add methods, so the difference is passed: with 100 coins,
    // a target of 250 adds 150 and a target of 40 adds -60.
    if (!hasCoins.empty()) gm->AddCoins(coins - gm->TotalCoins);
    if (!hasGems.empty()) gm->AddGems(gems - gm->TotalGems);
    if (!hasStep.empty() && TutorialManager::Instance)
        TutorialManager::Instance->SetStep(static_cast<TutorialStep>(step));
    // Through the level system's own setter, so its label follows.
    if (!hasLevel.empty()) levels->SetCurrentLevel(level);
    for (const Spawn& s : spawns)
        mm->SpawnMinionExecute(Map::Instance->Cells[static_cast<std::size_t>(s.cell)], nullptr, s.tier, 0);
    ApplyUpgradeCheat(command);
    return json{{"ok", true}};
}

// The name is read before app.Back(), which may close that panel. A null "panel" means that none
// was open; Back runs all the same.
json BackOp(GameApp& app, const json& /*command*/) {
    GameObject* top = UIManager::Instance ? UIManager::Instance->TopOpenPanel() : nullptr;
    json r{{"ok", true}, {"panel", top ? json(top->name) : json(nullptr)}};
    app.Back();
    return r;
}

// Gives null when there is no shop. A row counts as open when it is not locked and as listed when
// its object is active, so one row can count in both.
json ShopState() {
    Shop* shop = Shop::Instance;
    if (!shop) return nullptr;
    int open = 0, listed = 0;
    for (MinionItem* row : shop->MinionItemsLst) {
        if (!row) continue;
        if (!row->Locked) ++open;
        if (row->gameObject().activeSelf()) ++listed;
    }
    MinionItem* best = shop->BestRowToBuy();
    // The tier of the first listed row whose bottom lies below the top of the view.
    int atTop = 0;
    float scrolled = shop->ContentTransform ? shop->ContentTransform->rect.anchoredPosition.y : 0;
    for (MinionItem* row : shop->MinionItemsLst) {
        const GameObject* o = row ? &row->gameObject() : nullptr;
        if (!o || !o->activeSelf()) continue;
        // The row's anchored y is taken as its middle. With y -150 and height 100 the bottom lies
        // at 200: scrolled by 150 the row is still on top, scrolled by 199 it is not, because the
        // extra 1 ignores a last sliver.
        if (-o->rect.anchoredPosition.y + o->rect.sizeDelta.y * 0.5f > scrolled + 1) {
            atTop = row->Index;
            break;
        }
    }
    // Without a best row, "bestRow" and "bestPrice" are both 0. "summary" is null unless the
    // summary object is active and has a text.
    return json{
        {"open", shop->ShopHUD && shop->ShopHUD->activeInHierarchy()},
        {"openRows", open},
        {"listedRows", listed},
        {"summary", shop->LockedSummaryGO && shop->LockedSummaryGO->activeSelf() && shop->LockedSummaryText
                        ? json(shop->LockedSummaryText->text)
                        : json(nullptr)},
        {"bestRow", best ? best->Index : 0},
        {"bestPrice", best ? best->Price() : 0.0},
        {"rowAtTop", atTop},
        {"boardFullShown", shop->FullIndicator && shop->FullIndicator->activeSelf()}};
}

}  // namespace mf
