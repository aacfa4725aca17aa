/*
 * Connects the ad SDK in services().ads to the game: starts it, registers callbacks for rewarded
 * ads, interstitials and the banner, and keeps ads loading. OnEnable leads to OnSdkInitialised,
 * through the SDK's announcement or directly, and that runs three set-ups, each registering its
 * handlers before its first request. From there the callbacks drive the cycle: a closed or
 * undisplayable full-screen ad is reloaded at once, and a failed load is retried after a delay.
 * Outcomes go on to the ad service, the pacing, the video buttons and the analytics when those
 * exist. OnDestroy detaches the handlers, which capture this object.
 */
#include "game/ads/MediationManager.h"

#include "engine/AdNetwork.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Services.h"
#include "game/ads/AdAnalytics.h"
#include "game/ads/AdsManager.h"
#include "game/ads/InterstitialsManager.h"
#include "game/ads/VideoButtonsState.h"

namespace mf {

// The header only declares this static member, so it needs its one definition here; it stays null
// until Awake.
MediationManager* MediationManager::Instance = nullptr;

namespace {

// The log texts in OnInterstitialLoadFailed and OnBannerLoadFailed spell out 3 s and 5 s, so a
// change to these two delays must be made there too.
constexpr float kInterstitialRetrySeconds = 3;
constexpr float kBannerRecreateSeconds = 5;
constexpr std::uint32_t kBannerBackground = 0xFFFFFFFFu;

// Shares "video_ads_watch" with the interstitials; the type "banner" tells the two apart in the
// analytics.
void SendBannerEvent(std::string_view result) {
    if (AdAnalytics::Instance)
        AdAnalytics::Instance->SendAdEvent("video_ads_watch", "banner", "bottom", result);
}

}  // namespace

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
    // Gives the SDK to the live wrapper alone. A duplicate, or an app without an ad network, gets
    // null, and callers take null as nothing to do.
    return Instance == this ? services().ads : nullptr;
}

void MediationManager::OnEnable() {
    // An object that is disabled and enabled again must not start up twice, and a duplicate must
    // not start at all. The flag is set before the SDK check, so a missing ad network is logged
    // once and not tried again.
    if (startedUp_ || Instance != this) return;
    startedUp_ = true;
    AdNetwork* sdk = Sdk();
    if (!sdk) {
        Log::Line("MediationManager: no ad network in this app; rewarded videos are off");
        return;
    }
    // The handler is in place before Initialise is called, so the announcement cannot arrive with
    // nobody listening.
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
        sdk->Interstitial = {};
        sdk->Banner = {};
        // The banner is this wrapper's view; it goes with it rather than stay on screen unowned.
        if (bannerSetUp_) sdk->DestroyBanner(bannerAdUnitId);
    }
    Instance = nullptr;
}

void MediationManager::OnSdkInitialised() {
    AdNetwork* sdk = Sdk();
    if (!sdk) return;
    SetUpInterstitials();
    SetUpRewardedAds();
    SetUpBanner();
    sdk->SetHasUserConsent(true);
}

void MediationManager::SetUpInterstitials() {
    AdNetwork* sdk = Sdk();
    // The flag makes a repeated call do nothing; it would otherwise register the handlers again
    // and start another load.
    if (!sdk || interstitialsSetUp_) return;
    interstitialsSetUp_ = true;
    InterstitialEvents& events = sdk->Interstitial;
    events.OnLoaded = [this](const AdInfo& info) { OnInterstitialLoaded(info); };
    events.OnLoadFailed = [this](const std::string& id, const AdError& error) {
        OnInterstitialLoadFailed(id, error);
    };
    events.OnDisplayFailed = [this](const AdInfo& info, const AdError& error) {
        OnInterstitialFailedToDisplay(info, error);
    };
    events.OnDisplayed = [this](const AdInfo& info) { OnInterstitialDisplayed(info); };
    events.OnClicked = [this](const AdInfo& info) { OnInterstitialClicked(info); };
    events.OnHidden = [this](const AdInfo& info) { OnInterstitialHidden(info); };
    // The load comes last so that its result, success or failure, finds the handlers already
    // registered; the other two set-ups keep the same order.
    LoadInterstitial();
}

