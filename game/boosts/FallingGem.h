#pragma once
#include "engine/GameObject.h"

namespace mf::GemsRain {

// One gem of a rain: it falls straight down from its start to the bottom of the rain in its own
// time, and a tap takes it (one gem, once). The rain keeps its gems and reuses them.
class FallingGem : public Component {
  public:
    // Heights of the fall, in the rain's units.
    static constexpr float kTop = 500;
    static constexpr float kBottom = -500;

    // Sets the gem falling from (x, kTop) to the bottom in `seconds`.
    void Drop(float x, float seconds);
    // The tap: one gem to the wallet, and the gem goes.
    void OnClick_Collect();
    // Falling now (shown and not taken).
    bool Falling() const { return gameObject().activeSelf() && !collected_; }

    void Update() override;
    const char* TypeName() const override { return "GemsRain.FallingGem"; }

  private:
    void Leave();

    float seconds_ = 1;
    float elapsed_ = 0;
    bool collected_ = false;
};

}  // namespace mf::GemsRain
