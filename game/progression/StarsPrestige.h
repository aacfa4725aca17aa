#pragma once
#include "engine/GameObject.h"

namespace mf::Prestige {

// The tank prestige. Only the production factor exists so far.
// TODO: the tank list and the prestige itself come with the prestige issue.
class StarsPrestige : public Component {
  public:
    static inline StarsPrestige* Instance = nullptr;

    // Production factor of the tanks owned; 1 until tanks exist.
    double GetXFactor() const { return 1.0; }

    void Awake() override { Instance = this; }
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }
    const char* TypeName() const override { return "StarsPrestige"; }
};

}  // namespace mf::Prestige
