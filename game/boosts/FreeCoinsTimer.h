#pragma once
#include <cstdint>
#include <string>

#include "engine/GameObject.h"

namespace mf {

class Image;
class Label;

namespace Features::FreeCoinsWithTimer {

class FreeCoinsWithTimer;

// The two-hour wait of the free coins, on the wall clock: its end is stored ("TimeToNextFreeCoins")
// so it runs while the app is closed. An end further ahead than two hours (a clock set back, a
// damaged store) is brought back to two hours from now; no readable end means nothing to wait for.
class Timer : public Component {
  public:
    // Stored key of the end, in the stored date-time form.
    static constexpr const char* kEndKey = "TimeToNextFreeCoins";
    // Seconds of the wait.
    static constexpr double kWaitSeconds = 7200;

    // "free in: 1h:59m" while waiting, empty once free; the same without the prefix, "FREE!" once free.
    Label* timer1Text = nullptr;
    Label* timer2Text = nullptr;
    // Fills with the time left (full at two hours).
    Image* timerSliderImg = nullptr;
    // The bar behind the slider and timer1Text: shown only while waiting (an empty bar says nothing).
    GameObject* timerBar = nullptr;
    // The wait runs.
    bool isActivated = false;
    // When it ends, in local ticks.
    std::int64_t timeToEnd = 0;
    // Told when the wait ends (same object).
    FreeCoinsWithTimer* freeCoins = nullptr;

    // The wait starts: two hours from now, stored.
    void Add2HoursToTimer();
    // The wait is over.
    void OnTimerEnd();
    // Seconds left (0 when not waiting).
    double SecondsLeft() const;

    void Start() override;
    void Update() override;
    const char* TypeName() const override { return "Features.FreeCoinsWithTimer.Timer"; }

  private:
    std::int64_t NowTicks() const;
    void StoreEnd();
    void ShowLeft(std::int64_t leftTicks);

    // The minutes the texts show, or -1 before the first.
    std::int64_t shownMinutes_ = -1;
    // The first timer's text in the game's language, "{0}" for the clock.
    std::string freeInText_ = "free in: {0}";
    char text_[48] = {};
};

}  // namespace Features::FreeCoinsWithTimer
}  // namespace mf
