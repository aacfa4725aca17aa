#pragma once
#include "engine/GameObject.h"

namespace mf {

class Scene;

// The start-up loader: a picture of the game's name and a "Loading..." line over the background,
// shown by the window while the game's scene is built. The game scene starts as soon as it is
// built (no fixed wait), so a scripted run, which shows no loader, starts its game at once and
// keeps every timing.
class Preloader : public Component {
  public:
    // Builds the loader's objects under the scene's root: a full-screen background, the title and
    // the loading line (reference canvas 720 x 1280).
    static Preloader* BuildLoaderScene(Scene& scene);
    const char* TypeName() const override { return "Preloader"; }
};

}  // namespace mf
