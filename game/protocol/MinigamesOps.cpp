/*
 * Reports the pinata, cards and knives minigames as JSON, plays them for the bot and can bring the
 * pinata's countdown to its end. Each part finds its feature through a static Instance and takes
 * null to mean that the scene does not have it. PlayMinigames acts through button taps, at most
 * one per call, so a whole round takes repeated calls with frames between them. The cheat instead
 * writes to the countdown directly.
 */
#include "game/protocol/MinigamesOps.h"

#include <cmath>
#include <string>

#include "engine/AdNetwork.h"
#include "engine/EventSystem.h"
#include "engine/KeyValueStore.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "game/board/Cell.h"
#include "game/minigames/BoardBox.h"
#include "game/minigames/CardsEventManager.h"
#include "game/minigames/Pinata.h"
#include "game/minigames/PinataHeadBox.h"
#include "game/minigames/ThrowingKnifesBoxSpawner.h"
#include "game/minigames/ThrowingKnifesManager.h"

namespace mf {
namespace {

using json = nlohmann::json;

// Gives null both for no box and for a box that is on no cell, which keeps those cases apart from
// cell 0.
json CellOf(const GameObject* box) {
    Cell* cell = box ? BoardBox::CellOf(box) : nullptr;
    return cell ? json(cell->CellIndex) : json(nullptr);
}

// Taps the first clickable button bound to the action, as a finger would.
bool Tap(Scene& scene, int pointerId, const char* action, int index = 0) {
    Button* b = scene.ClickableButton(action, index);
    if (!b) return false;
    scene.events().TapOn(pointerId, b->gameObject());
    return true;
}

// Rounds to whole milliseconds to keep replies short and steady: 1.23456 becomes 1234.56, then
// 1235, then 1.235.
double Rounded(double seconds) {
    return std::round(seconds * 1000) / 1000;
}

}  // namespace

json PinataState() {
    Pinata* p = Pinata::Instance;
    if (!p) return nullptr;
    json countdown = nullptr;
    if (p->countdown)
        countdown = {{"timer", p->countdown->timer},
                     {"currTimer", Rounded(p->countdown->currTimer)},
                     {"effectActivated", p->countdown->effectActivated}};
    json head = nullptr;
    // The handle gives null when no head box is out, and "headBox" then stays null. A box without
    // the component still reports its cell, with a timer of 0.
    if (GameObject* box = p->spawnedPinataHead.Get()) {
        auto* h = box->GetComponent<PinataHeadBox>();
        head = {{"cell", CellOf(box)}, {"timer", h ? Rounded(h->timer) : 0.0}};
    }
    return json{{"countdown", std::move(countdown)},   {"allowToStartEffect", p->allowToStartEffect},
                {"headBox", std::move(head)},          {"overlay", p->OverlayShown()},
                {"tapCounter", p->tapCounter},         {"canTap", p->canTap},
                {"cardsRevealed", p->CardsRevealed()}, {"canCloseEffect", p->canCloseEffect},
                {"coins", p->CoinsReward()},           {"paid", p->RoundPaid()},
                {"isActivated", p->isActivated},       {"speedUpLeft", Rounded(p->timer)}};
}

json CardsState() {
    CardsEventManager* c = CardsEventManager::Instance;
    if (!c) return nullptr;
    json faces = json::array();
    for (int i = 0; i < CardsEventManager::kCards; ++i) faces.push_back(std::string(c->CardKind(i)));
    // The store may be absent; "lastOpened" is then null and "count" 0, while the rest is still
    // reported.
    KeyValueStore* store = c->scene().services().store;
    return json{
        {"enabled", c->enabled},
        {"box", CellOf(c->Box())},
        {"dropPending", c->DropPending()},
        {"panelOpen", c->PanelOpen()},
        {"canOpenCard", c->canOpenCard},
        {"tapped", c->TappedCard()},
        {"faces", std::move(faces)},
        {"niceShown", c->NiceShown()},
        {"doubleDrop", {{"active", c->secondChanceActivated}, {"left", Rounded(c->secondChanceTimer)}}},
        {"powerUp", {{"active", c->strongerMinionActivated}, {"left", Rounded(c->strongerMinionTimer)}}},
        {"isPrestigeFree", c->isPrestigeFree},
        {"lastOpened", store ? json(store->GetString(CardsEventManager::kTimeKey)) : json(nullptr)},
        {"count", store ? store->GetInt(CardsEventManager::kCountKey) : 0}};
}

json KnivesState() {
    ThrowingKnifesManager* k = ThrowingKnifesManager::Instance;
    if (!k) return nullptr;
    // Indexed by the numeric value of Result, so the order must match that enum, and a new result
    // needs its text here or the lookup runs past the end.
    static constexpr const char* kResults[] = {"none", "fighting", "won", "lost"};
    // The spawner is a separate object from the manager and may be missing while the manager
    // exists; the box is then null and no boxes are owed.
    ThrowingKnifesBoxSpawner* spawner = ThrowingKnifesBoxSpawner::Instance;
    // True for a decided fight too, so both sides' health and the reward stay readable after a win
    // or a loss, until the result goes back to None.
    bool fight = k->FightResult() != ThrowingKnifesManager::Result::None;
    json player = nullptr, enemy = nullptr;
    if (fight) {
        player = {{"tier", k->PlayerTier()},
                  {"health", k->currentPlayerHealth},
                  {"max", k->playerHealth},
                  {"damage", k->playerDmg}};
        enemy = {{"tier", k->EnemyTier()},
                 {"health", k->currentEnemyHealth},
                 {"max", k->enemyHealth},
                 {"damage", k->enemyDmg}};
    }
    KeyValueStore* store = k->scene().services().store;
    return json{{"box", spawner ? CellOf(spawner->Box()) : json(nullptr)},
                {"boxesOwed", spawner ? spawner->BoxesOwed() : 0},
                {"panelOpen", k->PanelOpen()},
                {"result", kResults[static_cast<int>(k->FightResult())]},
                {"storedEnemy", store ? store->GetInt(ThrowingKnifesManager::kCurrentEnemyKey) : 0},
                {"currentEnemy", k->currentEnemy},
                {"tapsCounter", k->tapsCounter},
                {"player", std::move(player)},
                {"enemy", std::move(enemy)},
                {"reward", fight ? k->Reward() : 0.0},
                {"videoMultiplier", k->VideoMultiplier()}};
}

void AddMinigamesState(json& state) {
    state["pinata"] = PinataState();
    state["cards"] = CardsState();
    state["knives"] = KnivesState();
}

// Tries the boxes on the board first, then the open minigame screens in a fixed order. The first
// screen found open decides the turn, even when nothing on it can be tapped yet, so the bot never
// reaches for a screen further down the list meanwhile.
bool PlayMinigames(Scene& scene, int pointerId) {
    // A video on screen plays to its end first.
    if (AdNetwork* ads = scene.services().ads; ads && ads->Showing()) return false;
    // A box with no clickable button makes Tap return false, and the search moves on to the next
    // kind.
    for (const char* box :
         {"PinataHeadBox.OnClick_Unbox", "CardBox.OnClick_Open", "ThrowingKnifesBox.OnClick_OpenPanel"})
        if (Tap(scene, pointerId, box)) return true;
    // While the overlay takes neither a tap nor a close, the answer is false and the caller has to
    // come back on a later turn.
    if (Pinata* p = Pinata::Instance; p && p->OverlayShown()) {
        if (p->canTap) return Tap(scene, pointerId, "Pinata.OnTap_Pinata");
        if (p->canCloseEffect) return Tap(scene, pointerId, "Pinata.OnClick_TapToContinue");
        return false;
    }
    // Tap's default index of 0 picks the first card. Once no card may be opened, the reward's
    // button is tried instead, and the result is false until that button is clickable.
    if (CardsEventManager* c = CardsEventManager::Instance; c && c->PanelOpen())
        return c->canOpenCard ? Tap(scene, pointerId, "CardsEventManager.OnClick_Card")
                              : Tap(scene, pointerId, "CardsEventManager.OnClick_Nice");
    if (ThrowingKnifesManager* k = ThrowingKnifesManager::Instance; k && k->PanelOpen()) {
        // Any result other than Fighting closes the panel, which covers None as well as a won or
        // lost fight.
        if (k->FightResult() == ThrowingKnifesManager::Result::Fighting)
            return Tap(scene, pointerId, "ThrowingKnifesManager.Tap");
        return Tap(scene, pointerId, "ThrowingKnifesManager.ClosePanel");
    }
    return false;
}

// The three kinds of answer matter to the caller: empty means the key is absent, "ok" that it was
// accepted, and other text is an error to report.
std::string ApplyPinataCheat(const json& command) {
    auto it = command.find("pinata");
    if (it == command.end()) return {};
    if (!it->is_boolean()) return "\"pinata\" needs true";
    Pinata* p = Pinata::Instance;
    if (!p || !p->countdown) return "the scene has no pinata";
    // Copies the full length into the current time, so a timer of 300 at 12 jumps to 300; the
    // effect is not started here. A countdown whose effect is already active is left alone, and
    // false is accepted but changes nothing.
    if (it->get<bool>() && !p->countdown->effectActivated) p->countdown->currTimer = p->countdown->timer;
    return "ok";
}

}  // namespace mf
