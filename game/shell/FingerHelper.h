#pragma once
#include "game/board/SingletonBehaviour.h"

namespace mf {

// The idle hint: a finger pointing at the drop bar. It shows once the player has had more than 5 s
// of free time with a free cell (every panel closed, the tutorial over, no free golden finger
// tapping, a young board of best tier 8 or less); any other moment hides it without losing the
// count, and a tap on the bar starts the count over.
class FingerHelper : public SingletonBehaviour<FingerHelper> {
  public:
    // Seconds of free time before the finger shows.
    static constexpr float kShowAfterSeconds = 5;
    // Past this best tier the player knows the bar: no more hint.
    static constexpr int kLastHintTier = 8;

    // The hint finger.
    GameObject* FingerGO = nullptr;

    // Hides the finger and starts the count over.
    void ResetFingerTimer();
    // Seconds counted so far.
    float FingerTimer() const { return _fingerTimer; }

    void Update() override;
    const char* TypeName() const override { return "FingerHelper"; }

  private:
    void ShowFinger(bool shown);

    float _fingerTimer = 0;
};

}  // namespace mf
