#pragma once
#include <nlohmann/json.hpp>

namespace mf {

// The ad pacing, the banner and the double-production boost as the `state` reply shows them; each
// is null when its feature is not in the scene.

// {"ready", "timer" (seconds left of the pause), "placement"}.
nlohmann::json InterstitialState();
// {"created", "loaded", "visible"} of the network's banner, plus "requested" (the game asked to
// show it) and "bottomElementsUp".
nlohmann::json BannerState();
// {"active", "secondsLeft", "end"}: "end" is the stored end as a local time
// ("2026-01-01T12:10:00"), null when none is stored.
nlohmann::json DoubleProductionState();

}  // namespace mf
