/*
 * Grants what the video boxes promise and decides when the two-in-one box drops. Each
 * OnVideoWatched tracks an event and opens a confirmation; the effect sits in the callback handed
 * to that dialog, followed by the onVideoEffectClose callbacks. The spawner works through flags
 * instead: a countdown sets allowedDropBox, Update then starts the DropBox coroutine, and a failed
 * drop can set the flag again.
 */
#include "game/events/BoxRewards.h"

#include <string>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/UI.h"
#include "game/board/Minion.h"
#include "game/board/MinionsManager.h"
#include "game/core/Utilities.h"
#include "game/events/EventBoxHelpers.h"
#include "game/events/MagnetMerge.h"
#include "game/events/Tickets.h"
#include "game/minigames/BoardBox.h"
#include "game/shell/RewardEffect.h"

namespace mf {
namespace {

void RunAll(const std::vector<std::function<void()>>& callbacks) {
    for (auto& callback : callbacks)
        if (callback) callback();
}

}  // namespace

void MagnetBoxManager::OnVideoWatched() {
    EventBoxes::Track("magnetbox_shown");
    EventBoxes::Confirm("MAGNET IS WORKING FOR 3 MIN NOW! Hurray!", rewardSprite, [this] {
        // The magnetMerge field takes precedence over the global instance; with neither, no magnet
        // starts but the close callbacks still run.
        if (MagnetMerge* magnet = magnetMerge ? magnetMerge : MagnetMerge::Instance)
            magnet->ActivateFromVideoWatching();
        RunAll(onVideoEffectClose);
    });
}

double CoinsBoxManager::RewardNow() {
    double sum = 0;
    // References that no longer resolve and minions already marked for destruction add nothing, so
    // a missing or empty roster gives 0.
    if (MinionsManager* roster = MinionsManager::Instance)
        for (auto& ref : roster->Minions)
            if (Minion* m = ref.Get(); m && !m->gameObject().destroyPending())
                sum += m->GetProduceCoinsValue();
    return sum * kProductions;
}

void CoinsBoxManager::OnVideoWatched() {
    rewardValue = RewardNow();
    // Captured by value along with its text, so the sum paid matches the one shown even if
    // rewardValue changes while the dialog is open.
    const double reward = rewardValue;
    std::string amount = Utilities::NiceCurrencyFormat(reward, 2);
    EventBoxes::Track("coinsbox_shown");
    EventBoxes::Confirm(
        EventBoxes::Join({"YOU GOT ", amount, " COINS BOOST! Nice!"}), rewardSprite, [this, reward, amount] {
            if (coinsRewardEffectText) coinsRewardEffectText->SetText(amount);
            if (coinsRewardEffect)
                coinsRewardEffect->PlayRewardEffect(reward);
            else
                Log::Line("CoinsBoxManager: no reward effect in the scene; the coins box pays nothing");
            RunAll(onVideoEffectClose);
        });
}

void SpeedBoostManager::OnVideoWatched() {
    EventBoxes::Track("speedboostbox_shown");
    EventBoxes::Confirm(
        EventBoxes::Join({"YOU GOT ", std::to_string(speedBoostDuration), " SECONDS X2 BOOST! Nice!"}),
        rewardSprite, [this] {
            scene().time().timeScale = 2;
            Invoke("EndSpeedBoost", static_cast<float>(speedBoostDuration),
                   [this] { scene().time().timeScale = 1; });
            RunAll(onVideoEffectClose);
        });
}

// --- the two-in-one box ------------------------------------------------------------------------------

void TwoInOneBoxSpawner::Start() {
    Invoke("Init", 3, [this] {
        // Checked once, 3 seconds after Start: 6 is the lowest LastUnlockedMinion that starts the
        // countdown.
        if (MinionsManager::Instance && MinionsManager::Instance->LastUnlockedMinion > 5) StartTimer();
    });
}

void TwoInOneBoxSpawner::StartTimer() {
    if (!featureEnable) return;
    Log::Info("start timer");
    timer = kCountdownSeconds;
    activated = true;
}

void TwoInOneBoxSpawner::Update() {
    if (activated) {
        timer -= time().deltaTime;
        if (timer <= 0) {
            activated = false;
            allowedDropBox = true;
        }
    }
    Tickets* tickets = Tickets::Instance;
    // The permission stays set while no cell is free or tickets remain, so the box drops once both
    // conditions hold, without another countdown.
    if (allowedDropBox && !dropping_ && EventBoxes::HasPlaceableCell() && tickets &&
        tickets->GetTicketsCount() == 0)
        StartCoroutine(DropBox());
}

Routine TwoInOneBoxSpawner::DropBox() {
    Log::Info("drop box");
    allowedDropBox = false;
    // Blocks a second coroutine during the half-second wait, even if a countdown ending meanwhile
    // sets allowedDropBox again.
    dropping_ = true;
    co_await WaitForSeconds{0.5f};
    dropping_ = false;
    // Guarded: with no template or no cell that takes the box, it is tried again.
    GameObject* o = EventBoxes::Drop(weaponBoxTemplate, nullptr);
    if (!o) {
        // A retry skips the countdown but needs the feature on and a template that can make a box;
        // otherwise the flag stays false and Update does not start this coroutine again every
        // frame.
        allowedDropBox = featureEnable && weaponBoxTemplate.make;
        co_return;
    }
    if (auto* bar = o->GetComponent<DestroyBoxSlider>()) bar->StartTimer();
}

}  // namespace mf
