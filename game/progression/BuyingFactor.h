#pragma once
#include <cstdint>
#include <string_view>

#include "engine/Sprites.h"
#include "engine/UI.h"

namespace mf {

// How many levels a tap on a buy button buys: one, or as many as the wallet pays.
enum class BuyFactor : std::int32_t { x1 = 0, Max = 1 };

// "x1" or "Max".
std::string_view BuyFactorName(BuyFactor f);

// The x1 / Max switch of the upgrade panel. It starts at x1 every run; the choice is not stored.
class BuyingFactor : public Component {
  public:
    BuyFactor buyFactor = BuyFactor::x1;
    Image* x1Image = nullptr;
    Image* maxImage = nullptr;
    SpriteId x1NormalSpr = 0, x1PressedSpr = 0, maxNormalSpr = 0, maxPressedSpr = 0;

    void SetBuyFactor(BuyFactor bf) { buyFactor = bf; }
    BuyFactor GetBuyFactor() const { return buyFactor; }
    // 0 selects x1, any other value Max; then the two images and every price label follow.
    void OnClick_Switch(int i);
    // The selected half shows its pressed look.
    void UpdateUI();

    const char* TypeName() const override { return "BuyingFactor"; }
    bool UsesFrameHooks() const override { return false; }
};

}  // namespace mf
