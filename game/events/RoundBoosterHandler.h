#pragma once
#include "engine/GameObject.h"

namespace mf {

// The running round boosters. Only the coin switches that production reads exist so far.
// TODO: the boosters' timers come with the round-booster issue.
class RoundBoosterHandler : public Component {
  public:
    static inline RoundBoosterHandler* Instance = nullptr;

    // Production x2 while set.
    bool CoinsBoosterActivated = false;
    // Production x10 while set (x20 with the x2 one).
    bool CoinsBoosterX10Activated = false;
    // The frenzy runs: the music stays fast when a faster drop ends.
    bool FrenzyActivated = false;

    // End the coin, magnet and speed boosters (the round-booster work fills them).
    void StopCoins() {}
    void StopMagnet() {}
    void StopSpeedUp() {}

    // The cards event's longer boosters (the round-booster work fills them).
    void StartMagnetFromCardEvent() {}
    void StartCoinsX2FromCardEvent() {}
    void StartCoinsX10FromCardEvent() {}

    void Awake() override { Instance = this; }
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }
    const char* TypeName() const override { return "RoundBoosterHandler"; }
};

}  // namespace mf
