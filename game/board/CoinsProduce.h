#pragma once
#include "engine/GameObject.h"
#include "engine/UI.h"

namespace mf {

// The floating "+amount" popup over a cell.
class CoinsProduce : public Component {
  public:
    // The popup's text.
    Label* label = nullptr;
    // Where the popup starts each time.
    Vec2 startOffset{0.6491f, -25};

    // Shows "+" and the text, rising and fading.
    void DisplayProduceCoins(std::string_view text);

    const char* TypeName() const override { return "CoinsProduce"; }

    // How long the popup rises; it shows for the first two thirds of it.
    static constexpr float kRiseSeconds = 1.5f;

  private:
    // Places and fades the popup at a fraction of its flight.
    void Show(float fraction);

    char scratch_[40] = {};
};

}  // namespace mf
