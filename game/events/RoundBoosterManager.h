#pragma once
#include "engine/GameObject.h"

namespace mf {

// The round booster offers.
// Only the calls that the prestige makes exist so far; the feature's issue fills the class.
class RoundBoosterManager : public Component {
  public:
    static inline RoundBoosterManager* Instance = nullptr;

    // An upgrade prestige ends any offer or booster (the round-booster work fills it).
    void OnUpgradesPrestige() {}
    const char* TypeName() const override { return "RoundBoosterManager"; }
};

}  // namespace mf
