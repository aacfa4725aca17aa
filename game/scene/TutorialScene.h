#pragma once

namespace mf {

class GameObject;
class Scene;

// The tutorial's screen parts: the step messages with the welcome's Next, the merge finger, the
// animation panel with its sample pieces and flashes; and the simple version's heads-up groups,
// found among the controls built before. Call it after the main screen's controls are built and
// before the save.
void BuildTutorialScene(Scene& scene, GameObject& canvas);

}  // namespace mf
