#pragma once
#include "game/scene/EffectsWidgets.h"

namespace mf {

class Scene;
class GameObject;
class LevelSystem;
class RewardEffect;
namespace Levels {
class LevelsManager;
}

// The components BuildLevelsScene made.
struct LevelsObjects {
    Levels::LevelsManager* levelsManager = nullptr;
    LevelSystem* levelSystem = nullptr;
    RewardEffect* coinsRewardEffect = nullptr;
    GameObject* levelUpPanel = nullptr;
};

// Builds the player level: the level bar with its badge on the main screen, the level-up panel with
// its collect and video buttons, the flying-coin pay-out and the older level holder; lists the panel
// in UIManager.allPanels, hands the video button to the video buttons and makes the level system the
// payer (and the cancel hook) of its videos. The reward reads the weapon-tier upgrade's row, which
// the upgrades builder hands to LevelsManager.betterBoxesUpgrade. Call it after the top bar is
// built. A null canvas uses the scene root. With `effects.levelUpArrow` the video multiplies by the
// panel's swinging arrow instead of a fixed 3.
LevelsObjects BuildLevelsScene(Scene& scene, GameObject* canvas, const EffectsContent& effects = {});

}  // namespace mf
