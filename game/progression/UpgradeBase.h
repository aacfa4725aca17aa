#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/GameObject.h"
#include "engine/Sprites.h"

namespace mf {

class Label;
class UpgradeUIItem;

// Which wallet amount pays for an upgrade; stored and scripted by its integer value.
enum class Currency : std::int32_t { Coins = 0, Gems = 1 };

// "Coins" or "Gems".
std::string_view CurrencyName(Currency c);

// A permanent, levelled improvement bought with coins or gems. Each concrete upgrade is one
// component that keeps its level under its own stored key; what a level does is the concrete
// upgrade's business.
//
// Level rules: the upgrade is maxed at MaxLevel - 1 levels and a purchase is allowed while the
// level is at most MaxLevel - 2; the price of level L is BasePrice multiplied L times by
// PriceMultiplier.
class UpgradeBase : public Component {
  public:
    // The highest MaxLevel the scene may give: it bounds every price loop.
    static constexpr std::int32_t kMaxLevelBound = 1000;

    // Display name, description and icon (shown by the row, not read by the rules).
    std::string Name;
    std::string Description;
    SpriteId Icon = 0;
    // The row of the upgrade panel that shows and buys this upgrade.
    UpgradeUIItem* UIItem = nullptr;
    // Price of the first level, and its growth per level.
    double BasePrice = 1;
    double PriceMultiplier = 1;
    // Level bound (at most MaxLevel - 1 levels can be bought).
    std::int32_t MaxLevel = 1;
    ::mf::Currency Currency = ::mf::Currency::Coins;
    // Levels bought so far, 0 in a new game.
    std::int32_t CurrentLevel = 0;

    // The key the level is stored under ("UpgradeFasterBoxesLevel").
    virtual std::string_view LevelKey() const = 0;
    // One level more: stores it and applies what the level does.
    virtual void OnUpgradeBought();
    // Back to level 0, stored (the prestige resets of coin upgrades); the row and the shortcut's
    // label show it.
    virtual void ResetUpgrade();
    // The level label of the upgrade's main-screen shortcut, if it has one.
    virtual Label* ShortcutLevelText() const { return nullptr; }
    // Shows the level on the shortcut's label.
    void UpdateLevelText();

    // The level shown to the player: CurrentLevel + 1.
    std::int32_t ShownLevel() const { return CurrentLevel + 1; }
    bool IsMaxed() const { return CurrentLevel >= MaxLevel - 1; }
    bool CanBuyMore() const { return CurrentLevel <= MaxLevel - 2; }
    // Price of a level: BasePrice multiplied `level` times by PriceMultiplier, with the level kept
    // within 0 to MaxLevel; infinite once it overflows.
    double PriceAtLevel(std::int32_t level) const;
    // Price of the next level (of level CurrentLevel).
    double NextPrice() const { return PriceAtLevel(CurrentLevel); }

    // Reads the stored level again and applies it as at creation (the developer panel).
    void ReloadLevel();

    // Whether the upgrade panel sells this upgrade in the simple version or the full one: a level
    // is sold only where something in that version reads it. An upgrade not sold keeps its stored
    // level.
    virtual bool OfferedIn(bool /*simpleVersion*/) const { return true; }
    // OfferedIn for the version that runs.
    bool IsOffered() const;

    // At creation: loads the level and applies it.
    void Awake() override;
    const char* TypeName() const override { return "UpgradeBase"; }
    bool UsesFrameHooks() const override { return false; }

  protected:
    // Reads CurrentLevel from the store. A level outside 0 to MaxLevel - 1 (a damaged store) is
    // logged and kept within those bounds in memory; the stored value is left as it is.
    virtual void LoadLevel();
    // What the loaded level does at creation (the drop period, the gold, the board's minimum tier).
    // The scene sets an upgrade's values before it is created, so they are in place here.
    virtual void ApplyLoadedLevel() {}
    // Writes CurrentLevel under the key.
    void StoreLevel();
};

// An upgrade that the rest of the game reaches through its static Instance.
template <class T>
class InstancedUpgrade : public UpgradeBase {
  public:
    static inline T* Instance = nullptr;

    void Awake() override {
        Instance = static_cast<T*>(this);
        UpgradeBase::Awake();
    }
    void OnDestroy() override {
        if (Instance == static_cast<T*>(this)) Instance = nullptr;
    }
};

// Whether the wallet holds a price in a currency (equality pays). A price that is not a finite
// number is never payable: paying it would turn the wallet into NaN.
bool WalletCanPay(Currency currency, double price);

// Writes a level label: the translation of "LVL" followed by the shown level (level + 1).
void WriteLevelLabel(Label& label, std::int32_t level);

}  // namespace mf
