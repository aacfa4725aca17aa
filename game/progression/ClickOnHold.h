#pragma once
#include "engine/EventSystem.h"
#include "engine/UI.h"

namespace mf {

class ClickOnHoldHelper;
class UpgradeUIItem;

// Buying on a buy button: a tap buys once when the finger lifts; a finger held on the button buys
// again and again, first after holdTime and then every clickTime, while the wallet pays.
class ClickOnHold : public Component, public IPointerDownHandler, public IPointerUpHandler {
  public:
    // Seconds before holding starts to repeat, and between repeats.
    float holdTime = 0.5f;
    float clickTime = 0.095f;
    float timer = 0;
    bool pointerDown = false;
    bool holdTimePassed = false;
    // The row it buys for and the button's picture.
    UpgradeUIItem* upgrade = nullptr;
    Image* button = nullptr;
    // A purchase refreshes the main-screen markers at once.
    bool updateNotificationIcon = false;
    ClickOnHoldHelper* clickOnHoldHelper = nullptr;

    // The finger is down: the hold starts.
    void OnPointerDown();
    // The finger lifts (or the hold is ended from outside): one purchase attempt.
    void OnPointerUp();
    // One purchase attempt through the row, then the short-of-coins offer when the wallet is short.
    void Click();
    // The held look: dark green while affordable, pressed gray otherwise.
    void DisplayGreenDarkSprite();

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void Update() override;
    const char* TypeName() const override { return "ClickOnHold"; }
};

}  // namespace mf
