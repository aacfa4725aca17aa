#include "game/protocol/ProtocolOps.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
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
#include "game/core/RewardsOwed.h"
#include "game/core/StoreNotice.h"
#include "game/progression/LevelsManager.h"
#include "game/progression/MinionItem.h"
#include "game/progression/Shop.h"
#include "game/protocol/AdsBoostOps.h"
#include "game/protocol/ConfigOps.h"

#include "game/protocol/AlbumOps.h"
#include "game/protocol/DailyRewardOps.h"
#include "game/protocol/DropsOps.h"
#include "game/protocol/EffectsOps.h"
#include "game/protocol/EventBoxesOps.h"
#include "game/protocol/KitOps.h"
#include "game/protocol/MinigamesOps.h"
#include "game/protocol/PrestigeOps.h"
#include "game/protocol/ProtocolInput.h"
#include "game/protocol/ScreenBonusesOps.h"
#include "game/protocol/ShellOps.h"
#include "game/protocol/TicketsOps.h"
#include "game/protocol/TutorialOps.h"
#include "game/protocol/UpgradesOps.h"
#include "game/scene/GameApp.h"
#include "game/shell/QuitBackButton.h"
#include "game/shell/RewardEffect.h"
#include "game/shell/TutorialManager.h"

namespace mf {
namespace {

using json = nlohmann::json;

json Error(std::string message) {
    return json{{"ok", false}, {"error", std::move(message)}};
}

constexpr float kFrame = 1.0f / 40.0f;

// A panel's name in `state.panels` and the back key's answer; a panel object called just "panel"
// (the reward confirmation's) goes by its owner's name.
std::string PanelName(const GameObject& panel) {
    if (panel.name == "panel" && panel.parent()) return panel.parent()->name;
    return panel.name;
}

json CellJson(const Cell& cell) {
    // `reserved`: a piece is on its way to the cell (a crate just opened, a drop in its delay).
    json c{{"index", cell.CellIndex}, {"IsEmpty", cell.IsEmpty}, {"reserved", cell.Reserved()}};
    GameObject* item = cell.Item();
    if (item) {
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
        for (int i = 0; i < o.childCount(); ++i)
            if (Minion* m = o.child(i)->GetComponent<Minion>(); m && !o.child(i)->destroyPending())
                pieces.push_back(m->Index);
        c["pieces"] = std::move(pieces);
    }
    return c;
}

bool ReadCellIndex(const json& command, const char* key, int& out, std::string& error) {
    int count = Map::Instance ? static_cast<int>(Map::Instance->Cells.size()) : 0;
    long long cell = 0;
    if (!ReadWhole(command, key, 0, count - 1, cell, error)) return false;
    out = static_cast<int>(cell);
    return true;
}

// The most a cheat may set the coins to: beyond any wallet of the top tiers, and far enough below
// the largest double that production can never turn it into infinity.
constexpr double kMaxCheatCoins = 1e300;
// Gems are saved as a 32-bit count: more could not come back.
constexpr double kMaxCheatGems = std::numeric_limits<int>::max();

// Reads an amount to set a wallet to: a number from 0 to `most`.
std::string ReadWalletAmount(const json& command, const char* key, double most, std::optional<double>& out) {
    auto it = command.find(key);
    if (it == command.end()) return {};
    double amount = it->is_number() ? it->get<double>() : std::nan("");
    if (!std::isfinite(amount) || amount < 0 || amount > most) {
        char limit[32];
        std::snprintf(limit, sizeof limit, "%g", most);
        return std::string("\"") + key + "\" sets the amount: a number from 0 to " + limit;
    }
    out = amount;
    return {};
}

// Rewards taken by a pay-out effect and not yet credited: on their way to the counter or waiting
// for the one before them. The save counts them as the player's.
json PayOutsState() {
    return json{{"coins", RewardEffect::AllCoinsOwed()}, {"gems", RewardEffect::AllGemsOwed()}};
}

// Whether this session's progress can be saved, and whether the player has been told it cannot.
json StoreState() {
    StoreNotice* notice = StoreNotice::Instance;
    return json{{"readOnly", notice && notice->StoreIsReadOnly()},
                {"noticeShown", notice && notice->Shown()},
                {"setAside", notice && notice->StoreWasSetAside()},
                {"setAsideShown", notice && notice->SetAsideShown()}};
}

// The record of rewards owed: what is owed (oldest first), how many were delivered this session and
// how many of those the store does not hold yet (they leave the stored record with the next save).
json RewardsOwedState() {
    RewardsOwed* record = RewardsOwed::Instance;
    if (!record) return nullptr;
    json owed = json::array();
    for (const OwedReward& o : record->Owed())
        owed.push_back(json{{"id", o.id},
                            {"source", o.source},
                            {"kind", RewardKindName(o.reward.kind)},
                            {"amount", o.reward.amount},
                            {"tier", o.reward.tier},
                            {"what", o.reward.what}});
    return json{{"owed", std::move(owed)},
                {"delivered", record->DeliveredCount()},
                {"unsaved", record->UnsavedCount()}};
}

}  // namespace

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
    s["currentLevel"] = levels ? levels->currentLevel : 0;
    s["currentPoints"] = levels ? levels->currentPoints : 0;
    s["levelUpWaiting"] = levels && levels->allowLevelUp;
    s["TutorialStep"] = static_cast<int>(TutorialManager::Instance ? TutorialManager::Instance->currentStep
                                                                   : TutorialStep::Finished);
    s["timeScale"] = app.scene().time().timeScale;
    AddTicketsState(s);
    s["dropTimer"] = DropTimerState();
    s["upgrades"] = UpgradesState();
    s["interstitial"] = InterstitialState();
    s["banner"] = BannerState();
    s["doubleProduction"] = DoubleProductionState();
    s["flyingItem"] = FlyingItemState();
    s["freeCoins"] = FreeCoinsState();
    s["gemRain"] = GemRainState();
    s["lockedCells"] = LockedCellsState();
    s["goldenFinger"] = GoldenFingerState();
    s["prestige"] = PrestigeState();
    s["tutorial"] = TutorialState();
    s["simpleVersion"] = SimpleVersionState();
    s["config"] = ConfigState();
    AddMinigamesState(s);
    AddEventBoxesState(s);
    AddEffectsState(s);
    AddShellState(app.scene(), s);

