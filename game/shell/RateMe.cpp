/*
 * Runs the two-part rating panel and reports how it was answered. DisplayPanel always opens on the
 * love part, OnClick_ShowRatePanel swaps in the rate part, and the other answers close the panel
 * and send a result: 0 for "not really" or later, 1 for never, 5 for rate.
 */
#include "game/shell/RateMe.h"

#include "engine/AnalyticsSdk.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Shell.h"
#include "game/board/SoundManager.h"
#include "game/shell/RateMeBoxSpawner.h"
#include "game/shell/ShellLinks.h"

namespace mf {
namespace {

void Click() {
    if (SoundManager::Instance) SoundManager::Instance->PlaySound(Sounds::ButtonClick);
}

}  // namespace

// Accepting only these characters keeps separators such as '/', '?' and '&' out of the store
// page's address.
bool IsStoreAppId(const std::string& id) {
    if (id.empty() || id.size() > 128) return false;
    for (char c : id)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
              c == '_'))
            return false;
    return true;
}

void RateMe::DisplayPanel() {
    if (!panel) return;
    int tier = RateMeBoxSpawner::Instance ? RateMeBoxSpawner::Instance->lastUnlockedMinionIndex : 0;
    // The tier goes in front of the text, so tier 7 gives "7minion_unlocked"; without a spawner
    // the tier is 0.
    showReason = std::to_string(tier) + "minion_unlocked";
    if (ratePart) ratePart->SetActive(false);
    if (lovePart) lovePart->SetActive(true);
    panel->SetActive(true);
}

void RateMe::OnClick_ShowRatePanel() {
    Click();
    if (lovePart) lovePart->SetActive(false);
    if (ratePart) {
        ratePart->rect.scale = {1, 1};
        ratePart->SetActive(true);
    }
}

void RateMe::OnClick_HideLovePanel() {
    Click();
    Close();
    Send(0);
}

void RateMe::OnClick_Later() {
    Click();
    Close();
    Send(0);
}

void RateMe::OnClick_Rate() {
    Click();
    // The flag holds for this run even without a store, and the stored key carries the answer over
    // to later runs. Both are set before the identifier is checked, so a malformed one still
    // counts as an answer.
    rateButtonPressed = true;
    if (KeyValueStore* store = services().store) store->SetInt(kRatePressedKey, 1);
    if (!IsStoreAppId(storeAppId))
        Log::Line("rate: the store identifier is not set or malformed; the store page is not opened");
    else if (ShellLinks::Instance)
        ShellLinks::Instance->Open(StorePageUrl(storeAppId));
    Send(5);
    Close();
}

void RateMe::OnClick_Never() {
    Click();
    rateButtonPressed = true;
    if (KeyValueStore* store = services().store) store->SetInt(kRatePressedKey, 1);
    Send(1);
    Close();
}

bool RateMe::IsRateButtonPressedBefore() const {
    const KeyValueStore* store = services().store;
    return rateButtonPressed || (store && store->GetInt(kRatePressedKey, 0) == 1);
}

bool RateMe::PanelOpen() const {
    return panel && panel->activeInHierarchy();
}

// The panel is tested first because closing it leaves the rate part's own active flag set.
const char* RateMe::Part() const {
    if (!PanelOpen()) return "none";
    if (ratePart && ratePart->activeSelf()) return "rate";
    return "love";
}

void RateMe::Close() {
    if (panel) panel->SetActive(false);
}

void RateMe::Send(int result) {
    if (AnalyticsSdk* a = services().appEvents)
        a->Track("rate_us",
                 {{"show_reason", showReason}, {"rate_result", static_cast<std::int64_t>(result)}});
}

}  // namespace mf
