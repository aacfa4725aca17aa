#pragma once
#include "game/events/TicketsBoost.h"

namespace mf {

class WeaponBoxManager;

// The weapons delivery bought with tickets: 2 tickets start the delivery of the weapon box feature.
// Without that feature in the scene the offer is hidden and nothing is sold.
class DropWeaponBox : public SpendPanelBoost {
  public:
    // Scene-set: the delivery (the scene's WeaponBoxManager when unset) and the tickets panel's row
    // that offers it.
    WeaponBoxManager* weaponBoxManager = nullptr;
    GameObject* offerRow = nullptr;

    DropWeaponBox() { ticketsCost = 2; }

    // The spend panel's buy button: pays, closes the panel and starts the delivery.
    void OnClick_Activate();
    bool CanBuy() const override { return Delivery() && CanAfford(); }

    void Start() override;
    const char* TypeName() const override { return "DropWeaponBox"; }

  private:
    WeaponBoxManager* Delivery() const;
};

}  // namespace mf
