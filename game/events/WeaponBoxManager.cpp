/*
 * Hands out weapon boxes through delivery_, whose remainder is kept under kLeftKey between runs.
 * The free and the watched route both end in Confirm, which passes RunCloseCallbacks on to the
 * confirmation; the callback that Start registers there adds WeaponsToSpawn to the delivery.
 * Showing the confirmation therefore adds no boxes by itself.
 */
#include "game/events/WeaponBoxManager.h"

#include <algorithm>
#include <string>

#include "game/board/MinionsManager.h"
#include "game/events/EventBoxHelpers.h"
#include "game/events/GoldenBoxManager.h"
#include "game/progression/UpgradeBase.h"
#include "game/progression/UpgradesManager.h"

namespace mf {

int WeaponBoxManager::Tier() {
    int level = 0;
    if (UpgradesManager* upgrades = UpgradesManager::Instance;
        upgrades && upgrades->Upgrades.size() > UpgradesManager::kBetterBoxes)
        if (UpgradeBase* better = upgrades->Upgrades[UpgradesManager::kBetterBoxes])
            level = better->CurrentLevel;
    int top = MinionsManager::Instance ? MinionsManager::Instance->RosterSize() - 1 : 0;
    // The upgrade level serves as a roster index: level 12 with 10 entries gives 9. An empty
    // roster makes top -1, and the inner max lifts it to 0 because std::clamp needs an upper bound
    // not below the lower one.
    return std::clamp(level, 0, std::max(top, 0));
}

void WeaponBoxManager::Start() {
    // Put at the front, so the delivery is filled before callbacks that were registered earlier
    // run.
    onVideoEffectClose.insert(onVideoEffectClose.begin(),
                              [this] { delivery_.Add(*this, WeaponsToSpawn, &WeaponBoxManager::Tier); });
    // At most what a day of deliveries could owe: more is a damaged store.
    constexpr int kMostDeliveries = 100;
    delivery_.Resume(*this, kLeftKey, WeaponsToSpawn * kMostDeliveries, &WeaponBoxManager::Tier);
}

void WeaponBoxManager::OnApplicationPause(bool paused) {
    // Stored here as well as on quitting, because a mobile system can end an app in the background
    // without a quit call.
    if (paused) delivery_.Store(*this, kLeftKey);
}

void WeaponBoxManager::OnApplicationQuit() {
    delivery_.Store(*this, kLeftKey);
}

void WeaponBoxManager::RunCloseCallbacks() {
    // The callbacks stay in the list, so they run again for each later confirmation.
    for (auto& callback : onVideoEffectClose)
        if (callback) callback();
}

void WeaponBoxManager::Confirm(std::string_view text) {
    EventBoxes::Confirm(text, rewardSprite, [this] { RunCloseCallbacks(); });
}

void WeaponBoxManager::OnVideoWatched(bool forFree) {
    // The free route names the real count and leaves the tracking event out.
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
    // Stopped before the store is written, so that what is saved is the state after the stop.
    delivery_.Stop();
    // A prestige stores what it leaves in one batch: nothing more comes after a restart either.
    delivery_.Store(*this, kLeftKey);
    if (GoldenBoxManager::Instance) GoldenBoxManager::Instance->StopSpawning();
}

void WeaponBoxManager::IncreaseSpawnedWeaponCounterFromDoubleBox() {
    delivery_.CountOne();
}

}  // namespace mf
