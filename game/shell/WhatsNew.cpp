/*
 * A while after start, it either notes the current version for a player with hardly any progress
 * or shows the button where the allow flag is 1. Opening the panel sets that flag, so the button
 * appears at the next check.
 */
#include "game/shell/WhatsNew.h"

#include "engine/KeyValueStore.h"
#include "game/board/GameManager.h"

namespace mf::Features::WhatsNew {

void WhatsNew::Start() {
    if (button) button->SetActive(false);
    Invoke("Check", kCheckSeconds, [this] { Check(); });
}

void WhatsNew::Check() {
    KeyValueStore* store = services().store;
    GameManager* gm = GameManager::Instance;
    if (!store || !gm) return;
    // All three must hold: 99 coins with one star is not new.
    bool newPlayer = gm->TotalCoins < 100 && gm->TotalGold <= 0 && gm->TotalStars <= 0;
    if (newPlayer)
        store->SetString(kLastVersionKey, version);
    else if (store->GetInt(kAllowKey, 0) == 1 && button)
        button->SetActive(true);
}

void WhatsNew::OnClick_OpenPanel() {
    if (KeyValueStore* store = services().store) {
        store->SetInt(kAllowKey, 1);
        store->SetString(kLastVersionKey, version);
    }
    if (panel) panel->SetActive(true);
}

void WhatsNew::OnClick_ClosePanel() {
    if (panel) panel->SetActive(false);
}

}  // namespace mf::Features::WhatsNew
