#include "game/ads/MediationManager.h"

#include "engine/AdNetwork.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Services.h"
#include "game/ads/AdsManager.h"
#include "game/ads/VideoButtonsState.h"

namespace mf {

MediationManager* MediationManager::Instance = nullptr;

void MediationManager::Awake() {
    if (Instance && Instance != this) {
        Log::Line("MediationManager: An instance of this singleton already exists.");
        // The whole object goes, as the wrapper's object is its own.
        scene().Destroy(&gameObject());
        return;
    }
    Instance = this;
}

AdNetwork* MediationManager::Sdk() const {
    return Instance == this ? services().ads : nullptr;
}

void MediationManager::OnEnable() {
    if (startedUp_ || Instance != this) return;
    startedUp_ = true;
    AdNetwork* sdk = Sdk();
    if (!sdk) {
        Log::Line("MediationManager: no ad network in this app; rewarded videos are off");
        return;
    }
    sdk->OnInitialised = [this] { OnSdkInitialised(); };
    if (!sdk->IsInitialised()) {
        sdk->Initialise(sdkKey);
        sdk->SetDataProcessingOptions({});
    } else {
        // The SDK outlives the scene (a restarted scene in the same process finds it running) and
        // announces its start only once, so the set-up runs now.
        OnSdkInitialised();
    }
    Invoke("ShowBanner", 10.0f, [this] { ShowBanner(); });
}

void MediationManager::OnDestroy() {
    if (Instance != this) return;
    // The SDK outlives this component: its handlers must not call into a destroyed one.
    if (AdNetwork* sdk = services().ads) {
        sdk->OnInitialised = {};
        sdk->Rewarded = {};
    }
    Instance = nullptr;
}

void MediationManager::OnSdkInitialised() {
    AdNetwork* sdk = Sdk();
    if (!sdk) return;
    // TODO(interstitials and banner): set up interstitials here, before the rewarded ads.
    SetUpRewardedAds();
    // TODO(interstitials and banner): set up the banner here.
    sdk->SetHasUserConsent(true);
}

void MediationManager::SetUpRewardedAds() {
    AdNetwork* sdk = Sdk();
    if (!sdk || rewardedSetUp_) return;
    rewardedSetUp_ = true;
    RewardedEvents& events = sdk->Rewarded;
    events.OnLoaded = [this](const AdInfo& info) { OnRewardedAdLoaded(info); };
    events.OnLoadFailed = [this](const std::string& id, const AdError& error) {
        OnRewardedAdLoadFailed(id, error);
    };
    events.OnDisplayed = [this](const AdInfo& info) { OnRewardedAdDisplayed(info); };
    events.OnDisplayFailed = [this](const AdInfo& info, const AdError& error) {
        OnRewardedAdFailedToDisplay(info, error);
    };
    events.OnClicked = [this](const AdInfo& info) { OnRewardedAdClicked(info); };
    events.OnHidden = [this](const AdInfo& info) { OnRewardedAdHidden(info); };
    events.OnReceivedReward = [this](const AdInfo& info, const AdReward& reward) {
        OnRewardedAdReceivedReward(info, reward);
    };
    LoadRewardedAd();
}

void MediationManager::LoadRewardedAd() {
    if (AdNetwork* sdk = Sdk()) sdk->LoadRewarded(rewardedAdUnitId);
}

bool MediationManager::IsRewardedVideoReady() const {
    AdNetwork* sdk = Sdk();
    return sdk && sdk->IsRewardedReady(rewardedAdUnitId);
}

void MediationManager::ShowRewardedVideo() {
    AdNetwork* sdk = Sdk();
    if (!sdk) return;
    // The SDK itself warns about a show without a ready ad; nothing else is done about it.
    if (sdk->IsRewardedReady(rewardedAdUnitId)) {
        sdk->ShowRewarded(rewardedAdUnitId);
    } else {
        Log::Write("MediationManager: no rewarded ad ready for ", rewardedAdUnitId);
    }
}

void MediationManager::ShowBanner() {
    // TODO(interstitials and banner): ask the SDK to show the banner created at set-up.
}

void MediationManager::OnRewardedAdLoaded(const AdInfo&) {
    if (Ads::VideoButtonsState::Instance) Ads::VideoButtonsState::Instance->CheckVideoAvailability();
}

void MediationManager::OnRewardedAdLoadFailed(const std::string& adUnitId, const AdError& error) {
    Log::Write("MediationManager: rewarded ad for ", adUnitId, " failed to load (", error.code, " ",
               error.message, "); retrying in 3 s");
    Invoke("LoadRewardedAd", 3.0f, [this] { LoadRewardedAd(); });
}

void MediationManager::OnRewardedAdDisplayed(const AdInfo&) {
    if (AdsManager::Instance) AdsManager::Instance->OnRewardedVideoStarted();
}

void MediationManager::OnRewardedAdFailedToDisplay(const AdInfo& info, const AdError& error) {
    Log::Write("MediationManager: rewarded ad for ", info.adUnitId, " failed to display (", error.code, " ",
               error.message, "); reloading");
    LoadRewardedAd();
}

void MediationManager::OnRewardedAdClicked(const AdInfo&) {
    if (AdsManager::Instance) AdsManager::Instance->OnRewardedVideoClicked();
}

void MediationManager::OnRewardedAdHidden(const AdInfo&) {
    if (AdsManager::Instance) AdsManager::Instance->OnRewardedVideoCanceled();
    LoadRewardedAd();
    // The video just shown is used up: the buttons stay grey until the next one has loaded.
    if (Ads::VideoButtonsState::Instance) Ads::VideoButtonsState::Instance->CheckVideoAvailability();
}

void MediationManager::OnRewardedAdReceivedReward(const AdInfo&, const AdReward&) {
    if (!AdsManager::Instance) {
        Log::Line("MediationManager: reward received but no ad service in the scene; nothing paid");
        return;
    }
    AdsManager::Instance->GiveReward();
    AdsManager::Instance->OnRewardedVideoWatched();
}

}  // namespace mf
