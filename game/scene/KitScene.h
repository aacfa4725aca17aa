#pragma once
#include <filesystem>
#include <string>

namespace mf {

class Scene;
class GameObject;

// The numbers and settings of the cross-promotion kit that the scene sets (content/crosspromo.json),
// with the deployment's overrides from the command line.
struct KitContent {
    // The production server base (https); --kit-url replaces it.
    std::string productionBase = "https://kit.mergeforge.example/api/v2";
    int androidAppID = 0;
    int appleAppID = 0;
    // The full-screen placement name the developer panel's kit button shows.
    std::string devPlacement = "interstitial";
    float maxVideoPrepareSeconds = 10;
    float videoPrepareSeconds = 0.5f;
    float videoDurationSeconds = 5;
};

// Reads content/crosspromo.json; a missing or malformed value is logged and the built-in one kept.
KitContent LoadKitContent(const std::filesystem::path& contentDir);

// Creates the kit's manager (never started by the game) with its panel templates, and the
// developer panel's kit button (shown with --dev-panel).
void BuildKitScene(Scene& scene, GameObject& canvas, const KitContent& content, bool showDevButton);

}  // namespace mf
