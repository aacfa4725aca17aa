#include "game/protocol/Bot.h"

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
#include "game/protocol/DailyRewardOps.h"
#include "game/protocol/DropsOps.h"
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

constexpr float kFrameSeconds = 1.0f / 40.0f;
constexpr long kMaxFrames = 40L * 60 * 60 * 24 * 7;

json Ok() {
    return json{{"ok", true}};
}
json Error(std::string message) {
    return json{{"ok", false}, {"error", std::move(message)}};
}

struct BotTally {
    long merges = 0;
    long crates = 0;
    long panels = 0;
    long purchases = 0;
    long upgrades = 0;
    long videos = 0;
    long tickets = 0;
};

bool DiscoveryPanelWaitsForTap() {
    MinionsManager* roster = MinionsManager::Instance;
    return roster && roster->NewMinionDiscoveredActivated() && roster->CanTapToContinue();
}

// The panels the bot closes, each through its bound close action as a player's tap would, once
// the panel takes the tap. A new panel adds its close action here.
struct PanelClose {
    const char* action;
    bool (*ready)();
};
const PanelClose kPanelCloses[] = {
    // A new player: the welcome and the animation panel go on by their Next.
    {"TutorialManager.OnClick_Next", nullptr},
    {"TutorialAnimationPanel.OnClick_Next", nullptr},
    {"MinionsManager.OnClick_NewMinionDiscovered", DiscoveryPanelWaitsForTap},
    {"Features.VideoWatchedEffect.OnClick_Close", nullptr},
    {"AdsCounter.OnClick_CloseSuccessPanel", nullptr},
    {"WatchToGetMinionFromShop.OnClick_Close", nullptr},
    {"WelcomeBack.OnClick_PlayTripleCoinEffect", nullptr},
    {"WelcomeBack.OnClick_PlayCoinEffect", nullptr},
    {"SuperUpgrade.OnClick_GetReward", nullptr},
    {"ClaimTicketsEffect.OnClick_Nice", nullptr},
    {"FastForwardTime.OnClick_CloseResult", nullptr},
    {"ExtendBonusForVideo.OnClick_Close", nullptr},
    {"Features.FreeCoinsWithTimer.FreeCoinsWithTimer.OnClick_ClosePanel", nullptr},
    {"GoldenFinger.OnClick_TryForFree", nullptr},
    {"GoldenFinger.OnClick_CloseEndPanel", nullptr},
    // The prestiges' panels; the bot takes no prestige itself.
    {"Prestige.PrestigeEffect.OnClick_Close", PrestigeEffectTakesTheTap},
    {"Upgrades.UpgradePrestige.OnClick_ClosePanel", nullptr},
    {"Prestige.GoldPrestige.OnClick_SuccessPremiumPrestige", nullptr},
    {"Prestige.GoldPrestige.OnClick_ClosePremiumPrestigePanel", nullptr},
    {"Prestige.GoldPrestige.OnClick_CloseAreYouSurePanel", nullptr},
    {"Prestige.GoldPrestige.OnClick_ClosePrestigePanel", nullptr},
};

// Taps a clickable button as a finger would (down, up, click); false when it is not clickable.
bool TapButton(Scene& scene, Button* button) {
    if (!button || !button->IsClickable()) return false;
    scene.events().TapOn(kBotPointer, button->gameObject());
    return true;
}

// Taps the first clickable button bound to the action; false when there is none.
bool ClickFirst(Scene& scene, const char* action) {
    return TapButton(scene, scene.ClickableButton(action));
}

bool ClosePanels(Scene& scene, BotTally& tally) {
    for (const PanelClose& close : kPanelCloses) {
        if (close.ready && !close.ready()) continue;
        if (!ClickFirst(scene, close.action)) continue;
        ++tally.panels;
        return true;
    }
    return false;
}

