#pragma once
#include <functional>
#include <string_view>

#include "engine/GameObject.h"
#include "engine/Sprites.h"

namespace mf {
class Image;
class Label;
}  // namespace mf

namespace mf::Features {

// The confirmation panel a feature shows after paying a video's reward ("MAGNET IS WORKING FOR 3
// MIN NOW! Hurray!"), with an icon and a close button. A tap in the first 0.5 s is ignored so the
// tap that ended the video does not close it unseen. One per scene, reached through Instance.
class VideoWatchedEffect : public Component {
  public:
    // The live instance, or null.
    static VideoWatchedEffect* Instance;

    GameObject* panel = nullptr;
    Label* descriptionText = nullptr;
    Image* icon = nullptr;
    // Runs when the panel is closed.
    std::function<void()> closeCollback;
    // Closing is allowed (0.5 s after the panel was shown).
    bool canClose = false;

    // Shows the panel with a text and an icon; the callback runs when the player closes it.
    void ShowEffect(std::string_view description, SpriteId iconSpr, std::function<void()> closePanelCollback);
    // The close button: hides the panel and runs the callback, once closing is allowed.
    void OnClick_Close();
    // The panel of the live instance is on screen.
    static bool Shown() { return Instance && Instance->panel && Instance->panel->activeInHierarchy(); }

    void Awake() override;
    void OnDestroy() override;
    const char* TypeName() const override { return "Features.VideoWatchedEffect"; }
};

}  // namespace mf::Features
