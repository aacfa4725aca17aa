/*
 * Decides when a natural break in the game may request a full-screen ad. Update counts currTimer
 * down and then raises readyToShow; the entry points set placement and call Show, which checks
 * GatesOpen, hands the request to MediationManager and starts the next pause. The wrapper reports
 * back through the OnInterstitialVideo methods, which send analytics under the placement left by
 * the last entry point. OnAnyVideoWatched restarts the pause as well.
 */
#include "game/ads/InterstitialsManager.h"

#include "engine/AdNetwork.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Services.h"
#include "game/ads/AdAnalytics.h"
#include "game/ads/AdsCounter.h"
#include "game/ads/EventAnalyticsManager.h"
#include "game/ads/MediationManager.h"
#include "game/progression/LevelsManager.h"

namespace mf {
namespace {

constexpr std::string_view kAdType = "interstitial";

}  // namespace

void InterstitialsManager::Awake() {
    if (Instance && Instance != this) {
        Log::Line("InterstitialsManager: An instance of this singleton already exists.");
        scene().Destroy(this);
        return;
    }
    Instance = this;
    currTimer = duration;
    // A pause length that arrived from the configuration meanwhile takes effect here.
    Invoke("ResetTimer", kResetTimerDelay, [this] { ResetTimer(); });
    Invoke("LoadInterstitial", kFirstLoadDelay, [this] { LoadInterstitial(); });
}

void InterstitialsManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void InterstitialsManager::Update() {
    if (readyToShow) return;
    // The frame that takes currTimer to zero or below does not open the gate; the next Update
    // does. From then on the timer rests until readyToShow is cleared.
    if (currTimer > 0) {
        currTimer -= time().deltaTime;
    } else {
        readyToShow = true;
    }
}

void InterstitialsManager::OnClick_ClosePanel() {
    placement = "hud_close";
    Show();
}

void InterstitialsManager::OnClick_CloseLevelUpPanel() {
    if (interstitials_level_up) OnClick_ClosePanel();
}

void InterstitialsManager::OnClick_CloseUpgradesPanel() {
    if (interstitials_upgrade) OnClick_ClosePanel();
}

void InterstitialsManager::OnClick_NewMinionDiscovered() {
    if (!interstitials_new_weapon_discovery) return;
    placement = "new_minion_discovered";
    Show();
}

void InterstitialsManager::ShowInterstitialAfterMinigame() {
    placement = "after_minigame";
    Show();
}

bool InterstitialsManager::GatesOpen() const {
    if (!readyToShow) return false;
    KeyValueStore* store = services().store;
    // A stored value other than 0 closes the gate; without a store this check is passed over.
    if (store && store->GetInt(AdsCounter::kMaxReachedKey) != 0) return false;
    Levels::LevelsManager* levels = Levels::LevelsManager::Instance;
    // Without a LevelsManager, or with its levels disabled, no ad is requested. Index 2 is still
    // refused and index 3 is the first to pass, the level the player sees as 4.
    if (!levels || !levels->levelsEnabled || levels->currentLevel <= kLastLevelWithoutAds) return false;
    // A full-screen ad already on screen leaves no room for this one: asking would report an ad as
    // available that the network then refuses to play.
    AdNetwork* ads = services().ads;
    return !(ads && ads->Showing());
}

void InterstitialsManager::Show() {
    if (!GatesOpen()) return;
    if (MediationManager* mediation = MediationManager::Instance) {
        mediation->ShowInterstitial();
    } else {
        Log::Line("InterstitialsManager: no mediation wrapper in the scene; no interstitial shown");
    }
    if (EventAnalyticsManager::Instance) EventAnalyticsManager::Instance->TrackEvent("ad_shown_interstitial");
    currTimer = duration;
    if (KeyValueStore* store = services().store) store->SetInt(kWasShownKey, 1);
    readyToShow = false;
    LoadInterstitial();
    Invoke("LoadInterstitial", kReloadDelay, [this] { LoadInterstitial(); });
}

void InterstitialsManager::LoadInterstitial() {
    if (MediationManager::Instance) MediationManager::Instance->LoadInterstitial();
}

void InterstitialsManager::ResetTimer() {
    // Leaves readyToShow alone, unlike OnAnyVideoWatched, which closes the gate as well.
    currTimer = duration;
}

void InterstitialsManager::OnAnyVideoWatched() {
    readyToShow = false;
    currTimer = duration;
}

void InterstitialsManager::Test_DecreaseTimer() {
    // Changes the countdown only: when readyToShow is already true, Update returns early and the
    // new value has no effect.
    currTimer = 10;
}

void InterstitialsManager::SendAdEvent(std::string_view eventName, std::string_view result) const {
    if (AdAnalytics::Instance) AdAnalytics::Instance->SendAdEvent(eventName, kAdType, placement, result);
}

void InterstitialsManager::OnInterstitialVideoAvailable() {
    SendAdEvent("video_ads_available", "success");
}

void InterstitialsManager::OnInterstitialVideoNotAvailable() {
    SendAdEvent("video_ads_available", "not_available");
}

void InterstitialsManager::OnInterstitialVideoStarted() {
    // Clears the mark of the previous ad, so that each ad is judged by its own taps: started,
    // clicked, closed sends "clicked" alone, while started, closed sends "watched".
    isVideoWasClicked = false;
    SendAdEvent("video_ads_started", "start");
}

void InterstitialsManager::OnInterstitialVideoClicked() {
    isVideoWasClicked = true;
    SendAdEvent("video_ads_watch", "clicked");
}

void InterstitialsManager::OnInterstitialVideoWatched() {
    if (!isVideoWasClicked) SendAdEvent("video_ads_watch", "watched");
}

}  // namespace mf
