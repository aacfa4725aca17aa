#pragma once
#include "engine/GameObject.h"

namespace mf {

// The scene-wide switch between the full game and the simple version (on by default).
// TODO: the heads-up groups it shows come with the simple-version issue.
class SimpleVersion : public Component {
  public:
    static inline SimpleVersion* Instance = nullptr;

    bool Enabled = true;
    // The switch as the game reads it: on unless a live switch says otherwise.
    static bool IsEnabled() { return !Instance || Instance->Enabled; }

    void Awake() override { Instance = this; }
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }
    const char* TypeName() const override { return "SimpleVersion"; }
};

}  // namespace mf
