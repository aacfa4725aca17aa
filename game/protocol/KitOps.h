#pragma once
#include <nlohmann/json.hpp>

namespace mf {

class GameApp;

// The cross-promotion kit's part of `state`: {state, placements, downloads, failedDownloads,
// retryImpressionIDs, panel, delegate, natives, pendingNative, mediaFolder}; null without the kit.
nlohmann::json KitState();
// The `kit` op: {"call": a host operation by its name, with its arguments as fields} calls the kit
// as a host would ("Init", "IsReady", "CreateFullscreenPlacement", "CreateNativePlacement",
// "CreateSquareVideoPlacement", "ShowInterstitial", "GetNativeInfos", "GetSquareVideoInfos",
// "HandleNativeClick", "HandleVideoClick", "SetLevel"), and steers what stands in for the
// platform ("SetOrientation" {landscape}, "SetVideoPlayer" {prepareSeconds, durationSeconds}).
nlohmann::json KitOp(GameApp& app, const nlohmann::json& command);

}  // namespace mf
