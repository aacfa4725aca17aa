/*
 * Raises one panel for two store problems: damage found at start, and a store that cannot be
 * written, polled until reported. Both messages go through Show, so a later one replaces the text
 * of an earlier one.
 */
#include "game/core/StoreNotice.h"

#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Services.h"
#include "engine/UI.h"

namespace mf {

bool StoreNotice::StoreIsReadOnly() const {
    const KeyValueStore* store = services().store;
    return store && (store->ReadOnly() || store->WritesFailed());
}

bool StoreNotice::StoreWasSetAside() const {
    const KeyValueStore* store = services().store;
    return store && store->DamagedStoreSetAside();
}

void StoreNotice::Show(const std::string& message) {
    if (!panel) return;
    if (text && !message.empty()) text->SetText(message);
    panel->SetActive(true);
    // Without this, a message shown 5 s after another would be hidden after 3 s by the earlier
    // timer.
    CancelInvoke("HideNotice");
    Invoke(
        "HideNotice", kShowSeconds, [this] { panel->SetActive(false); }, true);
}

void StoreNotice::Start() {
    if (!setAsideShown_ && StoreWasSetAside()) {
        setAsideShown_ = true;
        Log::Line("Save: the damaged store was set aside; the player is told");
        Show(setAsideText);
    }
    Update();
}

void StoreNotice::Update() {
    // One virtual call a frame until it has been said; nothing after.
    if (shown_ || !panel || !StoreIsReadOnly()) return;
    // Latched so later frames do not reopen the panel.
    shown_ = true;
    Log::Line("Save: the store cannot be written; the player is told that progress will not be saved");
    Show(notSavedText);
}

void StoreNotice::OnDestroy() {
    // A newer instance may already have registered itself; its pointer must survive.
    if (Instance == this) Instance = nullptr;
}

}  // namespace mf
