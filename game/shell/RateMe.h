#pragma once
#include <string>

#include "game/board/SingletonBehaviour.h"

namespace mf {

// The rate panel: a "love it?" part, then a part that asks for a rating in the store. Every
// answer closes the panel and sends one "rate_us" event; Rate and Never stop the rate box for good.
class RateMe : public SingletonBehaviour<RateMe> {
  public:
    static constexpr const char* kRatePressedKey = "RatePressed";

    GameObject* panel = nullptr;
    GameObject* lovePart = nullptr;
    GameObject* ratePart = nullptr;
    // The app's identifier in the platform store (checked before use).
    std::string storeAppId;
    bool rateButtonPressed = false;
    std::string showReason;

    void DisplayPanel();
    // "Love it": the rate part.
    void OnClick_ShowRatePanel();
    // "Not really".
    void OnClick_HideLovePanel();
    void OnClick_Later();
    void OnClick_Rate();
    void OnClick_Never();
    bool IsRateButtonPressedBefore() const;
    bool PanelOpen() const;
    // "love", "rate" or "none".
    const char* Part() const;

    const char* TypeName() const override { return "RateMe"; }

  private:
    void Close();
    void Send(int result);
};

// Whether `id` reads as a store identifier: 1 to 128 letters, digits, '.' and '_'.
bool IsStoreAppId(const std::string& id);

}  // namespace mf