    AddDailyRewardState(s);
    AddAlbumState(s);
    json panels = json::array();
    if (UIManager::Instance)
        for (GameObject* p : UIManager::Instance->allPanels)
            if (p && p->activeInHierarchy()) panels.push_back(PanelName(*p));
    s["panels"] = std::move(panels);
    s["payOuts"] = PayOutsState();
    s["rewardsOwed"] = RewardsOwedState();

    s["kit"] = KitState();
    s["store"] = StoreState();
    s["shop"] = ShopState();
    json cells = json::array();
    for (Cell* c : Map::Instance->Cells) cells.push_back(CellJson(*c));
    s["cells"] = std::move(cells);
    return json{{"ok", true}, {"state", std::move(s)}};
}

json DragOp(GameApp& app, const json& command) {
    if (!Map::Instance) return Error("the main scene is not running");
    int from = 0, to = 0;
    std::string error;
    if (!ReadCellIndex(command, "from", from, error) || !ReadCellIndex(command, "to", to, error))
        return Error(error);
    Cell* source = Map::Instance->Cells[static_cast<std::size_t>(from)];
    Cell* target = Map::Instance->Cells[static_cast<std::size_t>(to)];
    GameObject* item = source->Item();
    if (!item || !item->GetComponent<Minion>())
        return Error("cell " + std::to_string(from) + " has no piece");

    EventSystem& events = app.scene().events();
    Vec2 start = item->WorldPosition();
    Vec2 end = target->gameObject().WorldRect().Center();
    // Lift the piece first, so a drop back on its own cell is a drag too.
    Vec2 lift = start + Vec2{0, 40};
    constexpr int kSteps = 6;
    events.PointerDown(0, start);
    app.Frame(kFrame);
    events.PointerMove(0, lift);
    app.Frame(kFrame);
    for (int i = 1; i <= kSteps; ++i) {
        events.PointerMove(0, Lerp(lift, end, static_cast<float>(i) / kSteps));
        app.Frame(kFrame);
    }
    events.PointerUp(0, end);
    app.Frame(kFrame);
    return json{{"ok", true}, {"from", from}, {"to", to}};
}

