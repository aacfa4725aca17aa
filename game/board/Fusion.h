#pragma once
#include "engine/GameObject.h"

namespace mf {

// A one-shot merge effect that removes itself when its animation ends.
class Fusion : public Component {
  public:
    // Seconds the effect plays.
    float length = 0.4f;
    // Destroys the effect object.
    void RemoveEffect();
    void Start() override;
    const char* TypeName() const override { return "Fusion"; }
};

}  // namespace mf
