#pragma once

namespace mf {

// Frame time of a scene. Game time is scaled by `timeScale`; real time is not.
struct Time {
    float deltaTime = 0;            // seconds of game time in this frame
    float unscaledDeltaTime = 0;    // seconds of real time in this frame
    float timeScale = 1;            // 0 pauses game time, 2 runs it twice as fast
    double time = 0;                // game time since the scene started
    double unscaledTime = 0;        // real time since the scene started
    double timeSinceLevelLoad = 0;  // game time since the scene was loaded
    long frameCount = 0;
    float maximumDeltaTime = 1.0f / 3.0f;  // a long stall counts as this much
};

}  // namespace mf
