#pragma once

namespace mf {

class Scene;

// Adds the save to the main scene: the save itself (it loads when it starts and writes when the app
// goes to the background or quits), the first-start time, the reset button inside the developer
// panel, and the level holders the save loads into when no feature has made them. The main scene
// builder calls it last, so the board, the roster and the wallet have all started when it loads.
void BuildSave(Scene& scene);

}  // namespace mf
