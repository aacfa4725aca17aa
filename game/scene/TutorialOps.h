#pragma once
#include <nlohmann/json.hpp>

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

}  // namespace mf
