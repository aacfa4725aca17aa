#pragma once
#include "game/progression/UpgradeBase.h"

namespace mf {

// The gem upgrade of gem rains: 6 s less between two rains per level.
class MoreStorms : public UpgradeBase {
  public:
    // The shortest wait between two rains, whatever the level and the base waits.
    static constexpr float kMinTimeBetweenStorms = 30.0f;
    // Seconds taken off the wait per level.
    static constexpr float kSecondsPerLevel = 6.0f;

    // Rains seen so far (stored under "PassedStormsCount", loaded with the level).
    int passedStormsCount = 0;
    // Base waits before the first, the second and every later rain, in seconds.
    float frequencyPinataFirst = 180;
    float frequencyPinataSecond = 240;
    float frequencyPinataThird = 300;

    std::string_view LevelKey() const override { return "UpgradeMoreStormsLevel"; }
    // The base wait for the rains seen, minus 6 s per level, never under kMinTimeBetweenStorms.
    float GetTimeBetweenStorms() const;
    // One more rain seen, stored.
    void OnStormEnded();
    const char* TypeName() const override { return "MoreStorms"; }

  protected:
    void LoadLevel() override;
};

}  // namespace mf
