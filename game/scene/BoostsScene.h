#pragma once

namespace mf {

class Scene;
class GameObject;
class DoubleCoinsProduction;

// The objects BuildBoostsScene made, for tests and tools.
struct BoostsObjects {
    DoubleCoinsProduction* doubleCoinsProduction = nullptr;
    // The boost button on the main screen.
    GameObject* boostButton = nullptr;
    // The boost panel.
    GameObject* panel = nullptr;
    // The group of bottom controls that rises above the banner.
    GameObject* bottomElements = nullptr;
};

// Builds the double-production boost's widgets and wires them to the boost manager of the scene
// (DoubleCoinsProduction, made with the other managers): the boost button at the bottom left with
// its two looks, shine and timer, and the boost panel with its description, timer, fill bar, watch
// button (one of the video buttons) and close button; the boost becomes the payer of its videos.
// Then it gathers the bottom controls (the drop timer, the shop button and the boost button) into
// the group the ad service raises above the banner, and hands the ad service the shop panel. Call it
// after the drops, the shop and the ad objects are built.
BoostsObjects BuildBoostsScene(Scene& scene, GameObject& canvas);

}  // namespace mf
