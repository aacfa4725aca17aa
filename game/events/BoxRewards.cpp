/*
 * Pays out the magnet, coins and speed boxes and decides when the two-in-one box drops. For the
 * first three, OnVideoWatched builds a Reward and hands EventBoxes::ConfirmReward two callbacks:
 * one leads to Deliver, the other runs the close callbacks. The speed boost changes the scene's
 * time scale and saves its remaining time, which Resume reads back. The two-in-one spawner is
 * driven by flags that Update and its coroutine share.
 */
#include "game/events/BoxRewards.h"

#include <string>

#include <algorithm>
#include <cmath>

#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/UI.h"
#include "game/board/GameManager.h"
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
    // Calling an empty std::function throws, so unset entries are skipped.
    for (auto& callback : callbacks)
        if (callback) callback();
}

}  // namespace

void MagnetBoxManager::OnVideoWatched() {
    EventBoxes::Track("magnetbox_shown");
    // The callbacks may run after this manager is destroyed, so they hold a Ref and look it up
    // again instead of capturing this.
    Ref<MagnetBoxManager> self = this;
    EventBoxes::ConfirmReward(
        kRewardSource, {RewardKind::Boost, MagnetMerge::kEventBoxSeconds, 0, "Magnet"},
        "MAGNET IS WORKING FOR 3 MIN NOW! Hurray!", rewardSprite,
        [self](const Reward& r) {
            if (MagnetBoxManager* m = self.Get()) m->Deliver(r);
        },
        [self] {
            if (MagnetBoxManager* m = self.Get()) RunAll(m->onVideoEffectClose);
        });
}

void MagnetBoxManager::Deliver(const Reward& /*reward*/) {
    // The magnet set on this manager comes first, the scene-wide one second. The reward is not
    // read here.
    if (MagnetMerge* magnet = magnetMerge ? magnetMerge : MagnetMerge::Instance)
        magnet->ActivateFromVideoWatching();
    else
        Log::Line("MagnetBoxManager: no magnet in the scene; the magnet box pays nothing");
}

double CoinsBoxManager::RewardNow() {
    double sum = 0;
    if (MinionsManager* roster = MinionsManager::Instance)
        for (auto& ref : roster->Minions)
            if (Minion* m = ref.Get(); m && !m->gameObject().destroyPending())
                sum += m->GetProduceCoinsValue();
    return sum * kProductions;
}

void CoinsBoxManager::OnVideoWatched() {
    rewardValue = RewardNow();
    // The amount is fixed here, so the text and the payout agree even if the minions change before
    // the reward is delivered.
    const double reward = rewardValue;
    std::string amount = Utilities::NiceCurrencyFormat(reward, 2);
    EventBoxes::Track("coinsbox_shown");
    Ref<CoinsBoxManager> self = this;
    EventBoxes::ConfirmReward(
        kRewardSource, {RewardKind::Coins, reward},
        EventBoxes::Join({"YOU GOT ", amount, " COINS BOOST! Nice!"}), rewardSprite,
        [self](const Reward& r) {
            if (CoinsBoxManager* m = self.Get()) m->Deliver(r);
        },
        [self] {
            if (CoinsBoxManager* m = self.Get()) RunAll(m->onVideoEffectClose);
        });
}

// Reads the amount from the reward and not from rewardValue, which another video would overwrite.
void CoinsBoxManager::Deliver(const Reward& reward) {
    if (coinsRewardEffectText)
        coinsRewardEffectText->SetText(Utilities::NiceCurrencyFormat(reward.amount, 2));
    if (coinsRewardEffect) {
        coinsRewardEffect->PlayRewardEffect(reward.amount);
    } else if (GameManager* wallet = GameManager::Instance) {
        // Without the flight the coins go straight to the wallet: a reward owed is never dropped.
        wallet->AddCoins(reward.amount);
    }
}

void SpeedBoostManager::OnVideoWatched() {
    EventBoxes::Track("speedboostbox_shown");
    Ref<SpeedBoostManager> self = this;
    // The seconds travel as the reward's amount, and Deliver passes them on to StartSpeedUp.
    EventBoxes::ConfirmReward(
        kRewardSource, {RewardKind::Boost, static_cast<double>(speedBoostDuration), 0, "SpeedBoost"},
        EventBoxes::Join({"YOU GOT ", std::to_string(speedBoostDuration), " SECONDS X2 BOOST! Nice!"}),
        rewardSprite,
        [self](const Reward& r) {
            if (SpeedBoostManager* m = self.Get()) m->Deliver(r);
        },
        [self] {
            if (SpeedBoostManager* m = self.Get()) RunAll(m->onVideoEffectClose);
        });
}

