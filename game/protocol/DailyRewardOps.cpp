/*
 * Reports, forces and plays the daily reward and the reward boxes through their scene singletons.
 * The state builders read those objects into JSON and give null for a feature the scene lacks. A
 * cheat goes in two steps: the check validates the command without changing anything, then the
 * apply step writes the new values relying on that check. The bot's move works through real button
 * taps, found by action name, so it can only press what is clickable at that moment.
 */
#include "game/protocol/DailyRewardOps.h"

#include "engine/Clock.h"
#include "engine/KeyValueStore.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "game/board/Cell.h"
#include "game/board/MinionsManager.h"
#include "game/events/CoinsBox.h"
#include "game/events/CratesOwed.h"
#include "game/events/DailyReward.h"
#include "game/events/EventBoxHelpers.h"
#include "game/events/GiftBox.h"
#include "game/events/MysteryBox.h"
#include "game/events/SharingBoxSpawner.h"
#include "game/minigames/BoardBox.h"
#include "game/protocol/ProtocolInput.h"

namespace mf {
namespace {

using json = nlohmann::json;

bool Shown(const GameObject* o) {
    return o && o->activeInHierarchy();
}

// Gives null both for a missing box and for a box that stands on no cell.
json CellOf(const GameObject* box) {
    const Cell* cell = box ? BoardBox::CellOf(box) : nullptr;
    return cell ? json(cell->CellIndex) : json(nullptr);
}

json DailyState() {
    DailyReward::DailyReward* reward = DailyReward::DailyReward::Instance;
    if (!reward) return nullptr;
    auto* timer = reward->gameObject().GetComponent<DailyReward::Timer>();
    auto* spawner = reward->gameObject().GetComponent<DailyReward::MinionSpawner>();
    auto* open = reward->gameObject().GetComponent<DailyReward::OpenDailyReward>();
    json slots = json::array();
    for (DailyReward::Reward* slot : reward->rewardsLst) {
        if (!slot) continue;
        // The slot holds a picture, not a number, so its tier is found by comparing that picture
        // with the roster's sprites. -1 means no roster, no picture or no match. The loop runs on
        // after a match, so if tiers 3 and 5 shared a sprite, 5 would be reported.
        int tier = -1;
        if (MinionsManager* mm = MinionsManager::Instance; mm && slot->minionImage)
            for (std::size_t i = 0; i < mm->Sprites.size(); ++i)
                if (mm->Sprites[i] == slot->minionImage->sprite) tier = static_cast<int>(i);
        // A slot counts as claimed once its question object is switched off. activeSelf looks at
        // that object alone; activeInHierarchy would show every slot as claimed whenever the panel
        // around them is closed.
        slots.push_back({{"tier", tier}, {"claimed", slot->question && !slot->question->activeSelf()}});
    }
    // The end time is formatted only while the wait runs; otherwise "end" is null, though
    // "secondsLeft" is still asked of the timer.
    const bool waiting = timer && timer->isActivated;
    return json{{"buttonShown", reward->ButtonShown()},
                {"panelOpen", open && Shown(open->dailyRewardPanel)},
                {"available", reward->isAvailable},
                {"currentDay", reward->currentDay},
                {"rewardTier", DailyReward::DailyReward::RewardTier()},
                {"markerShown", Shown(reward->availableMarker)},
                {"slots", std::move(slots)},
                {"waiting", waiting},
                {"secondsLeft", timer ? timer->SecondsLeft() : 0.0},
                {"end", waiting ? json(FormatIsoDateTime(timer->timeToEnd)) : json(nullptr)},
                {"videoButton", timer && timer->VideoOffered()},
                {"timerText", timer && timer->timer1Text ? json(timer->timer1Text->text) : json(nullptr)},
                {"crateOwed", spawner && spawner->allowToSpawn()}};
}

json GiftState() {
    GiftBox* gift = GiftBox::Instance;
    if (!gift) return nullptr;
    return json{{"enabled", gift->FeatureActivated},
                {"unlocked", GiftBox::Unlocked()},
                {"activated", gift->_activated},
                {"timer", gift->_currTimer},
                {"ready", gift->Ready()},
                {"giftLevel", gift->_giftLevel},
                {"cooldown", gift->Timer()},
                {"buttonFree", Shown(gift->ButtonFreeGO)},
                {"buttonTimer", Shown(gift->ButtonTimerGO)},
                {"lockedText", Shown(gift->UnlockAtLevelTextGO)},
                {"box", CellOf(gift->Box())},
                {"panelOpen", Shown(gift->SuccessGiftPanel)},
                {"panel", Shown(gift->SuccessGiftPanel) ? json{{"closeButton", true}} : json(nullptr)}};
}

json MysteryState() {
    MysteryBox* m = MysteryBox::Instance;
    if (!m) return nullptr;
    // Panel details stay null while the panel is closed, so a reader can't take an earlier
    // opening's tier for a current one.
    json panel = nullptr;
    if (m->PanelOpen())
        panel = json{{"tier", m->_currMinionIndex},
                     {"maximum", m->_maximumMinionIndex},
                     {"upgradeButton", Shown(m->UpgradeButtonGO)},
                     {"success", Shown(m->UpgradedSuccesfulGO)},
                     {"closeButton", Shown(m->CloseButtonGO)}};
    return json{{"enabled", m->Enable},     {"activated", m->_activated}, {"timer", m->_currTimer},
                {"period", m->_timer},      {"box", CellOf(m->Box())},    {"panelOpen", m->PanelOpen()},
                {"panel", std::move(panel)}};
}

json CoinsBoxState() {
    CoinsBox* c = CoinsBox::Instance;
    if (!c) return nullptr;
    return json{
        {"enabled", c->Enable},
        {"activated", c->_activated},
        {"timer", c->_currTimer},
        {"period", c->_timer},
        {"box", CellOf(c->Box())},
        {"panelOpen", c->PanelOpen()},
        {"panel", c->PanelOpen() ? json{{"reward", c->_coinsReward}, {"closeButton", Shown(c->CloseButton)}}
                                 : json(nullptr)},
        {"reward", c->_coinsReward},
        {"text", c->CoinsAmountText ? json(c->CoinsAmountText->text) : json(nullptr)}};
}

// The box belongs to the spawner and the panel to a separate reward object. Without the spawner
// the whole entry is null; without the reward object the panel just reads as closed.
json SharingState() {
    SharingBoxSpawner* s = SharingBoxSpawner::Instance;
    if (!s) return nullptr;
    ShareReward* reward = ShareReward::Instance;
    const bool open = reward && Shown(reward->rewardPanel);
    return json{{"featureEnabled", s->featureEnabled},
                {"activated", s->spawnBoxIfFreeCellAvailable},
                {"timer", nullptr},
                {"checking", s->Checking()},
                {"box", CellOf(s->Box())},
                {"panelOpen", open},
                {"panel", open ? json{{"reward", reward->shareReward}} : json(nullptr)}};
}

}  // namespace

void AddDailyRewardState(json& s) {
    s["dailyReward"] = DailyState();
    json owed = json::array();
    if (CratesOwed* crates = CratesOwed::Instance)
        for (const CratesOwed::Entry& e : crates->Owed())
            owed.push_back({{"tier", e.tier}, {"source", e.source}});
    s["rewardBoxes"] = json{{"gift", GiftState()},
                            {"mystery", MysteryState()},
                            {"coinsBox", CoinsBoxState()},
                            {"sharing", SharingState()},
                            {"cratesOwed", std::move(owed)}};
}

// Changes nothing, so a command with one bad key can be refused before any of its keys take
// effect. An empty answer means that ApplyDailyRewardCheat may run.
std::string CheckDailyRewardCheat(const json& command) {
    if (auto it = command.find("dailyReward"); it != command.end()) {
        if (!it->is_boolean()) return "\"dailyReward\" needs true";
        if (!DailyReward::DailyReward::Instance) return "the scene has no daily reward";
    }
    if (auto it = command.find("rewardBoxes"); it != command.end()) {
        const bool named = it->is_string() && (*it == "gift" || *it == "mystery" || *it == "coinsBox");
        if (!it->is_boolean() && !named)
            return "\"rewardBoxes\" needs true, \"gift\", \"mystery\" or \"coinsBox\"";
    }
    // The accepted range follows the roster: with 40 entries, tiers 0 to 39 pass. The apply step
    // uses the roster without a null test, so its absence has to be caught here.
    if (command.contains("bestTier")) {
        MinionsManager* mm = MinionsManager::Instance;
        if (!mm) return "the scene has no roster";
        long long tier = 0;
        std::string error;
        if (!ReadWhole(command, "bestTier", 0, mm->RosterSize() - 1, tier, error)) return error;
    }
    return {};
}

// Call only after CheckDailyRewardCheat returned empty for the same command: the roster, the daily
// reward and the value types are used here without another test.
void ApplyDailyRewardCheat(const json& command) {
    if (auto it = command.find("bestTier"); it != command.end()) {
        MinionsManager* mm = MinionsManager::Instance;
        // The best tier is handled before the other keys, so a command that combines them runs the
        // rest with the new tier in place. The field and the store are both updated before the
        // daily reward is told, so whatever it reads in response is current.
        mm->LastUnlockedMinion = it->get<int>();
        if (KeyValueStore* store = mm->services().store)
            store->SetInt("LastUnlockedMinion", mm->LastUnlockedMinion);
        if (DailyReward::DailyReward::Instance) DailyReward::DailyReward::Instance->OnMinionDiscovered();
    }
    if (auto it = command.find("dailyReward"); it != command.end() && it->get<bool>()) {
        DailyReward::DailyReward* reward = DailyReward::DailyReward::Instance;
        // The timer's own end handler is called, and only while a wait is running; with no wait
        // the key has no effect.
        if (auto* timer = reward->gameObject().GetComponent<DailyReward::Timer>();
            timer && timer->isActivated)
            timer->OnTimerEnd();
    }
    if (auto it = command.find("rewardBoxes"); it != command.end()) {
        const bool all = it->is_boolean() && it->get<bool>();
        // true selects every box and a string just the one it names; false selects none.
        auto wants = [&](const char* name) { return all || (it->is_string() && *it == name); };
        // Only the countdown is set to zero; nothing is spawned from here. A countdown that isn't
        // activated is left as it is.
        if (GiftBox* gift = GiftBox::Instance; gift && wants("gift") && gift->_activated)
            gift->_currTimer = 0;
        if (MysteryBox* m = MysteryBox::Instance; m && wants("mystery") && m->_activated) m->_currTimer = 0;
        if (CoinsBox* c = CoinsBox::Instance; c && wants("coinsBox") && c->_activated) c->_currTimer = 0;
    }
}

// Makes one tap per call, apart from the shop visit at the end, and so has to be called
// repeatedly. Open panels come first because they can cover the buttons that the later steps need.
bool PlayDailyReward(Scene& scene, int pointerId) {
    // A button that is absent or not clickable yields false, which lets the caller go on to its
    // next choice.
    auto tap = [&scene, pointerId](const char* action) {
        Button* b = scene.ClickableButton(action);
        if (!b) return false;
        scene.events().TapOn(pointerId, b->gameObject());
        return true;
    };
    // While this panel is open the function returns from here even if no tap succeeded, so nothing
    // behind the panel is tried. Closing is the fallback when no upgrade can be had.
    if (MysteryBox* m = MysteryBox::Instance; m && m->PanelOpen()) {
        if (m->CanUpgrade() && tap("MysteryBox.OnClick_Upgrade")) return true;
        return tap("MysteryBox.OnClick_Close");
    }
    if (CoinsBox* c = CoinsBox::Instance; c && c->PanelOpen()) return tap("CoinsBox.OnClick_Close");
    if (tap("GiftBox.OnClick_CloseSuccess")) return true;
    if (DailyReward::DailyReward* reward = DailyReward::DailyReward::Instance;
        reward && reward->isAvailable) {
        // Claim is tried before open. With the panel closed, claim isn't clickable and the first
        // call opens the panel; the next call can then claim. Once the reward is no longer
        // available, the close step below gets its turn.
        if (tap("DailyReward.DailyReward.OnClick_Claim")) return true;
        if (tap("DailyReward.OpenDailyReward.OnClick_OpenPanel")) return true;
    }
    if (tap("DailyReward.OpenDailyReward.OnClick_ClosePanel")) return true;
    for (const char* box :
         {"MysteryBoxCrate.OnClick_Unbox", "CoinsBoxCrate.OnClick_Unbox", "GiftBoxCrate.OnClick_Unbox"})
        if (tap(box)) return true;
    // The gift is in the shop: open it, take the gift, close it.
    if (GiftBox* gift = GiftBox::Instance;
        gift && gift->Ready() && EventBoxes::HasPlaceableCell() && tap("Shop.OnClick_Shop")) {
        const bool taken = tap("GiftBox.OnClick_GetGift");
        // Back is tapped whether or not the gift was taken, so a failed attempt doesn't leave the
        // shop open. The result still tells only about the gift.
        tap("Shop.OnClick_Back");
        return taken;
    }
    return false;
}

}  // namespace mf
