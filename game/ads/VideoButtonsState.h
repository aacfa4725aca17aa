#pragma once
#include <vector>

#include "engine/GameObject.h"
#include "game/ads/VideoButton.h"

namespace mf::Ads {

// Keeps every video button of the screens in step with the availability of rewarded videos:
// colourful, animated and tappable while a video is ready, grey and still otherwise. It checks 1 s
// after creation, whenever a rewarded ad finishes loading and when a feature opens a panel with
// video buttons. One per scene, reached through Instance.
class VideoButtonsState : public Component {
  public:
    // The live instance, or null.
    static VideoButtonsState* Instance;

    // Every video button of the screens, set by the scene builder.
    std::vector<VideoButton> Buttons;

    // Asks whether a video is ready (starting a load when not) and gives every button that has a
    // Button the matching look.
    void CheckVideoAvailability();
    // Gives every button the enabled look without asking the ad network.
    void SetAvailable();

    void Awake() override;
    void OnDestroy() override;
    const char* TypeName() const override { return "Ads.VideoButtonsState"; }

  private:
    void ApplyLook(bool available);
};

}  // namespace mf::Ads