void SpeedBoostManager::Deliver(const Reward& reward) {
    StartSpeedUp(reward.amount);
}

void SpeedBoostManager::StartSpeedUp(double gameSeconds) {
    // Written as a negated comparison so that NaN is refused along with zero and negative values.
    if (!(gameSeconds > 0)) return;
    // Boosts do not add up; the longer one wins. With 40 seconds left, a 30-second boost keeps 40
    // and a 60-second one gives 60.
    gameSeconds = std::max(gameSeconds, SecondsLeft());
    scene().time().timeScale = 2;
    endsAt_ = time().time + gameSeconds;
    // The earlier end call has to go first, or it would set the time scale back to 1 in the middle
    // of the extended boost.
    CancelInvoke("EndSpeedBoost");
    Invoke("EndSpeedBoost", static_cast<float>(gameSeconds), [this] {
        endsAt_ = 0;
        scene().time().timeScale = 1;
    });
}

double SpeedBoostManager::SecondsLeft() const {
    return Running() ? std::max(0.0, endsAt_ - time().time) : 0.0;
}

// Stores 0 when no boost runs, which Resume then reads as nothing to start.
void SpeedBoostManager::StoreLeft(KeyValueStore& store) const {
    store.SetFloat(kLeftKey, static_cast<float>(SecondsLeft()));
}

void SpeedBoostManager::Resume() {
    Ref<SpeedBoostManager> self = this;
    // Registered before the early return below, so the time left is saved even when the store
    // holds no key yet.
    RewardsOwed::KeepWithSave([self](KeyValueStore& store) {
        if (SpeedBoostManager* m = self.Get()) m->StoreLeft(store);
    });
    KeyValueStore* store = services().store;
    if (!store || !store->HasKey(kLeftKey)) return;
    double left = store->GetFloat(kLeftKey);
    // Never more than one box gives: more is a damaged store.
    const double most = std::max(speedBoostDuration, 0);
    // With a duration of 60, a stored 500 is read as 60, while a negative, infinite or NaN value
    // is read as 0.
    if (!std::isfinite(left) || left < 0 || left > most) {
        Log::Write("SpeedBoostManager: stored \"", kLeftKey, "\" ", left, " is no time left; read as ",
                   std::isfinite(left) && left > most ? most : 0.0);
        left = std::isfinite(left) && left > most ? most : 0.0;
    }
    if (left > 0) StartSpeedUp(left);
}

// --- the two-in-one box ------------------------------------------------------------------------------

void TwoInOneBoxSpawner::Start() {
    // The unlock level is looked at once, three seconds after the start; reaching it later does
    // not start the countdown from here.
    Invoke("Init", 3, [this] {
        if (MinionsManager::Instance && MinionsManager::Instance->LastUnlockedMinion > 5) StartTimer();
    });
}

void TwoInOneBoxSpawner::StartTimer() {
    if (!featureEnable) return;
    Log::Info("start timer");
    timer = kCountdownSeconds;
    activated = true;
}

// The countdown only grants permission. The box then waits until a cell is free and the player has
// no tickets left, so allowedDropBox can stay set for many frames.
void TwoInOneBoxSpawner::Update() {
    if (activated) {
        timer -= time().deltaTime;
        if (timer <= 0) {
            activated = false;
            allowedDropBox = true;
        }
    }
    // Without a Tickets instance the count is unknown and nothing drops.
    Tickets* tickets = Tickets::Instance;
    if (allowedDropBox && !dropping_ && EventBoxes::HasPlaceableCell() && tickets &&
        tickets->GetTicketsCount() == 0)
        StartCoroutine(DropBox());
}

Routine TwoInOneBoxSpawner::DropBox() {
    Log::Info("drop box");
    allowedDropBox = false;
    // Set before the wait, so Update cannot start a second drop during the half second, even if
    // allowedDropBox is set again.
    dropping_ = true;
    co_await WaitForSeconds{0.5f};
    dropping_ = false;
    // Guarded: with no template or no cell that takes the box, it is tried again.
    GameObject* o = EventBoxes::Drop(weaponBoxTemplate, nullptr);
    if (!o) {
        // Asking again makes sense only while the feature is on and the template can make a box;
        // otherwise the request lapses until StartTimer begins a new countdown.
        allowedDropBox = featureEnable && weaponBoxTemplate.make;
        co_return;
    }
    if (auto* bar = o->GetComponent<DestroyBoxSlider>()) bar->StartTimer();
}

}  // namespace mf
