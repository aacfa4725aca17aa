/*
 * Keeps an upgrade's level in step between memory, the key-value store and the shortcut's label,
 * and works out what a level costs. Loading reads the stored level, brings it into range and hands
 * it to the concrete upgrade through ApplyLoadedLevel. A purchase or a reset changes CurrentLevel
 * first, then stores it, then redraws it. Nothing here takes payment or tests the level cap during
 * a purchase, so callers check CanBuyMore and WalletCanPay before they call OnUpgradeBought.
 */
#include "game/progression/UpgradeBase.h"

#include <cmath>

#include "engine/KeyValueStore.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Services.h"
#include "engine/UI.h"
#include "game/board/GameManager.h"
#include "game/config/SimpleVersion.h"
#include "game/progression/UpgradeUIItem.h"

namespace mf {

std::string_view CurrencyName(Currency c) {
    return c == Currency::Gems ? "Gems" : "Coins";
}

bool WalletCanPay(Currency currency, double price) {
    GameManager* gm = GameManager::Instance;
    if (!gm || !std::isfinite(price)) return false;
    switch (currency) {
        case Currency::Coins:
            return gm->TotalCoins >= price;
        case Currency::Gems:
            return gm->TotalGems >= price;
    }
    // Reached only by a currency value outside the two enumerators, which can pay for nothing.
    return false;
}

void WriteLevelLabel(Label& label, std::int32_t level) {
    Localization* l10n = label.scene().services().localization;
    std::string text = l10n ? l10n->Localize("LVL") : std::string("LVL");
    // Widened before the addition, so the largest 32-bit level cannot overflow. Level 0 is written
    // as 1.
    text += std::to_string(static_cast<long long>(level) + 1);
    label.SetText(text);
}

void UpgradeBase::Awake() {
    ReloadLevel();
}

void UpgradeBase::LoadLevel() {
    KeyValueStore* store = services().store;
    std::int32_t stored = store ? store->GetInt(LevelKey(), 0) : 0;
    // With MaxLevel 50 the top is 49, so a stored 60 is read as 49 and a stored -3 as 0. A
    // MaxLevel of 1 or less leaves only level 0.
    std::int32_t top = MaxLevel > 1 ? MaxLevel - 1 : 0;
    CurrentLevel = stored;
    if (stored < 0 || stored > top) {
        CurrentLevel = stored < 0 ? 0 : top;
        Log::Write("upgrade level under ", LevelKey(), " is ", stored, "; read as ", CurrentLevel);
    }
}

void UpgradeBase::StoreLevel() {
    if (KeyValueStore* store = services().store) store->SetInt(LevelKey(), CurrentLevel);
}

void UpgradeBase::OnUpgradeBought() {
    ++CurrentLevel;
    StoreLevel();
    UpdateLevelText();
}

void UpgradeBase::ResetUpgrade() {
    CurrentLevel = 0;
    StoreLevel();
    if (UIItem) UIItem->UpdateUI(this);
    UpdateLevelText();
}

void UpgradeBase::UpdateLevelText() {
    if (Label* label = ShortcutLevelText()) WriteLevelLabel(*label, CurrentLevel);
}

bool UpgradeBase::IsOffered() const {
    return OfferedIn(SimpleVersion::IsEnabled());
}

void UpgradeBase::ReloadLevel() {
    // The order matters: ApplyLoadedLevel and the label both work from the CurrentLevel that
    // LoadLevel has just set.
    LoadLevel();
    ApplyLoadedLevel();
    UpdateLevelText();
}

double UpgradeBase::PriceAtLevel(std::int32_t level) const {
    // With BasePrice 100 and PriceMultiplier 1.5, level 3 costs 100 * 1.5 * 1.5 * 1.5 = 337.5. A
    // negative level skips the loop and costs BasePrice.
    std::int32_t bound = MaxLevel < kMaxLevelBound ? MaxLevel : kMaxLevelBound;
    if (level > bound) level = bound;
    double price = BasePrice;
    // Repeated multiplication, as the prices have always been computed; once infinite it stays so.
    for (std::int32_t i = 0; i < level && std::isfinite(price); ++i) price *= PriceMultiplier;
    return price;
}

}  // namespace mf