// Taps every crate that is the tappable occupant of its cell, in the board's cell order. The
// crates are found through their buttons (a few), not by asking every occupant of every cell.
bool OpenCrates(Scene& scene, BotTally& tally) {
    Map* map = Map::Instance;
    if (!map) return false;
    std::vector<std::pair<int, GameObject*>> crates;
    for (Button* b : scene.ButtonsBoundTo("Crate.OnClick_Unbox")) {
        if (!b->IsClickable()) continue;
        GameObject* o = &b->gameObject();
        Cell* cell = o->parent() ? o->parent()->GetComponent<Cell>() : nullptr;
        if (cell) crates.emplace_back(cell->CellIndex, o);
    }
    std::sort(crates.begin(), crates.end());
    bool any = false;
    for (auto [index, o] : crates) {
        if (index < 0 || index >= static_cast<int>(map->Cells.size())) continue;
        if (TappableOccupant(*map->Cells[static_cast<std::size_t>(index)]) != o) continue;
        std::string ignored;
        if (TapObject(scene, *o, ignored)) {
            ++tally.crates;
            any = true;
        }
    }
    return any;
}

// A piece resting alone in its cell, free to be dragged.
bool Settled(const Minion& m) {
    Cell* cell = m.GetCell();
    return cell && m.CanDrag && !m.IsDragging() && !m.DraggingByMagnet && !m.gameObject().destroyPending() &&
           cell->Item() == &m.gameObject();
}

bool MergeOnePair(Scene& scene, Random& rng, BotTally& tally) {
    MinionsManager* roster = MinionsManager::Instance;
    if (!roster || Minion::itemBeingDragged || scene.events().TouchCount() > 0) return false;
    int top = roster->RosterSize() - 1;
    std::vector<Minion*> pieces;
    for (auto& ref : roster->Minions)
        if (Minion* m = ref.Get(); m && m->Index < top && Settled(*m)) pieces.push_back(m);
    std::stable_sort(pieces.begin(), pieces.end(), [](Minion* a, Minion* b) { return a->Index < b->Index; });
    std::vector<std::pair<Minion*, Minion*>> pairs;
    for (std::size_t i = 0; i + 1 < pieces.size(); ++i)
        if (pieces[i]->Index == pieces[i + 1]->Index) {
            pairs.emplace_back(pieces[i], pieces[i + 1]);
            ++i;
        }
    if (pairs.empty()) return false;
    auto pick = pairs[static_cast<std::size_t>(rng.Range(0, static_cast<int>(pairs.size())))];
    GameObject& from = pick.first->gameObject();
    Vec2 start = from.WorldRect().Center();
    GameObject* hit = scene.events().Raycast(start);
    // The piece or its cell's drag handle must be what the finger lands on.
    if (!hit || !hit->IsChildOf(&pick.first->GetCell()->gameObject())) return false;
    DragBetween(scene, start, pick.second->gameObject().WorldRect().Center());
    ++tally.merges;
    return true;
}

// Opens the shop, buys the dearest weapon it can afford while a cell is free, and closes the shop,
// through the buttons a player taps.
bool BuyAffordable(Scene& scene, BotTally& tally) {
    Shop* shop = Shop::Instance;
    GameManager* wallet = GameManager::Instance;
    Map* map = Map::Instance;
    if (!shop || !wallet || !map || !map->IsFreeCellAvailable()) return false;
    if (wallet->TotalCoins < shop->BasePriceOf(1)) return false;
    // Opening the shop unlocks the rows of the tiers reached.
    if (!ClickFirst(scene, "Shop.OnClick_Shop")) return false;
    MinionItem* best = nullptr;
    for (MinionItem* row : shop->MinionItemsLst)
        if (row && !row->Locked && row->Price() > 0 && row->Price() <= wallet->TotalCoins &&
            (!best || row->Price() > best->Price()))
            best = row;
    auto* buy = best && best->BuyBtnGO ? best->BuyBtnGO->GetComponent<Button>() : nullptr;
    bool bought = TapButton(scene, buy);
    ClickFirst(scene, "Shop.OnClick_Back");
    if (bought) ++tally.purchases;
    return bought;
}

