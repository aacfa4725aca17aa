#pragma once
#include <cstdint>
#include <string>

#include "game/board/SingletonBehaviour.h"

namespace mf {

class Image;
class Label;
class Localization;
namespace Features {
class VideoNotAvailableBadge;
}

// The double-production boost: each rewarded video watched from its panel doubles every
// production tick for a number of minutes (10 by default); videos stack by moving the end later,
// never more than two hours ahead. The end is a stored wall-clock time ("TimeToDoubleEffectEnd"),
// so the boost keeps running while the app is closed and resumes at the next start; the offline
// pay-out reads the same key for its bonus.
class DoubleCoinsProduction : public SingletonBehaviour<DoubleCoinsProduction> {
  public:
    // Stored key of the end time, in the stored date-time form.
    static constexpr const char* kEndKey = "TimeToDoubleEffectEnd";
    // Videos never take the end further than this ahead of now.
    static constexpr int kMaxBoostMinutes = 120;
    // Minutes the ticket's bonus extension adds, beyond the cap.
    static constexpr int kExtendBonusMinutes = 10;
    // The watch button shows while less than this minus the boost length remains.
    static constexpr float kWatchButtonLimitMinutes = 125;
    // Seconds after a restore before the shine first shows, and between its shows.
    static constexpr float kShineDelaySeconds = 5;
    static constexpr float kShineRepeatSeconds = 30;
    // Room for the longest clock text the boost shows.
    static constexpr std::size_t kTimerTextCapacity = 48;

    // Scene-set widgets; any of them may be missing.
    // Fill bar of the remaining time (a full bar is two hours).
    Image* TimerSliderImg = nullptr;
    // Remaining time in the panel.
    Label* TimerText = nullptr;
    // The boost panel.
    GameObject* DoubleProductionHUD = nullptr;
    // The panel's watch button.
    GameObject* WatchBtnGO = nullptr;
    // Attention shine on the boost button.
    GameObject* ButtonShine = nullptr;
    // Remaining time on the boost button.
    Label* BoostText = nullptr;
    // The two looks of the boost button.
    GameObject* AvatarEffectEnabled = nullptr;
    GameObject* AvatarEffectDisabled = nullptr;
    Features::VideoNotAvailableBadge* VideoNotAvailableBadge = nullptr;
    // What one video gives, in the panel.
    Label* Description = nullptr;
    // The timer plate on the boost button, shown while the boost runs (simple version).
    GameObject* timerIndicator = nullptr;

    // When the boost ends, in local ticks; 0 when no end is known.
    std::int64_t timeToEffectEnd = 0;
    // Minutes one video adds.
    int boostDurationForOneVideoMin = 10;
    // The watch button shows only while less than this many minutes remain.
    float timeToHideWatchButtonMin = 0;
    // Production is doubled while set.
    bool isActivated = false;
    // Step of the Test_MinusMin control, in minutes.
    int minutes = 10;

    // Restores a running boost from the stored end (runs when the component starts).
    void Init();
    // The boost button: opens the panel.
    void OnClick_OpenHUD();
    // The panel's close button: closes it, a chance for an interstitial.
    void OnClick_CloseHUD();
    // The panel's watch button: a rewarded video for the boost.
    void OnClick_Watch();
    // The boost video was watched: the boost starts or extends, every free cell gets a crate.
    void VideoWatchedCallback();
    // Starts the boost, or moves its end later within the two-hour cap.
    void DoubleProductionStart();
    // The boost is over.
    void DoubleProductionEnd();
    // The ticket's extension: the end moves 10 minutes later, past the cap too.
    void ExtendBonus();
    bool IsActivated() const { return isActivated; }
    // Sets the minutes one video adds (1 to 120; anything else is refused with a log line).
    void SetX2BoostLength(int length);
    // The length of a boost as the panel words it: "10 MINUTES", "1 HOUR", "1.5 HOURS" (in the
    // language of `l10n` when given).
    static std::string TimeFormat(int min, const Localization* l10n = nullptr);
    // Shows / hides the shine of the boost button.
    void StartBounceEffect();
    void StopBounceEffect();
    // Testing controls: the end one hour, or `minutes`, earlier (not stored).
    void Test_MinusHour();
    void Test_MinusMin();

    // Seconds of boost left (0 when none runs).
    double SecondsLeft() const;

    void Start() override;
    void Update() override;
    const char* TypeName() const override { return "DoubleCoinsProduction"; }

  private:
    std::int64_t NowTicks() const;
    void StoreEnd();
    // Brings an end further ahead than the boost can reach back to the cap (a clock set back, a
    // damaged store); true when it did.
    bool ClampEnd(std::int64_t now);
    void ShowLook(bool enabled);
    void ShowTimer(std::int64_t leftTicks);
    void SetBoostText(std::string_view text);

    // The furthest lead the boost itself has granted: the cap, or more after a ticket extension.
    std::int64_t maxLeadTicks_ = 0;
    // The whole seconds the timer texts show, or -1 before the first.
    std::int64_t shownSeconds_ = -1;
    bool showsIdleText_ = false;
    char timerText_[kTimerTextCapacity] = {};
};

}  // namespace mf
