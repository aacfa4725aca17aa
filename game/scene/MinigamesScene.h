#pragma once
#include <filesystem>

#include "game/scene/EffectsWidgets.h"

namespace mf {

class Scene;
class GameObject;
class Pinata;
class CardsEventManager;
class ThrowingKnifesManager;
class ThrowingKnifesBoxSpawner;

// The objects BuildMinigamesScene made, for tests and tools.
struct MinigamesObjects {
    Pinata* pinata = nullptr;
    CardsEventManager* cards = nullptr;
    ThrowingKnifesManager* knives = nullptr;
    ThrowingKnifesBoxSpawner* knifeBoxes = nullptr;
};

// Builds the three minigames and wires them into the scene: the pinata with its countdown, overlay,
// cards, flourish and head box template; the cards event with its panel of six cards, its box
// template and the double-drop and power-up indicators beside the board; the throwing-knives duel
// with its panel, win and loss panels and the fight box spawner. Each panel joins UIManager's panels
// with its back action, each video button the video buttons, and each feature pays its videos. Call
// it after the upgrades, the ad objects and the boosts are built. <contentDir>/minigames.json holds
// the numbers a designer tunes (the seconds between pinatas); a missing or malformed file, or a bad
// value, is logged and the built-in value is used.
// The knife loss panel's multiplier arrow takes its zones from `effects`.
MinigamesObjects BuildMinigamesScene(Scene& scene, GameObject& canvas,
                                     const std::filesystem::path& contentDir = {},
                                     const EffectsContent& effects = {});

}  // namespace mf
