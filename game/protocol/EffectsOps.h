#pragma once
#include <nlohmann/json.hpp>

namespace mf {

class ArrowCollect;

// A multiplier arrow as `state` shows it: {"angle" (degrees), "multiplier", "label", "rotating"};
// null without one.
nlohmann::json ArrowState(const ArrowCollect* arrow);

// Adds the visual effects' parts of `state`: `welcomeBack` and `levelUp` (their panels and arrows)
// and `effects` (the particle bursts on their way, the clouds, the shining buttons, the delayed
// panels), and the knife loss panel's arrow to `knives`.
void AddEffectsState(nlohmann::json& state);

}  // namespace mf
