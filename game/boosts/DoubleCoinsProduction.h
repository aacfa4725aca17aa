#pragma once
#include "game/board/SingletonBehaviour.h"

namespace mf {

// The double-production boost. Only its switch exists so far.
// TODO: the timer, the video and the panel come with the boost issue.
class DoubleCoinsProduction : public SingletonBehaviour<DoubleCoinsProduction> {
  public:
    // Production is doubled while set.
    bool isActivated = false;
    const char* TypeName() const override { return "DoubleCoinsProduction"; }
};

}  // namespace mf
