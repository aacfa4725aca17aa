/*
 * Sells a weapons delivery for tickets, showing the offer only if Delivery finds a manager.
 */
#include "game/events/DropWeaponBox.h"

#include "engine/Log.h"
#include "game/events/WeaponBoxManager.h"

namespace mf {

void DropWeaponBox::Start() {
    SpendPanelBoost::Start();
    if (offerRow) offerRow->SetActive(Delivery() != nullptr);
}

WeaponBoxManager* DropWeaponBox::Delivery() const {
    return weaponBoxManager ? weaponBoxManager : WeaponBoxManager::Instance;
}

void DropWeaponBox::OnClick_Activate() {
    WeaponBoxManager* delivery = Delivery();
    if (!delivery) {
        Log::Line("DropWeaponBox: no weapons delivery in the scene; no tickets taken");
        return;
    }
    // Comes after the delivery check so tickets are taken only when there is something to start; a
    // failed payment leaves the panel open.
    if (!Pay()) return;
    if (spentTicketsPanel) spentTicketsPanel->SetActive(false);
    delivery->ShowEffect();
}

}  // namespace mf
