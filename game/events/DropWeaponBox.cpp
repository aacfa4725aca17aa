/*
 * Sells the weapons delivery for tickets: the offer row shows only when a delivery is found, and a
 * purchase pays and starts it inside one store batch.
 */
#include "game/events/DropWeaponBox.h"

#include "engine/KeyValueStore.h"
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
    // Checked before Pay, so a click without a delivery costs nothing.
    if (!delivery) {
        Log::Line("DropWeaponBox: no weapons delivery in the scene; no tickets taken");
        return;
    }
    // The tickets spent and the pieces they buy are stored in one batch.
    KeyValueStore* store = services().store;
    if (store) store->BeginBatch();
    // A refused payment drops the batch and starts no delivery.
    if (!Pay()) {
        if (store) store->RollbackBatch();
        return;
    }
    if (spentTicketsPanel) spentTicketsPanel->SetActive(false);
    delivery->ShowEffect();
    if (store) store->CommitBatch();
}

}  // namespace mf
