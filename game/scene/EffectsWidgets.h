#pragma once
#include <filesystem>
#include <vector>

#include "engine/Math.h"
#include "game/shell/Arrow.h"

namespace mf {

class ArrowCollect;
class GameObject;
class Scene;

// The numbers of the visual effects that content/effects.json tunes.
struct EffectsContent {
    float arrowStart = 60;
    float arrowEnd = 120;
    // The dial's zones in needle angles; the multiplier paid is the zone the needle stops in.
    std::vector<Arrow::Zone> zones{{60, 72, 2}, {72, 84, 3}, {84, 96, 4}, {96, 108, 3}, {108, 120, 2}};
    // Whether the level-up and welcome-back videos multiply by the arrow instead of a fixed 3
    // (content/effects.json turns both on).
    bool levelUpArrow = false;
    bool welcomeBackArrow = false;
    float cloudsRepeatRate = 3;
    // Canvas units per second (0.25 of a world unit of 100 canvas units).
    float cloudsSpeed = 25;
    int cloudsMax = 6;
    int particleCount = 12;
    // Canvas units per second (5 world units).
    float particleSpeed = 500;
    float particleDelay = 1;
    float particleDeactivateTime = 3;
};

// Reads content/effects.json; a missing file or a bad entry keeps the built-in value (logged).
EffectsContent LoadEffectsContent(const std::filesystem::path& contentDir);

// The multiplier arrow: a dial of zones labelled "2X", "3X" and "4X", a needle that swings over
// them, and the "X3" label under it. `radius` is the dial's; `position` places the arrow's
// middle. Starts at rest at the first end.
ArrowCollect* MakeMultiplierArrow(Scene& scene, GameObject* parent, Vec2 anchor, Vec2 position, float radius,
                                  const EffectsContent& content);

}  // namespace mf

namespace mf {

class ShineEffect;
struct Services;

// A light band that sweeps across `button` (clipped to it) every few seconds; with `heartbeat` the
// button also swells twice before each sweep. `startWhenShown` starts it whenever it is shown.
ShineEffect* AddShineBand(Scene& scene, GameObject* button, bool heartbeat, bool startWhenShown);

// Builds the visual effects of the main screen: the delayed panels' manager, the shining manager
// (the upgrades button's shine), the clouds over the background and the particle bursts of every
// reward pay-out. Call it once every panel and pay-out effect is built.
void BuildEffectsScene(Scene& scene, GameObject& canvas, GameObject* upgradesButton,
                       const EffectsContent& content);

}  // namespace mf
