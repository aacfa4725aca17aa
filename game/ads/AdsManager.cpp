/*
 * Carries a rewarded video from request to payment and decides when the banner may show. A request
 * stores its purpose in currVideoType, reports availability and goes to MediationManager; the
 * started, clicked, watched and canceled handlers and GiveReward then read that purpose back, so
 * it must not change while an ad is on screen. Payment goes through callbacks registered per
 * purpose, with the super upgrade kept apart because its payer also needs the row. Banner calls
 * are forwarded to the same wrapper, and a loaded banner raises the bottom elements.
 */
#include "game/ads/AdsManager.h"

#include "engine/AdNetwork.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Services.h"
#include "game/ads/AdAnalytics.h"
#include "game/ads/EventAnalyticsManager.h"
#include "game/ads/InterstitialsManager.h"
#include "game/ads/MediationManager.h"
#include "game/config/SimpleVersion.h"
#include "game/shell/TutorialManager.h"

namespace mf {

AdsManager* AdsManager::Instance = nullptr;

namespace {
constexpr std::string_view kAdType = "rewarded";
}  // namespace

// The first instance wins; a later one destroys itself and leaves Instance alone.
void AdsManager::Awake() {
    if (Instance && Instance != this) {
        Log::Line("AdsManager: An instance of this singleton already exists.");
        scene().Destroy(this);
        return;
    }
    Instance = this;
}

void AdsManager::OnDestroy() {
    // A rejected duplicate is destroyed too, and must not clear the pointer to the instance in
    // use.
    if (Instance == this) Instance = nullptr;
}

// Replaces any earlier payer for the purpose; an empty function removes it, and HasPayer then
// answers false. The validity check must come first because the purpose is used as an array index.
void AdsManager::SetPayer(VideoType vt, std::function<void()> payer) {
    if (!IsValidVideoType(vt)) {
        Log::Write("AdsManager: no purpose ", static_cast<int>(vt), "; payer ignored");
        return;
    }
    if (vt == VideoType::SuperUpgrade) {
        Log::Line("AdsManager: the super upgrade is paid to its row (SetSuperUpgradePayer); payer ignored");
        return;
    }
    payers_[static_cast<std::size_t>(vt)] = std::move(payer);
}

bool AdsManager::HasPayer(VideoType vt) const {
    if (!IsValidVideoType(vt)) return false;
    if (vt == VideoType::SuperUpgrade) return static_cast<bool>(superUpgradePayer_);
    return static_cast<bool>(payers_[static_cast<std::size_t>(vt)]);
}

void AdsManager::SetSuperUpgradePayer(std::function<void(Object& row)> payer) {
    superUpgradePayer_ = std::move(payer);
}

bool AdsManager::AdOnScreen() const {
    AdNetwork* ads = services().ads;
    return ads && ads->Showing();
}

void AdsManager::ShowRewardedVideo(VideoType vt) {
    if (!IsValidVideoType(vt)) {
        Log::Write("AdsManager: no purpose ", static_cast<int>(vt), "; video not requested");
        return;
    }
    if (AdOnScreen()) {
        Log::Write("AdsManager: a video is on screen; request for ", VideoTypeName(vt), " ignored");
        return;
    }
    // Set only after the on-screen check: a request made during a level-up video would otherwise
    // redirect that video's reward and events to its own purpose.
    currVideoType = vt;
    // The availability found here is only reported. The request goes on to the wrapper even when
    // no video is ready.
    SendVideoAvailableEvent(vt);
    if (!MediationManager::Instance) {
        Log::Line("AdsManager: no mediation wrapper in the scene; no video shown");
        return;
    }
    MediationManager::Instance->ShowRewardedVideo();
}

void AdsManager::ShowRewardedVideoForSuperUpgrade(Object* row) {
    // ShowRewardedVideo checks this as well, but only after the row below would have been
    // replaced, and the video now playing would then pay the wrong row.
    if (AdOnScreen()) {
        Log::Line("AdsManager: a video is on screen; super upgrade request ignored");
        return;
    }
    upgrade = row;
    ShowRewardedVideo(VideoType::SuperUpgrade);
}

// Not a pure query: when nothing is ready it starts a load and still answers false, so a later
// call may answer true.
bool AdsManager::IsVideoAvailable() {
    MediationManager* mediation = MediationManager::Instance;
    if (!mediation) {
        Log::Line("AdsManager: no mediation wrapper in the scene; no video available");
        return false;
    }
    if (mediation->IsRewardedVideoReady()) return true;
    mediation->LoadRewardedAd();
    return false;
}

void AdsManager::SendVideoAvailableEvent(VideoType vt) {
    // Purposes without a placement report nothing and, as they ask nothing, start no load either.
    if (PlacementName(vt).empty()) return;
    // Asked before looking for AdAnalytics, so the load starts even in a scene without analytics.
    bool available = IsVideoAvailable();
    if (AdAnalytics::Instance)
        AdAnalytics::Instance->SendAdEvent("video_ads_available", kAdType, PlacementName(vt),
                                           available ? "success" : "not_available");
}

void AdsManager::GiveReward() {
    // Kept locally because a payer may request another video, which changes currVideoType before
    // the UnlockCell test below.
    VideoType vt = currVideoType;
    if (vt == VideoType::SuperUpgrade) {
        PaySuperUpgrade();
    } else if (IsValidVideoType(vt)) {
        // A copy: the payer may set another payer for its own purpose while it runs.
        std::function<void()> payer = payers_[static_cast<std::size_t>(vt)];
        if (payer) payer();
    }
    // This and the two notifications after it run even when no payer was set or the upgrade row is
    // gone: they count the video, not the payment.
    if (vt != VideoType::UnlockCell && onAnyVideoWatchedUnlockCell) onAnyVideoWatchedUnlockCell();
    if (InterstitialsManager::Instance) InterstitialsManager::Instance->OnAnyVideoWatched();
    if (EventAnalyticsManager::Instance) EventAnalyticsManager::Instance->TrackEvent("rewarded_shown");
}

void AdsManager::PaySuperUpgrade() {
    // The row can disappear while the video plays, so it is looked up only now, at payment.
    Object* row = upgrade.Get();
    if (!row) {
        Log::Line("AdsManager: super upgrade video watched but its upgrade row is gone; nothing paid");
        return;
    }
    if (!superUpgradePayer_) {
        Log::Line("AdsManager: super upgrade video watched but no super upgrade payer is set; nothing paid");
        return;
    }
    // Called through a copy, so the payer may replace superUpgradePayer_ while it runs.
    std::function<void(Object&)> payer = superUpgradePayer_;
    payer(*row);
}

void AdsManager::SendRewardedEvent(std::string_view eventName, std::string_view result) const {
    std::string_view placement = PlacementName(currVideoType);
    if (placement.empty() || !AdAnalytics::Instance) return;
    AdAnalytics::Instance->SendAdEvent(eventName, kAdType, placement, result);
}

void AdsManager::OnRewardedVideoStarted() {
    // Both flags belong to one video. A click left over from the last one would turn this one's
    // "watched" into "clicked" and silence its "canceled".
    isVideoWasClicked = false;
    isVideoWasWatched = false;
    SendRewardedEvent("video_ads_started", "start");
}

void AdsManager::OnRewardedVideoClicked() {
    isVideoWasClicked = true;
    SendRewardedEvent("video_ads_watch", "clicked");
}

void AdsManager::OnRewardedVideoWatched() {
    // A click takes precedence: the result sent is "clicked", and isVideoWasWatched stays false.
    if (isVideoWasClicked) {
        OnRewardedVideoClicked();
        return;
    }
    isVideoWasWatched = true;
    SendRewardedEvent("video_ads_watch", "watched");
}

void AdsManager::OnRewardedVideoCanceled() {
    // Closing an ad after a click or a full watch is not a cancel, so neither the event nor the
    // level-up callback fires.
    if (isVideoWasClicked || isVideoWasWatched) return;
    SendRewardedEvent("video_ads_watch", "canceled");
    if (currVideoType == VideoType::LevelUp && onLevelUpVideoCanceled) onLevelUpVideoCanceled();
}

void AdsManager::ShowBanner() {
    if (!TutorialManager::TutorialFinished()) return;
    if (ShopPanel && ShopPanel->activeInHierarchy()) return;
    if (!BannerEnabledInConfig) {
        Log::Line("AdsManager: the banner is turned off by the configuration; not shown");
        return;
    }
    if (MediationManager::Instance) MediationManager::Instance->ShowBanner();
}

void AdsManager::ShowBannerWithDelay(int seconds) {
    // The conditions in ShowBanner are tested when the delay ends, so a shop opened in the
    // meantime still keeps the banner away.
    Invoke("ShowBanner", static_cast<float>(seconds), [this] { ShowBanner(); });
}

void AdsManager::HideBanner() {
    if (MediationManager::Instance) MediationManager::Instance->HideBanner();
}

// Turning the banner on only records the permission; it appears at the next ShowBanner. Turning it
// off hides it at once.
void AdsManager::OnLoadedBannerSettingsFromConfig(bool bannerEnable) {
    BannerEnabledInConfig = bannerEnable;
    if (!bannerEnable) HideBanner();
}

void AdsManager::OnBannerLoaded() {
    // The banner covers the bottom 90 units in either version, so the bottom rows rise in both.
    SetBottomElementsPos(true);
}

void AdsManager::OnFinishTutorial() {
    if (SimpleVersion::IsEnabled()) SetBottomElementsPos(true);
}

void AdsManager::SetBottomElementsPos(bool up) {
    // Repeated banner loads ask for the same position, and this keeps them from restarting the
    // move.
    if (up == bottomElementsUp) return;
    bottomElementsUp = up;
    if (!bottomElementsRT) return;
    Tweens& tweens = scene().tweens();
    // A move still under way is stopped first, or two tweens would drive the same position towards
    // different heights.
    tweens.Kill(bottomElementsRT);
    tweens.MoveAnchoredY(bottomElementsRT, up ? kBottomElementsUpY : 0.0f, kBottomElementsMoveSeconds);
}

}  // namespace mf
