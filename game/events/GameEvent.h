#pragma once
#include "engine/GameObject.h"

namespace mf {

// The data of an event box on the board.
// Only the type exists so far, so a prestige can find the boxes; the feature's issue fills it.
class GameEvent : public Component {
  public:
    const char* TypeName() const override { return "GameEvent"; }
    bool UsesFrameHooks() const override { return false; }
};

}  // namespace mf
