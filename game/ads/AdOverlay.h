#pragma once
#include "engine/GameObject.h"

namespace mf {

class Label;

// The video on screen as the player sees it in the window and in headless runs alike: while the ad
// network shows a full-screen ad, a dark panel over everything with a title, the seconds left, a
// close button and a tap area that counts as a click on the ad. It blocks taps underneath while
// shown, and costs no allocation per frame (the countdown text changes only with its second).
class AdOverlay : public Component {
  public:
    // The full-screen panel, shown while an ad plays.
    GameObject* panel = nullptr;
    Label* titleText = nullptr;
    Label* countdownText = nullptr;

    // The close button: the player closes the ad (no reward unless it already played out).
    void OnClick_Close();
    // The tap area: the player taps the ad.
    void OnClick_Ad();

    void Update() override;
    const char* TypeName() const override { return "AdOverlay"; }

  private:
    void ShowCountdown(int seconds);

    bool shown_ = false;
    int shownSecond_ = -1;
};

}  // namespace mf