json CheatOp(GameApp& app, const json& command) {
    GameManager* gm = GameManager::Instance;
    MinionsManager* mm = MinionsManager::Instance;
    if (!gm || !mm || !Map::Instance) return Error("the main scene is not running");
    (void)app;
    // Everything is checked before anything changes, so a bad key changes nothing; a key the panel
    // does not know (a typo) is refused rather than ignored with ok:true.
    static constexpr std::string_view kCheatKeys[] = {"op",
                                                      "coins",
                                                      "gems",
                                                      "gold",
                                                      "stars",
                                                      "tutorial",
                                                      "level",
                                                      "spawn",
                                                      "upgrade",
                                                      "tickets",
                                                      "pinata",
                                                      "eventBoxes",
                                                      "lockedCellVideos",
                                                      "forgetTutorialStep",
                                                      "dailyReward",
                                                      "rewardBoxes",
                                                      "bestTier",
                                                      "achievement",
                                                      "pickABox"};
    for (const auto& [key, value] : command.items()) {
        (void)value;
        if (std::find(std::begin(kCheatKeys), std::end(kCheatKeys), key) == std::end(kCheatKeys))
            return Error("cheat: unknown key \"" + key + "\"");
    }
    std::optional<double> coins, gems;
    if (std::string error = ReadWalletAmount(command, "coins", kMaxCheatCoins, coins); !error.empty())
        return Error(error);
    if (std::string error = ReadWalletAmount(command, "gems", kMaxCheatGems, gems); !error.empty())
        return Error(error);
    // Gems are counted whole: a fraction would be stored as no count the game ever makes.
    if (gems && *gems != std::floor(*gems))
        return Error("\"gems\" sets the amount: a whole number from 0 to 2147483647");
    struct Whole {
        const char* key;
        long long low, high;
        std::optional<long long> value;
    };
    constexpr long long kIntLow = std::numeric_limits<int>::min();
    constexpr long long kIntHigh = std::numeric_limits<int>::max();
    Whole gold{"gold", kIntLow, kIntHigh, {}}, stars{"stars", kIntLow, kIntHigh, {}},
        step{"tutorial", 0, static_cast<int>(TutorialStep::Finished), {}},
        level{"level", 0, Levels::LevelsManager::kLevelsCount - 1, {}};
    for (Whole* w : {&gold, &stars, &step, &level}) {
        if (!command.contains(w->key)) continue;
        long long value = 0;
        std::string error;
        if (!ReadWhole(command, w->key, w->low, w->high, value, error)) return Error(error);
        w->value = value;
    }
    Levels::LevelsManager* levels = Levels::LevelsManager::Instance;
    if (level.value && !levels) return Error("the scene has no player levels");
    if (std::string tickets = CheckTicketsCheat(command); !tickets.empty()) return Error(tickets);
    if (std::string upgrade = CheckUpgradeCheat(command); !upgrade.empty()) return Error(upgrade);
    if (std::string bonuses = CheckScreenBonusesCheat(command); !bonuses.empty()) return Error(bonuses);
    if (std::string shell = CheckShellCheat(command); !shell.empty()) return Error(shell);
    if (std::string tutorial = CheckTutorialCheat(command); !tutorial.empty()) return Error(tutorial);
    if (std::string daily = CheckDailyRewardCheat(command); !daily.empty()) return Error(daily);
    if (std::string album = CheckAlbumCheat(command); !album.empty()) return Error(album);
    if (std::string pinata = ApplyPinataCheat(command); !pinata.empty() && pinata != "ok")
        return Error(pinata);
    if (std::string boxes = ApplyEventBoxesCheat(command); !boxes.empty() && boxes != "ok")
        return Error(boxes);

    struct Spawn {
        int tier, cell;
    };
    std::vector<Spawn> spawns;
    if (auto it = command.find("spawn"); it != command.end()) {
        // Walked in place: a copy of the value would cost as much as the value holds.
        const json& spawn = *it;
        const bool many = spawn.is_array();
        for (std::size_t i = 0; i < (many ? spawn.size() : 1); ++i) {
            const json& s = many ? spawn[i] : spawn;
            if (!s.is_object()) return Error("\"spawn\" needs {\"tier\":T,\"cell\":C}");
            long long tierValue = 0;
            std::string error;
            if (!ReadWhole(s, "tier", 0, mm->RosterSize() - 1, tierValue, error))
                return Error("spawn: " + error);
            int tier = static_cast<int>(tierValue);
            int cell = 0;
            if (!ReadCellIndex(s, "cell", cell, error)) return Error("spawn: " + error);
            if (!Map::Instance->Cells[static_cast<std::size_t>(cell)]->IsReallyEmpty())
                return Error("cell " + std::to_string(cell) + " is not empty");
            for (const Spawn& other : spawns)
                if (other.cell == cell) return Error("cell " + std::to_string(cell) + " is asked for twice");
            spawns.push_back({tier, cell});
        }
    }

    if (gold.value) gm->TotalGold = static_cast<int>(*gold.value);
    if (stars.value) gm->TotalStars = static_cast<int>(*stars.value);
    // The exact amount, then the refreshes a change of the wallet brings in play (labels, markers);
    // adding the difference would lose the amount when the magnitudes differ.
    if (coins) {
        gm->TotalCoins = *coins;
        gm->AddCoins(0);
    }
    if (gems) {
        gm->TotalGems = *gems;
        gm->AddGems(0);
    }
    if (step.value) ApplyTutorialCheat(static_cast<int>(*step.value));
    ApplyForgetTutorialStep(command);
    // Through the level system's own setter, so its label follows.
    if (level.value) levels->SetCurrentLevel(static_cast<int>(*level.value));
    for (const Spawn& s : spawns)
        mm->SpawnMinionExecute(Map::Instance->Cells[static_cast<std::size_t>(s.cell)], nullptr, s.tier, 0);
    ApplyUpgradeCheat(command);
    ApplyTicketsCheat(command);
    ApplyScreenBonusesCheat(command);
    ApplyPrestigeCheat(command);
    ApplyShellCheat(command);

    ApplyDailyRewardCheat(command);
    ApplyAlbumCheat(command);
    return json{{"ok", true}};
}

json BackOp(GameApp& app, const json& /*command*/) {
    GameObject* top = UIManager::Instance ? UIManager::Instance->TopOpenPanel() : nullptr;
    // A key that would do nothing is refused with why, rather than answered as if the panel closed.
    if (std::string refusal = UIManager::Instance ? UIManager::Instance->BackKeyRefusal() : std::string();
        !refusal.empty())
        return Error("back: " + refusal);
    json r{{"ok", true}, {"panel", top ? json(PanelName(*top)) : json(nullptr)}};
    app.Back();
    // With no panel open, the back key asks before quitting.
    r["quitPrompt"] = Features::QuitBackButton::Instance && Features::QuitBackButton::Instance->Shown();
    return r;
}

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
        if (-o->rect.anchoredPosition.y + o->rect.sizeDelta.y * 0.5f > scrolled + 1) {
            atTop = row->Index;
            break;
        }
    }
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
