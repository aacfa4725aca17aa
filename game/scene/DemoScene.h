#pragma once

namespace mf {
class Scene;

// A small scene that shows the platform layer end to end: a piece to drag between grid cells,
// a button, and a label that counts time.
void BuildDemoScene(Scene& scene);
}  // namespace mf
