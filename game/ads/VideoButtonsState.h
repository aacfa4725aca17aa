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
    // The grey of buttons that have no grey picture of their own.
    static constexpr Color kGrayTint = Color::Hex(0x8a9496);

    // Adds a video button: its picture is the button's own image; without a grey picture it is
    // tinted grey while no video is ready. It takes the look of the last check at once.
    void Register(Button* button, GameObject* shine = nullptr, SpriteId colorfulSprite = 0,
                  SpriteId graySprite = 0);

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
    static void ApplyLook(VideoButton& entry, bool available);

    // The outcome of the last check: 0 none yet, 1 available, -1 not.
    int lastLook_ = 0;
};

}  // namespace mf::Ads
