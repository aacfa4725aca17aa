#pragma once
#include "engine/GameObject.h"
#include "engine/UI.h"

namespace mf {

class Pinata;

// The pinata's head box on a board cell: a tap starts the pinata; left alone, its bar drains for
// 20 s and it shrinks away.
class PinataHeadBox : public Component {
  public:
    static constexpr float kLifetime = 20;

    // The bar that drains with the time left.
    Image* progressbar = nullptr;
    // Seconds left.
    float timer = 0;
    Pinata* pinata = nullptr;

    // The box's tap.
    void OnClick_Unbox();
    // Gives the box its 20 s.
    void StartTimer() { timer = kLifetime; }
    // The box is shrinking away.
    bool Expiring() const { return expiring_; }

    void Update() override;
    const char* TypeName() const override { return "PinataHeadBox"; }

  private:
    void Expire();
    bool expiring_ = false;
};

}  // namespace mf
