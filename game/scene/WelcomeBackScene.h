#pragma once
#include <filesystem>

#include "game/scene/EffectsWidgets.h"

namespace mf {

class Scene;
class GameObject;
class WelcomeBack;
class RewardEffect;

// The components BuildWelcomeBackScene made, for tests and tools.
struct WelcomeBackObjects {
    WelcomeBack* welcomeBack = nullptr;
    RewardEffect* rewardEffect = nullptr;
    RewardEffect* tripleRewardEffect = nullptr;
};

// Builds the offline earnings: the WelcomeBack manager, the welcome-back panel (times away and with
// double production, the rolling amounts, the watch, collect and close buttons, the multiplier
// arrow), the doubled panel shown after a watched video, and the two coin flights that pay them.
// Both panels are listed in UIManager.allPanels, the watch button joins the video buttons, and
// WelcomeBack.OnVideoWatched becomes the payer of WelcomeBack videos. Call it after the top bar and
// the level-up panel and the rewarded-video objects exist. `effects` sets the arrow's zones and
// whether the video multiplies by it.
WelcomeBackObjects BuildWelcomeBackScene(Scene& scene, GameObject& canvas,
                                         const EffectsContent& effects = {});

}  // namespace mf
