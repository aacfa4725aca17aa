#pragma once
#include <string>

#include "engine/GameObject.h"

namespace mf {

class AdNetwork;
struct AdInfo;
struct AdError;
struct AdReward;

// The wrapper over the ad-mediation SDK (services().ads): it initialises the SDK, keeps a rewarded
// ad loaded and turns the SDK's rewarded events into the ad service's steps. The SDK key and the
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
    // Shows the banner.
    void ShowBanner();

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

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    const char* TypeName() const override { return "MediationManager"; }

  private:
    AdNetwork* Sdk() const;
    void SetUpRewardedAds();

    bool startedUp_ = false;
    bool rewardedSetUp_ = false;
};

}  // namespace mf
