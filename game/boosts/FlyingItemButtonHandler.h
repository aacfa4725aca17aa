#pragma once
#include "engine/GameObject.h"

namespace mf::Features::FlyingItem {

class Timer;

// The tap on the flying item: a video that pays the item's coins, or, with no video loaded, the
// item goes and the countdown starts again.
class ButtonHandler : public Component {
  public:
    Features::FlyingItem::Timer* timer = nullptr;

    void OnClick();
    const char* TypeName() const override { return "Features.FlyingItem.ButtonHandler"; }
    bool UsesFrameHooks() const override { return false; }
};

}  // namespace mf::Features::FlyingItem
