#pragma once
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace mf {

class Scene;
class GameObject;
class AdsManager;
class InterstitialsManager;
class AdBannerView;
class MediationManager;
class AdsCounter;
class AdOverlay;
namespace Ads {
class VideoButtonsState;
}
namespace Features {
class VideoWatchedEffect;
class VideoNotAvailableBadge;
}  // namespace Features

// The deployment settings of the ad service, as content/ads.json gives them.
struct AdsSettings {
    std::string sdkKey;
    std::string rewardedAdUnitId;
    std::string interstitialAdUnitId;
    std::string bannerAdUnitId;
    bool adsCounterEnabled = false;
    int maxAdsCount = 20;
};

// Reads the settings; a missing or mistyped entry is logged and keeps its default (an empty key or
// id, which the ad network refuses with a logged failure), an id of the wrong shape is logged and
// used as given.
AdsSettings ReadAdsSettings(const nlohmann::json& adsContent);

// Reads <contentDir>/ads.json; a missing or malformed file is logged and reads as an empty object.
nlohmann::json LoadAdsContent(const std::filesystem::path& contentDir);

// The components BuildAdsObjects made, for the scene builder's wiring (payers, hooks, video
// buttons) and for tests.
struct AdsObjects {
    AdsManager* adsManager = nullptr;
    InterstitialsManager* interstitialsManager = nullptr;
    MediationManager* mediationManager = nullptr;
    Ads::VideoButtonsState* videoButtonsState = nullptr;
    Features::VideoWatchedEffect* videoWatchedEffect = nullptr;
    Features::VideoNotAvailableBadge* videoNotAvailableBadge = nullptr;
    AdsCounter* adsCounter = nullptr;
    AdOverlay* adOverlay = nullptr;
    AdBannerView* adBannerView = nullptr;
};

// Builds the ad objects of the game scene: the ad service with the interstitial pacing, the mediation
// wrapper (set up from the settings), the video-buttons state, the confirmation panel, the
// not-available badge, the watched-videos counter popup, the bottom banner view and the video
// overlay. Call it after the other panels of the canvas
// are built so the panels made here draw over them (the overlay also moves itself on top whenever
// an ad starts). A null canvas puts the widgets under the scene root.
AdsObjects BuildAdsObjects(Scene& scene, GameObject* canvas, const nlohmann::json& adsContent);

// Puts the bottom banner and then the video overlay above everything built on the canvas so far:
// the banner covers the game as the network's own view would, and a full-screen ad covers both.
void PlaceAdViewsOnTop(const AdsObjects& ads);

}  // namespace mf
