#pragma once
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace mf {

class Scene;
class GameObject;
class AdsManager;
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
    MediationManager* mediationManager = nullptr;
    Ads::VideoButtonsState* videoButtonsState = nullptr;
    Features::VideoWatchedEffect* videoWatchedEffect = nullptr;
    Features::VideoNotAvailableBadge* videoNotAvailableBadge = nullptr;
    AdsCounter* adsCounter = nullptr;
    AdOverlay* adOverlay = nullptr;
};

// Builds the rewarded-video objects of the game scene: the ad service, the mediation wrapper (set up
// from the settings), the video-buttons state, the confirmation panel, the not-available badge, the
// watched-videos counter popup and the video overlay. Call it after the other panels of the canvas
// are built so the panels made here draw over them (the overlay also moves itself on top whenever
// an ad starts). A null canvas puts the widgets under the scene root.
AdsObjects BuildAdsObjects(Scene& scene, GameObject* canvas, const nlohmann::json& adsContent);

}  // namespace mf
