#pragma once
#include <nlohmann/json.hpp>
#include <string>

namespace mf {

// {"step", "active", "timer" (seconds in the step), "message" (the step message shown, or null),
// "nextShown" (a Next can be pressed: the welcome's or the animation panel's), "panel" (the
// animation panel shows), "finger" (the merge finger shows)}; null without a tutorial.
nlohmann::json TutorialState();
// {"enabled", "activated"}; null without the switch.
nlohmann::json SimpleVersionState();
// The developer panel's `cheat` {"tutorial": N}: Finished during a live tutorial hands the game
// over as the animation panel's Next would; any other step is stored as it is.
void ApplyTutorialCheat(int step);
// `cheat` {"forgetTutorialStep": true}: the stored step is deleted, as from a save written before
// the step was stored (the next start reads the game as a returning player's). CheckTutorialCheat
// answers what is wrong with it (empty when fine or absent).
std::string CheckTutorialCheat(const nlohmann::json& command);
void ApplyForgetTutorialStep(const nlohmann::json& command);

}  // namespace mf
