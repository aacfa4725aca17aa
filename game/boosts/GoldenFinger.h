#pragma once
#include <cstdint>

#include "game/board/SingletonBehaviour.h"

namespace mf {

class Animator;
class Label;

// The free trial of the golden finger: for 5 minutes (30 with `ActivateFromSurvey`) a golden
// finger sits on the drop bar and taps it for the player, a tap every 0.15 s, each a tenth of a
// drop. The sticky-finger box offers it: tapping the box opens the start panel, whose button starts
// the trial. The trial runs on game time, survives a trip to the background and a restart through
// the stored end ("GoldenFingerTimeToEnd"), and is never stretched by a clock set back.
class GoldenFinger : public SingletonBehaviour<GoldenFinger> {
  public:
    // Stored key of the end of a running trial (the stored date-time form); absent when none runs.
    static constexpr const char* kEndKey = "GoldenFingerTimeToEnd";
    // Trial lengths in seconds.
    static constexpr double kTrialSeconds = 300;
    static constexpr double kSurveyTrialSeconds = 1800;
    // Seconds between two taps of the finger, and the seconds before the start panel opens after
    // the box was tapped.
    static constexpr float kTapEverySeconds = 0.15f;
    static constexpr float kStartPanelDelaySeconds = 0.5f;
    // The name the sticky-finger box carries on the board.
    static constexpr const char* kBoxName = "StickyFingerBox(Clone)";

    // The panels and their animators (scene-set; any may be missing).
    GameObject* StartPanel = nullptr;
    GameObject* EndPanel = nullptr;
    Animator* StartPanelAnimator = nullptr;
    Animator* EndPanelAnimator = nullptr;
    Animator* StartTitleAnimator = nullptr;
    Animator* EndTitleAnimator = nullptr;
    Animator* IconStartAnimator = nullptr;
    Animator* IconEndAnimator = nullptr;
    // The golden finger on the drop bar, shown while the trial runs; it dips with each tap (its
    // animator hears "Tap").
    GameObject* GoldenFingerOnClicker = nullptr;
    // Time left of the trial.
    Label* TimerText = nullptr;
    // The trial runs.
    bool forFreeActivated = false;
    // Seconds left of the trial (double, so five minutes of frames add up to five minutes).
    double timer = 0;
    // The long trial is given (scene-set).
    bool ActivateFromSurvey = false;

    // The sticky-finger box was tapped: it leaves the board (its cell is free again) and the start
    // panel opens a moment later.
    void GiveGoldenFingerForFree();
    // Opens the start panel.
    void GiveGoldenFingerForFreeWithDelay();
    // The start panel's button: the trial starts (a running one goes on as it is).
    void OnClick_TryForFree();
    // The trial is over: the end panel opens, the finger goes.
    void EndGoldenFingerForFree();
    // Ends the trial at once, without the end panel.
    void OnClick_EndGoldenFinger();
    // The end panel's button: it closes.
    void OnClick_CloseEndPanel();
    // A free trial runs now (false without a golden finger in the scene).
    static bool IsForFreeActivated() { return Instance && Instance->forFreeActivated; }
    // Stores the end of a running trial: now plus the seconds left, to the nearest whole one.
    void SaveTimer();
    // Resumes the trial from the stored end when it still lies ahead, never with more time than
    // `limitSeconds`; a past end is cleared.
    void LoadTimer(double limitSeconds);

    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    const char* TypeName() const override { return "GoldenFinger"; }

  private:
    double TrialSeconds() const { return ActivateFromSurvey ? kSurveyTrialSeconds : kTrialSeconds; }
    void StartTrial(double seconds);
    // The finger and the clock go, the stored end is cleared.
    void StopTrial();
    void ShowTimer();
    void ClearStoredEnd();
    std::int64_t NowTicks() const;

    double tapTimer_ = 0;
    // Where the finger rests between taps, and how far a tap dips it.
    static constexpr float kTapDip = 10;
    float fingerRestY_ = 0;
    bool fingerRestKnown_ = false;
    // Whole seconds the clock shows, or -1 before the first.
    int shownSeconds_ = -1;
    // The trial was running when the app went to the background.
    bool pausedWhileActive_ = false;
    // Seconds left when the app went to the background.
    double leftAtPause_ = 0;
    char timerText_[16] = {};
};

}  // namespace mf