void MediationManager::SetUpBanner() {
    AdNetwork* sdk = Sdk();
    if (!sdk || bannerSetUp_) return;
    bannerSetUp_ = true;
    BannerEvents& events = sdk->Banner;
    events.OnLoaded = [this](const AdInfo& info) { OnBannerLoaded(info); };
    events.OnLoadFailed = [this](const std::string& id, const AdError& error) {
        OnBannerLoadFailed(id, error);
    };
    events.OnClicked = [this](const AdInfo& info) { OnBannerClicked(info); };
    // Expanded and collapsed need nothing.
    events.OnExpanded = {};
    events.OnCollapsed = {};
    CreateBanner();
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

void MediationManager::LoadInterstitial() {
    if (AdNetwork* sdk = Sdk()) sdk->LoadInterstitial(interstitialAdUnitId);
}

bool MediationManager::IsInterstitialReady() const {
    AdNetwork* sdk = Sdk();
    return sdk && sdk->IsInterstitialReady(interstitialAdUnitId);
}

void MediationManager::ShowInterstitial() {
    AdNetwork* sdk = Sdk();
    if (!sdk) return;
    // The pacing object is optional. With it, its placement goes along to the SDK, and
    // availability is reported before the show starts, so "video_ads_available" precedes
    // "video_ads_started" in the analytics.
    InterstitialsManager* pacing = InterstitialsManager::Instance;
    if (sdk->IsInterstitialReady(interstitialAdUnitId)) {
        if (pacing) pacing->OnInterstitialVideoAvailable();
        sdk->ShowInterstitial(interstitialAdUnitId, pacing ? std::string_view(pacing->placement) : "");
    } else {
        if (pacing) pacing->OnInterstitialVideoNotAvailable();
        // Nothing is shown later for this request; the load only prepares an ad for a following
        // one.
        LoadInterstitial();
    }
}

void MediationManager::CreateBanner() {
    AdNetwork* sdk = Sdk();
    if (!sdk) return;
    sdk->CreateBanner(bannerAdUnitId, BannerPosition::BottomCenter, kBannerBackground);
    // A created banner starts hidden; one the game had on screen goes back on screen, or a failed
    // refresh would take the banner away for the rest of the session.
    if (bannerShowRequested_) sdk->ShowBanner(bannerAdUnitId);
}

void MediationManager::ShowBanner() {
    AdNetwork* sdk = Sdk();
    if (!sdk) return;
    // The wish is stored even when there is no banner yet. If the set-up finishes 12 s after
    // OnEnable, the call at 10 s finds no banner state and only sets the flag, and CreateBanner
    // then shows the banner.
    bannerShowRequested_ = true;
    // Before the set-up has created the banner, the creation shows it.
    if (sdk->BannerState(bannerAdUnitId)) sdk->ShowBanner(bannerAdUnitId);
}

void MediationManager::HideBanner() {
    // Cleared before the SDK is consulted, so a re-creation already scheduled by a failed load
    // leaves the new banner hidden.
    bannerShowRequested_ = false;
    AdNetwork* sdk = Sdk();
    if (sdk && sdk->BannerState(bannerAdUnitId)) sdk->HideBanner(bannerAdUnitId);
}

void MediationManager::OnRewardedAdLoaded(const AdInfo&) {
    if (Ads::VideoButtonsState::Instance) Ads::VideoButtonsState::Instance->CheckVideoAvailability();
}

void MediationManager::OnRewardedAdLoadFailed(const std::string& adUnitId, const AdError& error) {
    Log::Write("MediationManager: rewarded ad for ", adUnitId, " failed to load (", error.code, " ",
               error.message, "); retrying in 3 s");
    // A load that fails again comes back here, so the tries go on, 3 s after each failure, with no
    // limit on their number.
    Invoke("LoadRewardedAd", 3.0f, [this] { LoadRewardedAd(); });
}

void MediationManager::OnRewardedAdDisplayed(const AdInfo&) {
    if (AdsManager::Instance) AdsManager::Instance->OnRewardedVideoStarted();
}

void MediationManager::OnRewardedAdFailedToDisplay(const AdInfo& info, const AdError& error) {
    Log::Write("MediationManager: rewarded ad for ", info.adUnitId, " failed to display (", error.code, " ",
               error.message, "); reloading");
    // There is no wait here: the reload follows directly, and if it fails, OnRewardedAdLoadFailed
    // takes over with its delay.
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
    // Without the ad service there is nobody to pay, so the reward is logged and dropped.
    // Otherwise GiveReward runs before OnRewardedVideoWatched.
    if (!AdsManager::Instance) {
        Log::Line("MediationManager: reward received but no ad service in the scene; nothing paid");
        return;
    }
    AdsManager::Instance->GiveReward();
    AdsManager::Instance->OnRewardedVideoWatched();
}

// Needs no action, because ShowInterstitial asks the SDK for readiness at the moment of the
// request.
void MediationManager::OnInterstitialLoaded(const AdInfo&) {}

void MediationManager::OnInterstitialLoadFailed(const std::string& adUnitId, const AdError& error) {
    Log::Write("MediationManager: interstitial for ", adUnitId, " failed to load (", error.code, " ",
               error.message, "); retrying in 3 s");
    Invoke("LoadInterstitial", kInterstitialRetrySeconds, [this] { LoadInterstitial(); });
}

void MediationManager::OnInterstitialDisplayed(const AdInfo&) {
    if (InterstitialsManager::Instance) InterstitialsManager::Instance->OnInterstitialVideoStarted();
}

void MediationManager::OnInterstitialFailedToDisplay(const AdInfo& info, const AdError& error) {
    Log::Write("MediationManager: interstitial for ", info.adUnitId, " failed to display (", error.code, " ",
               error.message, "); reloading");
    LoadInterstitial();
}

void MediationManager::OnInterstitialClicked(const AdInfo&) {
    if (InterstitialsManager::Instance) InterstitialsManager::Instance->OnInterstitialVideoClicked();
}

void MediationManager::OnInterstitialHidden(const AdInfo&) {
    if (InterstitialsManager::Instance) InterstitialsManager::Instance->OnInterstitialVideoWatched();
    LoadInterstitial();
}

void MediationManager::OnBannerLoaded(const AdInfo& info) {
    // The first load only sets the flag. With three loads and the banner hidden during the second,
    // one "watched" is sent, for the third.
    if (!bannerLoaded) {
        bannerLoaded = true;
    } else if (AdNetwork* sdk = Sdk()) {
        // A refresh behind a hidden banner was seen by nobody.
        const BannerView* banner = sdk->BannerState(info.adUnitId);
        if (banner && banner->visible) SendBannerEvent("watched");
    }
    if (AdsManager::Instance) AdsManager::Instance->OnBannerLoaded();
}

void MediationManager::OnBannerLoadFailed(const std::string& adUnitId, const AdError& error) {
    Log::Write("MediationManager: banner for ", adUnitId, " failed to load (", error.code, " ", error.message,
               "); recreating it in 5 s");
    // Only one re-creation may be pending. If loads fail at 0 s and 2 s, the first timer is
    // dropped and CreateBanner runs once, at 7 s.
    CancelInvoke("CreateBanner");
    Invoke("CreateBanner", kBannerRecreateSeconds, [this] { CreateBanner(); });
}

void MediationManager::OnBannerClicked(const AdInfo&) {
    SendBannerEvent("clicked");
}

}  // namespace mf
