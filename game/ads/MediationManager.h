#pragma once
#include <string>

#include "engine/GameObject.h"

namespace mf {

class AdNetwork;
struct AdInfo;
struct AdError;
struct AdReward;

// The wrapper over the ad-mediation SDK (services().ads): it initialises the SDK, keeps a rewarded
// ad and an interstitial loaded, keeps the bottom banner, and turns the SDK's events into the ad
// service's and the interstitial pacing's steps. The SDK key and the
// ad-unit ids are deployment settings that the scene sets from content before the object is first
// enabled. Our app keeps one game scene for the whole process, so this scene component lives as
// long as the process does.
class MediationManager : public Component {
  public:
    // The live wrapper, or null.
    static MediationManager* Instance;

    // Settings, fixed before the object is first enabled.
    std::string sdkKey;
    std::string rewardedAdUnitId;
    std::string interstitialAdUnitId;
    std::string bannerAdUnitId;
    // False until the first banner load.
    bool bannerLoaded = false;

    // Asks the SDK for a rewarded ad (the SDK leaves a unit that is loading or ready alone).
    void LoadRewardedAd();
    // True when the rewarded unit holds an ad that can be shown now.
    bool IsRewardedVideoReady() const;
    // Shows the loaded rewarded ad; with none ready the SDK logs a warning and nothing happens.
    void ShowRewardedVideo();

    // Asks the SDK for an interstitial.
    void LoadInterstitial();
    // True when the interstitial unit holds an ad that can be shown now.
    bool IsInterstitialReady() const;
    // Shows the loaded interstitial at the pacing's placement and reports it available; with none
    // ready it reports not available and starts a load.
    void ShowInterstitial();

    // Creates (or re-creates) the banner at the bottom centre on a white background; a banner that
    // was asked to show is shown again at once, so a recreated banner comes back on its own.
    void CreateBanner();
    // Shows the banner; it stays asked for until HideBanner.
    void ShowBanner();
    // Hides the banner.
    void HideBanner();
    // True once ShowBanner was asked and HideBanner was not.
    bool BannerShowRequested() const { return bannerShowRequested_; }

    // SDK events. The SDK finished initialising: sets up the ad formats and gives consent.
    void OnSdkInitialised();
    // Rewarded-ad events of the SDK.
    void OnRewardedAdLoaded(const AdInfo& info);
    void OnRewardedAdLoadFailed(const std::string& adUnitId, const AdError& error);
    void OnRewardedAdDisplayed(const AdInfo& info);
    void OnRewardedAdFailedToDisplay(const AdInfo& info, const AdError& error);
    void OnRewardedAdClicked(const AdInfo& info);
    void OnRewardedAdHidden(const AdInfo& info);
    void OnRewardedAdReceivedReward(const AdInfo& info, const AdReward& reward);
    // Interstitial events of the SDK.
    void OnInterstitialLoaded(const AdInfo& info);
    void OnInterstitialLoadFailed(const std::string& adUnitId, const AdError& error);
    void OnInterstitialDisplayed(const AdInfo& info);
    void OnInterstitialFailedToDisplay(const AdInfo& info, const AdError& error);
    void OnInterstitialClicked(const AdInfo& info);
    void OnInterstitialHidden(const AdInfo& info);
    // Banner events of the SDK. A load after the first is a refresh: "watched" while it is on screen.
    void OnBannerLoaded(const AdInfo& info);
    void OnBannerLoadFailed(const std::string& adUnitId, const AdError& error);
    void OnBannerClicked(const AdInfo& info);

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    const char* TypeName() const override { return "MediationManager"; }

  private:
    AdNetwork* Sdk() const;
    void SetUpInterstitials();
    void SetUpRewardedAds();
    void SetUpBanner();

    bool startedUp_ = false;
    bool interstitialsSetUp_ = false;
    bool rewardedSetUp_ = false;
    bool bannerSetUp_ = false;
    bool bannerShowRequested_ = false;
};

}  // namespace mf
