#pragma once
#include "engine/GameObject.h"

namespace mf {

// The golden weapons box.
// Only the calls that the prestige makes exist so far; the feature's issue fills the class.
class GoldenBoxManager : public Component {
  public:
    static inline GoldenBoxManager* Instance = nullptr;

    // An upgrade prestige: the count of normal drops starts again (the event-box work fills it).
    void OnUpgradesPrestige() {}
    const char* TypeName() const override { return "GoldenBoxManager"; }
};

}  // namespace mf
