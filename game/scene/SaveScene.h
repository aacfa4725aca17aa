#pragma once

namespace mf {

class Scene;

// What the notice says when this session's progress cannot be saved (a translation term).
inline constexpr const char* kStoreNoticeTerm = "Progress cannot be saved on this device right now";
inline constexpr const char* kStoreSetAsideTerm =
    "Your saved game was damaged and was set aside; a new game starts";

// Adds the save to the main scene: the save itself (it loads when it starts and writes when the app
// goes to the background or quits), the first-start time, the reset button on a hidden developer
// panel, and the level holders the save loads into when no feature has made them. The main scene
// builder calls it last, so the board, the roster and the wallet have all started when it loads.
void BuildSave(Scene& scene);

}  // namespace mf
