#pragma once
#include <array>

#include "engine/GameObject.h"

namespace mf {

class Animator;

// The rate part's stars: every second showing (the first, third, ...) plays OpenRateMe, and each
// star starts its "Start" animation 0.35 s after the one before.
class RateMeStars : public Component {
  public:
    static constexpr float kStarStepSeconds = 0.35f;
    std::array<Animator*, 5> stars{};

    // Times shown so far.
    int ShowCount() const { return _playSoundCounter; }

    void OnEnable() override;
    void Update() override;
    const char* TypeName() const override { return "RateMeStars"; }

  private:
    int _playSoundCounter = 0;
    double elapsed_ = 0;
    std::size_t started_ = 0;
};

}  // namespace mf
