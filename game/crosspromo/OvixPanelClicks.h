#pragma once
#include <functional>

#include "engine/GameObject.h"

namespace mf {

// The ad area and the close area of a full-screen panel. A panel answers one tap only: two taps
// in one frame (or a tap on each area) open the store once and report once.
class OvixPanelClicks : public Component {
  public:
    void SetOnAdClickListener(std::function<void()> f) { adClickBehaviour = std::move(f); }
    void SetOnVoidClickListener(std::function<void()> f) { voidClickBehaviour = std::move(f); }
    // The ad area was tapped.
    void OnAdClick();
    // The close area or the background was tapped.
    void OnVoidClick();
    // Whether the ad area takes taps yet (a video's only once it plays).
    bool adAreaOpen = true;
    // The panel has had its one tap.
    bool answered() const { return answered_; }

    std::function<void()> adClickBehaviour;
    std::function<void()> voidClickBehaviour;
    const char* TypeName() const override { return "OvixPanelClicks"; }

  private:
    bool answered_ = false;
};

}  // namespace mf
