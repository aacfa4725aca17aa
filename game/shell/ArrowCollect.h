#pragma once
#include "engine/GameObject.h"

namespace mf {

// The swinging multiplier arrow of the reward panels; its multiplier is the zone it points at.
// Only the calls that the level-up panel makes exist so far; the visual-effects issue fills the class.
class ArrowCollect : public Component {
  public:
    int multiplier = 3;

    // Starts the swing.
    void StartRotate() {}
    // Stops the swing, keeping the last multiplier.
    void Stop() {}
    const char* TypeName() const override { return "ArrowCollect"; }
};

}  // namespace mf
