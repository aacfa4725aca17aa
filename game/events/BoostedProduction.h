#pragma once
#include "game/events/TimedTicketBoost.h"

namespace mf {

class TicketActivated;

// The production boost bought for 1 ticket: every production is tripled for 5 minutes, shown by
// the "X3 COINS PRODUCTION" banner on its row. Its time left is stored under
// "BoostedProductionTimer" like the other timed boosts.
class BoostedProduction : public TimedTicketBoost {
  public:
    static inline BoostedProduction* Instance = nullptr;

    static constexpr const char* kTimerKey = "BoostedProductionTimer";
    // Production is multiplied by this while the boost runs.
    static constexpr double kProductionFactor = 3;
    static constexpr std::string_view kBannerName = "X3 COINS PRODUCTION";

    // Scene-set: the banner's icon and the banner on the row.
    SpriteId icon = 0;
    TicketActivated* ticketActivated = nullptr;

    void StartEffect(float t) override;
    void EndEffect() override;
    bool IsActivated() const { return isActivated; }

    void Awake() override;
    void OnDestroy() override;
    const char* TypeName() const override { return "BoostedProduction"; }

  protected:
    const char* TimerKey() const override { return kTimerKey; }
    void OnLengthened() override;
};

}  // namespace mf
