#pragma once
#include <array>
#include <functional>
#include <string_view>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "game/ads/VideoType.h"

namespace mf {

// The ad service of the scene: a feature asks it for a rewarded video of its purpose, it reports
// every step of the video to the ad analytics, and when the network grants the reward it pays the
// feature that owns the purpose. It also decides when the bottom banner may show and raises the
// bottom controls above it. One per scene, reached through Instance; the interstitial pacing
// (InterstitialsManager) sits on the same object.
//
// Paying operations belong to the features, so the scene builder hands each one in as the payer of
// its purpose (SetPayer) where the paying component exists; a purpose without a payer is watched
// and reported but pays nothing. A payer that depends on a switch decides inside itself (the
// prestige boost pays UpgradePrestige in the simple version and GoldPrestige otherwise; the weapon
// box pays OnVideoWatched(false)).
class AdsManager : public Component {
  public:
    // The live ad service, or null.
    static AdsManager* Instance;

    // Purpose of the current or last requested video; a reward that arrives is paid to it.
    VideoType currVideoType = VideoType::DoubleCoinsProduction;
    // The player tapped the video on screen.
    bool isVideoWasClicked = false;
    // The video played to its reward.
    bool isVideoWasWatched = false;
    // The upgrade row of a pending super upgrade; reads null once the row is gone.
    Ref<Object> upgrade;

    // Told when a LevelUp video is closed before its reward (the level feature's OnVideoCanceled).
    std::function<void()> onLevelUpVideoCanceled;
    // Told after every paid video except its own (the unlock-cell feature's OnAnyVideoWatched).
    std::function<void()> onAnyVideoWatchedUnlockCell;

    // Banner side. The configuration's "banner_enabled"; while false the banner is hidden and not
    // shown again.
    bool BannerEnabledInConfig = true;
    // The shop panel: while it is open the banner is not asked for.
    GameObject* ShopPanel = nullptr;
    // The group of bottom controls, raised above the banner.
    GameObject* bottomElementsRT = nullptr;
    // The bottom controls stand raised.
    bool bottomElementsUp = false;
    // Height of the raised bottom controls, and seconds they take to move.
    static constexpr float kBottomElementsUpY = 70;
    static constexpr float kBottomElementsMoveSeconds = 1;

    // Sets the operation that pays videos of a purpose; an empty function removes it. The super
    // upgrade is paid to its row instead (SetSuperUpgradePayer).
    void SetPayer(VideoType vt, std::function<void()> payer);
    // True when a purpose has a payer.
    bool HasPayer(VideoType vt) const;
    // Sets how a super-upgrade reward is paid to the row remembered at the request.
    void SetSuperUpgradePayer(std::function<void(Object& row)> payer);

    // Asks for a rewarded video of a purpose. Nothing comes of it when no video is ready; the
    // request is ignored (and logged) while another full-screen ad is on screen, so the reward of
    // the video playing stays with its own purpose.
    void ShowRewardedVideo(VideoType vt);
    // Remembers the upgrade row to pay, then asks for a SuperUpgrade video.
    void ShowRewardedVideoForSuperUpgrade(Object* row);
    // True when a rewarded video is ready; otherwise starts a load and answers false.
    bool IsVideoAvailable();
    // Reports "video_ads_available" for a purpose with a placement name, with "success" when a
    // video is ready and "not_available" (after starting a load) when not.
    void SendVideoAvailableEvent(VideoType vt);
    // Pays the reward of currVideoType, then the after-video hooks and "rewarded_shown".
    void GiveReward();

    // Shows the banner once the tutorial is finished, unless the shop is open or the configuration
    // turned the banner off.
    void ShowBanner();
    // ShowBanner after `seconds`.
    void ShowBannerWithDelay(int seconds);
    void HideBanner();
    // The configuration's "banner_enabled"; false hides the banner.
    void OnLoadedBannerSettingsFromConfig(bool bannerEnable);
    // A banner loaded (or the tutorial finished): in the simple version the bottom controls rise.
    void OnBannerLoaded();
    // The game started with the tutorial finished: as OnBannerLoaded.
    void OnFinishTutorial();
    // Moves the bottom controls up to kBottomElementsUpY or back down to 0, in 1 s.
    void SetBottomElementsPos(bool up);

    // The analytics steps of a video, called by the mediation wrapper.
    // The video is on screen: clears the clicked and watched marks, "video_ads_started".
    void OnRewardedVideoStarted();
    // The player tapped the video: "video_ads_watch" with "clicked".
    void OnRewardedVideoClicked();
    // The reward was paid: "clicked" again after a click, else "watched".
    void OnRewardedVideoWatched();
    // The video closed: "canceled" unless it was clicked or watched; a LevelUp video tells the level
    // feature too.
    void OnRewardedVideoCanceled();

    void Awake() override;
    void OnDestroy() override;
    const char* TypeName() const override { return "AdsManager"; }

  private:
    void SendRewardedEvent(std::string_view eventName, std::string_view result) const;
    void PaySuperUpgrade();
    bool AdOnScreen() const;

    std::array<std::function<void()>, kVideoTypeCount> payers_{};
    std::function<void(Object&)> superUpgradePayer_;
};

}  // namespace mf
