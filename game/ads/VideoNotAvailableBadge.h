#pragma once
#include "engine/GameObject.h"

namespace mf::Features {

// A badge that tells the player no video is ready. Only hiding it does anything; the hooks for video
// buttons and panels are kept so their bindings have a target.
class VideoNotAvailableBadge : public Component {
  public:
    GameObject* badge = nullptr;
    bool anyPanelActive = false;

    // Hides the badge and forgets that a panel with video buttons is open.
    void HideBadge();
    // A video button was tapped: nothing to do.
    void OnClick_AnyVideoButton() {}
    // A panel with video buttons closed: nothing to do.
    void CloseAnyPanelWithVideoButton() {}

    const char* TypeName() const override { return "Features.VideoNotAvailableBadge"; }
};

}  // namespace mf::Features
