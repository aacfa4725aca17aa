#pragma once
#include "engine/GameObject.h"

namespace mf {

// The disco bomb effect. Only what production reads exists so far.
// TODO: the effect, its video and timer come with the event-box issue.
class DiscoBombManager : public Component {
  public:
    static inline DiscoBombManager* Instance = nullptr;

    float MultiplySpeedFactor = 2;
    float MulpliplyProfitFactor = 2;
    float Duration = 15;
    // Production is multiplied by MulpliplyProfitFactor while set.
    bool EffectEnabled = false;

    void Awake() override { Instance = this; }
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }
    const char* TypeName() const override { return "DiscoBombManager"; }
};

}  // namespace mf
