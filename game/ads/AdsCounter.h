#pragma once
#include "engine/GameObject.h"
#include "engine/Routine.h"

namespace mf {

class Image;
class Label;

// The watched-videos counter: a popup slides in from the top, fills its slider by one video and
// shows "n/max", then slides out. At the limit it shows the success panel instead, and from then on
// no interstitial is shown ("AdsCounterMaxReached", which stays 1 once set).
class AdsCounter : public Component {
  public:
    // Stored count of watched videos.
    static constexpr const char* kCountKey = "AdsCounter";
    // 1 once the limit was reached.
    static constexpr const char* kMaxReachedKey = "AdsCounterMaxReached";
    // Heights of the popup's top-anchored position: shown and tucked away above the screen.
    static constexpr float kShownY = -152.61f;
    static constexpr float kHiddenY = 100.0f;

    // Whether the counter counts at all (scene setting).
    bool isEnabled = false;
    // The popup.
    GameObject* parentRect = nullptr;
    // The popup's fill.
    Image* slider = nullptr;
    Label* countText = nullptr;
    int maxAdsCount = 20;
    GameObject* successPanel = nullptr;
    GameObject* raysRect = nullptr;
    // Watched videos so far, loaded from the store when first enabled.
    int adsCount = 0;

    // Counts one watched video, with the popup's animation (a routine of about 4.5 s).
    void IncreaseCounter();

    void OnEnable() override;
    const char* TypeName() const override { return "AdsCounter"; }

  private:
    Routine IncreaseCounterRoutine();
    void ShowCount();
    float Fraction() const;

    bool loaded_ = false;
};

}  // namespace mf