// Takes what the screen offers: a level-up waiting for its tap, and the rewarded videos of the
// level-up and welcome-back panels (the simulated network plays them to the end).
bool AcceptVideos(Scene& scene, BotTally& tally) {
    // A video on screen plays to its end first.
    if (AdNetwork* ads = scene.services().ads; ads && ads->Showing()) return false;
    for (const char* watch :
         {"Levels.LevelsManager.OnClick_Watch", "WelcomeBack.OnClick_Double",
          "UpgradeForVideoIfNotEnoughCoins.OnClick_WatchVideo", "Features.UnlockCellForVideo.OnClick_Watch0",
          "Features.UnlockCellForVideo.OnClick_Watch1", "Features.UnlockCellForVideo.OnClick_Watch2",
          "Features.UnlockCellForVideo.OnClick_Watch3"})
        if (ClickFirst(scene, watch)) {
            ++tally.videos;
            return true;
        }
    // No video to take: collect the plain level-up reward, or ask for the level-up waiting.
    return ClickFirst(scene, "Levels.LevelsManager.OnClick_Collect") ||
           ClickFirst(scene, "Levels.LevelsManager.OnClick_TapToLevelUp");
}

}  // namespace

json BotOp(GameApp& app, const json& command) {
    auto it = command.find("seconds");
    if (it == command.end() || !it->is_number() || it->get<double>() < 0)
        return Error("bot needs \"seconds\" >= 0");
    double frames = std::round(it->get<double>() / kFrameSeconds);
    if (frames > static_cast<double>(kMaxFrames)) return Error("bot is limited to one week per command");
    std::uint64_t seed = 1;
    if (auto s = command.find("seed"); s != command.end()) {
        bool whole = s->is_number_unsigned() || (s->is_number_integer() && s->get<long long>() >= 0);
        if (!whole) return Error("bot: \"seed\" is a whole number >= 0");
        seed = s->get<std::uint64_t>();
    }
    Random rng(seed);
    BotTally tally;
    auto total = static_cast<long>(frames);
    long ran = 0;
    // Every few frames the bot acts once; in between the game runs, so drops land, merges settle
    // and panels open as they would for a player.
    constexpr long kFramesPerMove = 3;
    while (ran < total && app.running()) {
        Scene& scene = app.scene();
        if (!ClosePanels(scene, tally)) {
            OpenCrates(scene, tally);
            MergeOnePair(scene, rng, tally);
            // The shop is visited about once a second of play, as a player would.
            if (ran % 40 == 0) BuyAffordable(scene, tally);
            // An upgrade on the main screen as often, between two shop visits.
            if (ran % 120 == 60 && TapAffordableShortcut(scene, kBotPointer)) ++tally.upgrades;
            // The tickets every ten seconds: a claim, a ticket video, the magnet.
            if (ran % 400 == 200 && PlayTickets(scene, kBotPointer)) ++tally.tickets;
            AcceptVideos(scene, tally);
            tally.videos += TakeScreenBonuses(scene, kBotPointer);
            PlayMinigames(scene, kBotPointer);
            PlayEventBoxes(scene, kBotPointer);
            if (ran % 40 == 20) PlayDailyReward(scene, kBotPointer);
        }
        for (long i = 0; i < kFramesPerMove && ran < total && app.running(); ++i, ++ran)
            app.Frame(kFrameSeconds);
    }
    json r = Ok();
    r["frames"] = ran;
    r["merges"] = tally.merges;
    r["crates"] = tally.crates;
    r["panels"] = tally.panels;
    r["purchases"] = tally.purchases;
    r["upgrades"] = tally.upgrades;
    r["videos"] = tally.videos;
    r["tickets"] = tally.tickets;
    return r;
}

}  // namespace mf
