#pragma once
#include <cstdint>
#include <string_view>

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Sprites.h"
#include "engine/UI.h"

namespace mf {

// One row of the weapon shop: a tier for sale, its price growing with every purchase, and the buy,
// locked and watch-a-video buttons.
class MinionItem : public Component {
  public:
    // Name of the picture that stands for a tier not reached yet.
    static constexpr std::string_view kUnknownSpriteName = "box - unknown";
    // Growth of the price per purchase: the single-precision 1.15, applied once per count.
    static constexpr double kPriceGrowth = static_cast<double>(1.15f);

    // The tier sold (1 or more).
    std::int32_t Index = 1;
    Image* MinionImage = nullptr;
    Label* MinionNameText = nullptr;
    Label* PriceText = nullptr;
    Label* ProduceCoinsText = nullptr;
    GameObject* BuyBtnGO = nullptr;
    // The buy button's colour while the coins cover the price, and while they do not.
    Color affordableColor = Color::Hex(0x27ae60);
    Color unaffordableColor = Color::Hex(0x7f8c8d);
    GameObject* LockedBtnGO = nullptr;
    GameObject* WatchBtnGO = nullptr;
    bool Locked = true;
    // Purchases counted from 1.
    std::int32_t HowManyBought = 1;
    // The row's own animation ("Start" after a purchase).
    Animator* rowAnimation = nullptr;

    // Sets the price from a base price: grown once per purchase count, and shown.
    void UpdatePrice(double price);
    // Opens the row for a tier: name, picture and price, buy button instead of the locked one.
    void Unlock(std::int32_t index, std::string_view minionName, SpriteId minionSpr, double price);
    // Full opacity when the price is within totalCoins, half otherwise.
    void CheckBuyButtonTransparancy(double totalCoins);
    // The buy button: charges the price and drops a crate of this row's tier on a free cell.
    void OnClick_Buy();
    // Shows the watch button (rows for tier 1 and up); HideWatchGO hides it.
    void DisplayWatchGO();
    void HideWatchGO();
    // The watch button: offers this row's tier for a rewarded video.
    void OnClick_WatchVideo();

    // The current price (0 until first set).
    double Price() const { return _price; }

    void OnEnable() override;
    const char* TypeName() const override { return "MinionItem"; }

  private:
    // Sets the price from the shop's base price when it is not set yet; false without one.
    bool EnsurePrice();

    double _price = 0;
    char priceScratch_[32] = {};
};

}  // namespace mf
