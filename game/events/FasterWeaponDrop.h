#pragma once
#include "game/events/TimedTicketBoost.h"

namespace mf {

// Faster drops: while it runs the drop timer's period is halved (the bar turns green and shows
// x2) and the music plays at pitch 1.5. Its icon in the events bar shows the time left.
class FasterWeaponDrop : public TimedTicketBoost {
  public:
    static constexpr const char* kTimerKey = "FasterWeaponTimer";
    // Music pitch while the boost runs.
    static constexpr float kMusicPitch = 1.5f;
    // Name of the scene object whose music source plays faster.
    static constexpr const char* kMusicObject = "Music";

    // Scene-set widgets; any of them may be missing.
    // The row's picture in the tickets panel.
    GameObject* icon = nullptr;
    // The events-bar icon shown while the boost runs.
    GameObject* eventIcon = nullptr;

    // Starts the boost for `t` seconds. It is not guarded: a second start halves the period again.
    void StartEffect(float t) override;
    void EndEffect() override;

    const char* TypeName() const override { return "FasterWeaponDrop"; }

  protected:
    const char* TimerKey() const override { return kTimerKey; }
    std::optional<ExtendBonusForVideo::BonusType> OfferedBonus() const override {
        return ExtendBonusForVideo::BonusType::FasterBoxes;
    }

  private:
    void SetMusicPitch(float pitch);
};

}  // namespace mf
