#pragma once
#include "engine/GameObject.h"

namespace mf {

class Label;

// The bottom banner as the player sees it, in the window and in headless runs alike: it mirrors
// the ad network's banner of the mediation wrapper's unit, shown while that banner is visible and
// has a loaded creative, and a tap on it is a tap on the banner. It costs no allocation per frame
// (the creative's text changes only with a refresh).
class AdBannerView : public Component {
  public:
    // The banner strip, shown while the network shows a loaded banner.
    GameObject* banner = nullptr;
    // Names the creative on screen, so each refresh is seen.
    Label* creativeText = nullptr;

    // The tap on the banner.
    void OnClick_Banner();

    void Update() override;
    const char* TypeName() const override { return "AdBannerView"; }

  private:
    void ShowCreative(int creative);

    bool shown_ = false;
    int shownCreative_ = -1;
};

}  // namespace mf
