#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "game/config/Config.h"

namespace mf {

class Scene;
class GameObject;

// What the remote configuration's objects are built with: deployment settings and the app's
// hooks.
struct ConfigSceneSettings {
    // The served file (--config-url); empty: nothing is fetched.
    std::string url;
    double timeoutSeconds = 10;
    // Seeds the cohort draw.
    std::uint64_t drawSeed = 0;
    // A set read by the scene this one replaced.
    std::optional<ConfigHandOff> carried;
    // Asks the app for the simple scene.
    std::function<void(ConfigHandOff)> requestSimpleScene;
    // The scene is the full game on purpose (--full-version).
    bool fullVersion = false;
};

// Builds the "Config" object (Config, ConfigHandler, ABTestsManager) wired to every consumer the
// scene has, and the version label the cohort is shown on. Runs after every other builder.
void BuildConfigScene(Scene& scene, GameObject& canvas, ConfigSceneSettings settings);

}  // namespace mf
