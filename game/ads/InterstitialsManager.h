#pragma once
#include <string>
#include <string_view>

#include "engine/GameObject.h"

namespace mf {

// The pacing of full-screen interstitial ads at the game's natural breaks (a panel closed, a
// minigame left, a new weapon seen). An interstitial needs a pause since the last ad of any kind
// (`duration`, restarted by every request and every rewarded video), a player level of 4 or more,
// and a watched-videos counter that has not reached its limit. Lives on the ad service's object;
// one per scene, reached through Instance.
class InterstitialsManager : public Component {
  public:
    // The live instance, or null.
    static inline InterstitialsManager* Instance = nullptr;

    // Stored key, 1 once an interstitial was requested (nothing reads it back).
    static constexpr const char* kWasShownKey = "InterstitialWasShown";
    // The level gate: the level index must be above this (the player sees level 4 or higher).
    static constexpr int kLastLevelWithoutAds = 2;
    // Seconds after creation before the pause is reset and before the first load.
    static constexpr float kResetTimerDelay = 3;
    static constexpr float kFirstLoadDelay = 5;
    // Seconds after a request before the second load.
    static constexpr float kReloadDelay = 3;

    // Minimum pause between two ads, in seconds.
    float duration = 90;
    // Configurable first-time values that the pacing does not read.
    float firstTimeDelay = 90;
    int firstTimeLevelUp = 3;
    // Which closes may show an interstitial.
    bool interstitials_level_up = true;
    bool interstitials_upgrade = true;
    bool interstitials_new_weapon_discovery = true;
    // Seconds left of the current pause.
    float currTimer = 0;
    // The pause is over: the next request may show an ad.
    bool readyToShow = false;
    // The player tapped the interstitial on screen.
    bool isVideoWasClicked = false;
    // Placement of the current or last interstitial; it stays until another entry point sets it.
    std::string placement = "hud_close";

    // A panel's close button: "hud_close", then Show.
    void OnClick_ClosePanel();
    // The level-up panel closed: as OnClick_ClosePanel while interstitials_level_up.
    void OnClick_CloseLevelUpPanel();
    // The upgrade panel closed: as OnClick_ClosePanel while interstitials_upgrade.
    void OnClick_CloseUpgradesPanel();
    // The discovery panel closed: "new_minion_discovered", then Show, while
    // interstitials_new_weapon_discovery.
    void OnClick_NewMinionDiscovered();
    // A minigame panel closed: "after_minigame", then Show.
    void ShowInterstitialAfterMinigame();
    // Requests an interstitial when every gate is open, and restarts the pause.
    void Show();
    // Asks the mediation wrapper for an interstitial.
    void LoadInterstitial();
    // The pause starts again from `duration`.
    void ResetTimer();
    // A rewarded video was paid: the pause starts again, so no interstitial follows it closely.
    void OnAnyVideoWatched();
    // Testing control: 10 s left of the pause.
    void Test_DecreaseTimer();

    // Steps the mediation wrapper reports, each sent to the ad analytics with `placement`.
    // An interstitial was ready when asked for: "video_ads_available" with "success".
    void OnInterstitialVideoAvailable();
    // None was ready: "video_ads_available" with "not_available".
    void OnInterstitialVideoNotAvailable();
    // It is on screen: "video_ads_started".
    void OnInterstitialVideoStarted();
    // The player tapped it: "video_ads_watch" with "clicked".
    void OnInterstitialVideoClicked();
    // It closed: "video_ads_watch" with "watched", unless it was clicked.
    void OnInterstitialVideoWatched();

    // True when Show would request an ad now.
    bool GatesOpen() const;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    const char* TypeName() const override { return "InterstitialsManager"; }

  private:
    void SendAdEvent(std::string_view eventName, std::string_view result) const;
};

}  // namespace mf
