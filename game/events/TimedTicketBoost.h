#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "game/core/RewardsOwed.h"
#include "game/events/ExtendBonusForVideo.h"
#include "game/events/TicketsBoost.h"

namespace mf {

class KeyValueStore;
struct Time;

// A ticket boost that runs for a while: buying it starts it for `duration` seconds, or lengthens
// it by as much while it runs. Its timer counts frame time, half of it while the game runs faster
// than normal; it ends at 0. What is left is stored under the boost's key when the app goes to the
// background or quits and resumed at the next start (time spent closed does not count); only a
// finite positive stored value resumes.
class TimedTicketBoost : public TicketsBoost {
  public:
    // Seconds one purchase gives.
    float duration = 300;
    // The longest time left a stored timer is read with (a week: far more than any run of
    // purchases stacks); a longer one is damage, and is read as this.
    static constexpr float kMaxStoredSeconds = 7 * 86400.0f;
    // The boost runs.
    bool isActivated = false;
    // Seconds left while it runs.
    double timer = 0;

    // Scene-set widgets; any of them may be missing.
    // The panel row's timer ("ACTIVE! 04:59"; empty while the boost is off).
    Label* timerText = nullptr;
    // The events bar's timer ("04:59"; "00:00" while the boost is off).
    Label* eventTimer = nullptr;
    // The offer to lengthen the boost by a video as it runs out (none for a boost without one).
    ExtendBonusForVideo* extendBonusForVideo = nullptr;

    // The buy button: lengthens a running boost by `duration` or starts it; refused when the
    // balance does not cover the price.
    void OnClick_Activate();
    // Starts the boost for `t` seconds.
    virtual void StartEffect(float t) = 0;
    // The boost is over.
    virtual void EndEffect() = 0;
    // The extension a video buys: 600 s more, or a new start when the boost has ended.
    void ExtendBonus();
    // Pays a purchase from the record of rewards owed (its source is the boost's stored key): a
    // running boost gets the reward's seconds more, a stopped one starts for them.
    void Deliver(const Reward& reward);

    // Frame time a boost timer counts: the frame's game time, half of it when the game runs at
    // another speed than normal.
    static double BoostFrameTime(const Time& time);

    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

  protected:
    // Stored key of the seconds left.
    virtual const char* TimerKey() const = 0;
    // The bonus the extend offer names for this boost; none when it has no offer.
    virtual std::optional<ExtendBonusForVideo::BonusType> OfferedBonus() const { return std::nullopt; }
    // Called after a running boost got longer.
    virtual void OnLengthened() {}
    // Empties the row timer and resets the bar timer; for EndEffect.
    void ShowStopped();
    // Writes the timers when their whole second changed.
    void ShowTimeLeft();

  private:
    void StoreTimeLeft();
    void StoreTimeLeft(KeyValueStore& store) const;
    // Runs `seconds` more, or starts for them.
    void Lengthen(double seconds);
    // The time left is stored with every save (else at this component's own moments).
    bool storedWithSave_ = false;
    void CheckExtendOffer();

    std::int64_t shownSeconds_ = -1;
    // The row timer's text in the game's language, "{0}" for the clock.
    std::string activeText_ = "ACTIVE! {0}";
    char text_[32] = {};
};

}  // namespace mf
