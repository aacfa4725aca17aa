#pragma once
#include "engine/GameObject.h"

namespace mf::Features::FlyingItem {

// The countdown of the flying item.
// Only the calls that the board makes exist so far; the feature's issue fills the class.
class Timer : public Component {
  public:
    static inline Timer* Instance = nullptr;

    // Starts the countdown.
    void StartTimer() {}
    const char* TypeName() const override { return "Timer"; }
};

}  // namespace mf::Features::FlyingItem
