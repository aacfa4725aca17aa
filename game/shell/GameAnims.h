#pragma once
#include <functional>

#include "engine/Math.h"

namespace mf {

class GameObject;
class Label;

// Shared animations of the reward screens: a picture that flies to a counter, and a label that
// counts from one amount to another.
class GameAnims {
  public:
    // Flies a copy of `templateGO` under `parent` from local position `start` to `end` in `time`
    // seconds: it grows in, travels, shrinks away, punches `bar`, then `callback` runs and the copy
    // goes. Returns the copy (null when the template or the parent is missing).
    static GameObject* moveLabelAnimation(GameObject* templateGO, GameObject* parent, GameObject* bar,
                                          Vec2 start, Vec2 end, float time, std::function<void()> callback);

    // Counts `label` from oldValue towards newValue in steps of one frame until the fraction passes
    // lerpEndValue, then shows newValue and runs `callback`. The whole count is planned at the call
    // with the frame time of that moment. `round` is accepted for the callers and not used.
    static void lerpTextLabel(Label* label, double oldValue, double newValue, int round,
                              std::function<void()> callback, float lerpEndValue);

    // a + (b - a) * f.
    static double lerp(double a, double b, float f) { return a + (b - a) * static_cast<double>(f); }

    // Frame time a count is planned with when the frame time is not usable (a paused game, the very
    // first frame): one frame of the 40-frames-per-second loop.
    static constexpr float kFallbackFrameTime = 1.0f / 40.0f;
};

}  // namespace mf
