/*
 * Turns a weapons box reward into pieces that rain onto the board. Confirm hands the reward and
 * two callbacks to EventBoxes; the first leads to Deliver, which adds the amount to delivery_, and
 * the second runs the close callbacks. The count still to come is resumed in Start and stored
 * again with the saves, or on pause and quit when no save hook was registered.
 */
#include "game/events/WeaponBoxManager.h"

#include <algorithm>
#include <string>

#include "engine/KeyValueStore.h"
#include "game/board/MinionsManager.h"
#include "game/events/EventBoxHelpers.h"
#include "game/events/GoldenBoxManager.h"
#include "game/progression/UpgradeBase.h"
#include "game/progression/UpgradesManager.h"

namespace mf {

// A level above the roster gives its last tier: with 10 minions, level 12 becomes 9. A missing
// manager or upgrade counts as level 0.
int WeaponBoxManager::Tier() {
    int level = 0;
    if (UpgradesManager* upgrades = UpgradesManager::Instance;
        upgrades && upgrades->Upgrades.size() > UpgradesManager::kBetterBoxes)
        if (UpgradeBase* better = upgrades->Upgrades[UpgradesManager::kBetterBoxes])
            level = better->CurrentLevel;
    int top = MinionsManager::Instance ? MinionsManager::Instance->RosterSize() - 1 : 0;
    // An empty roster makes top -1, and clamp needs its upper bound not below its lower one, so
    // the bound is raised to 0.
    return std::clamp(level, 0, std::max(top, 0));
}

void WeaponBoxManager::Start() {
    // At most what a day of deliveries could owe: more is a damaged store.
    constexpr int kMostDeliveries = 100;
    // With 18 pieces per delivery the limit is 1800.
    delivery_.Resume(*this, kLeftKey, WeaponsToSpawn * kMostDeliveries, &WeaponBoxManager::Tier);
    // The save hook can outlive this component; the Ref then yields null and nothing is written.
    Ref<WeaponBoxManager> self = this;
    storedWithSave_ = RewardsOwed::KeepWithSave([self](KeyValueStore& store) {
        if (WeaponBoxManager* m = self.Get()) m->delivery_.StoreTo(store, kLeftKey);
    });
}

void WeaponBoxManager::Deliver(const Reward& reward) {
    // Only the amount is read from the reward; the tier comes from the function passed along.
    delivery_.Add(*this, static_cast<int>(reward.amount), &WeaponBoxManager::Tier);
}

void WeaponBoxManager::OnApplicationPause(bool paused) {
    if (paused && !storedWithSave_) delivery_.Store(*this, kLeftKey);
}

void WeaponBoxManager::OnApplicationQuit() {
    if (!storedWithSave_) delivery_.Store(*this, kLeftKey);
}

void WeaponBoxManager::RunCloseCallbacks() {
    // Callbacks must not add or remove entries here, as that would invalidate the running loop.
    // Empty ones are skipped because calling them throws.
    for (auto& callback : onVideoEffectClose)
        if (callback) callback();
}

void WeaponBoxManager::Confirm(std::string_view text) {
    Ref<WeaponBoxManager> self = this;
    EventBoxes::ConfirmReward(
        kRewardSource, {RewardKind::Pieces, static_cast<double>(WeaponsToSpawn), Tier()}, text, rewardSprite,
        [self](const Reward& r) {
            if (WeaponBoxManager* m = self.Get()) m->Deliver(r);
        },
        [self] {
            if (WeaponBoxManager* m = self.Get()) m->RunCloseCallbacks();
        });
}

void WeaponBoxManager::OnVideoWatched(bool forFree) {
    // The free text follows WeaponsToSpawn, and only the other path is tracked.
    if (forFree) {
        Confirm(EventBoxes::Join({"+", std::to_string(WeaponsToSpawn), " ",
                                  EventBoxes::Tr(scene(), "NEW SKINS DROPPING NOW. cool!")}));
        return;
    }
    EventBoxes::Track("weaponbox_shown");
    ShowEffect();
}

void WeaponBoxManager::ShowEffect() {
    // The text says 18 whatever the count, as designed.
    Confirm(EventBoxes::Join({"18 ", EventBoxes::Tr(scene(), "NEW SKINS DROPPING NOW. cool!")}));
}

void WeaponBoxManager::StopSpawning() {
    // Stopped before storing, so the stored count is the one left after the stop.
    delivery_.Stop();
    // A prestige stores what it leaves in one batch: nothing more comes after a restart either.
    delivery_.Store(*this, kLeftKey);
    if (GoldenBoxManager::Instance) GoldenBoxManager::Instance->StopSpawning();
}

void WeaponBoxManager::IncreaseSpawnedWeaponCounterFromDoubleBox() {
    delivery_.CountOne();
}

}  // namespace mf
