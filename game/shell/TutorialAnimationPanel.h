#pragma once
#include <array>

#include "engine/GameObject.h"
#include "engine/Routine.h"

namespace mf {

class Button;

// The tutorial's short film about merging: two pieces slide together and flash into a third, the
// third and a fourth do it again into a fifth, then the explanation and Next show. Next closes the
// panel (0.5 s) and the tutorial hands the game over.
class TutorialAnimationPanel : public Component {
  public:
    // Seconds of the close before the panel hides.
    static constexpr float kCloseSeconds = 0.5f;
    // The film's length from Play until Next shows.
    static constexpr float kTimelineSeconds = 6;
    // A merge flash bursts out in this time and fades in as long again, from its middle.
    static constexpr float kFlashSeconds = 0.6f;

    // Scene parts; any may be missing.
    GameObject* AnimationPanel = nullptr;
    std::array<GameObject*, 5> Minions{};  // Minion1 to Minion5
    GameObject* Fusion1 = nullptr;
    GameObject* Fusion2 = nullptr;
    GameObject* TextGO = nullptr;
    Button* NextButton = nullptr;

    // Runs the film from the start.
    void Play();
    // Stops the film and hides the panel (the tutorial was finished another way).
    void Stop();
    // The panel's Next: once, while it shows.
    void OnClick_Next();
    bool IsShown() const { return AnimationPanel && AnimationPanel->activeSelf(); }
    bool NextShown() const;
    bool Closing() const { return closing_; }

    const char* TypeName() const override { return "TutorialAnimationPanel"; }

  private:
    Routine Timeline();
    void HideParts();

    RoutineId timeline_{};
    bool running_ = false;
    bool closing_ = false;
};

}  // namespace mf
