/*
 * Checks at start whether the key-value store is read-only and, if so, shows a panel for a fixed
 * time.
 */
#include "game/core/StoreNotice.h"

#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Services.h"

namespace mf {

bool StoreNotice::StoreIsReadOnly() const {
    const KeyValueStore* store = services().store;
    return store && store->ReadOnly();
}

void StoreNotice::Start() {
    if (shown_ || !StoreIsReadOnly() || !panel) return;
    shown_ = true;
    Log::Line("Save: the store cannot be written; the player is told that progress will not be saved");
    panel->SetActive(true);
    Invoke(
        "HideNotice", kShowSeconds, [this] { panel->SetActive(false); }, true);
}

void StoreNotice::OnDestroy() {
    // Another instance may have taken over the pointer in Awake; it is then left alone.
    if (Instance == this) Instance = nullptr;
}

}  // namespace mf
