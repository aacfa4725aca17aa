#pragma once
#include "engine/GameObject.h"

namespace mf::StickyFinger {

// The tap on the sticky-finger box: the free golden finger is offered.
class BoxButton : public Component {
  public:
    void OnClick_Box();
    const char* TypeName() const override { return "StickyFinger.BoxButton"; }
    bool UsesFrameHooks() const override { return false; }
};

}  // namespace mf::StickyFinger
