#pragma once
#include "engine/GameObject.h"

namespace mf {

// The pinata's head box on the board.
// Only the type exists so far, so a prestige can find the box; the feature's issue fills it.
class PinataHeadBox : public Component {
  public:
    const char* TypeName() const override { return "PinataHeadBox"; }
    bool UsesFrameHooks() const override { return false; }
};

}  // namespace mf
