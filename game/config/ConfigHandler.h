#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/GameObject.h"
#include "game/config/ParseJSON.h"

namespace mf {

class AdsManager;
class InterstitialsManager;
class MoreStorms;
class BoxesSpawner;
class WeaponsBoxSpawner;
class GoldenBoxManager;
class DiscoBombManager;
class DiscoBombSpawner;
class DoubleCoinsProduction;
class FastForwardTime;
class DropWeaponBox;
class MagnetMerge;
class FasterWeaponDrop;
class ExtendBonusForVideo;
class UpgradeForVideoIfNotEnoughCoins;
class UpgradesManager;
class SimpleVersion;
class Label;
namespace Features::FlyingItem {
class Move;
class Timer;
}  // namespace Features::FlyingItem
namespace Levels {
class LevelsManager;
}
namespace Upgrades {
class UpgradePrestige;
}

// Writes the values of a parameter set into the components that use them, one key at a time by
// the key table, and reads back what each component now holds.
class ConfigHandler : public Component {
  public:
    static inline ConfigHandler* Instance = nullptr;

    // Scene-set consumers; any may be missing (its keys then change nothing).
    InterstitialsManager* interstitialsManager = nullptr;
    MoreStorms* moreStorms = nullptr;
    BoxesSpawner* boxesSpawner = nullptr;
    WeaponsBoxSpawner* weaponsBoxSpawner = nullptr;
    GoldenBoxManager* goldenBoxManager = nullptr;
    DiscoBombManager* discoBombManager = nullptr;
    DiscoBombSpawner* discoBombSpawner = nullptr;
    DoubleCoinsProduction* doubleCoinsProduction = nullptr;
    FastForwardTime* fastForwardTime = nullptr;
    DropWeaponBox* dropWeaponsBox = nullptr;
    MagnetMerge* magnetMerge = nullptr;
    FasterWeaponDrop* fasterWeaponDrop = nullptr;
    ExtendBonusForVideo* extendBonusForVideo = nullptr;
    UpgradeForVideoIfNotEnoughCoins* upgradeForVideoIfNotEnoughCoins = nullptr;
    UpgradesManager* upgradesManager = nullptr;
    SimpleVersion* simpleVersion = nullptr;
    Features::FlyingItem::Move* flyingItemMove = nullptr;
    Features::FlyingItem::Timer* flyingItemTimer = nullptr;
    Levels::LevelsManager* levelsManager = nullptr;
    Upgrades::UpgradePrestige* upgradePrestige = nullptr;
    // Diagnostic label; may be missing.
    Label* debugText = nullptr;

    // Applies every key of `config` in the design's order. When the simple version must be switched
    // on and this scene is the full one, it stores the switch and answers false without touching
    // any consumer: the caller carries the same set over to the simple scene and applies it there.
    bool ApplyConfig(const parseJSON& config);
    // Applies one cohort value (the banner is not hidden, the interstitial pause not restarted).
    void ApplyParametherFromABTest(std::string_view paramether, const std::string& val);
    // The simple version must be switched on for `config` (stored or served) and this scene is
    // the full one.
    bool NeedsSimpleScene(const parseJSON& config) const;

    // Sets the booster-box pause from the ends applied since the last call, both or neither: a
    // range that would be upside down is refused. Call after a cohort's values.
    void CommitBoxPause();

    // What the consumer of a key holds now, as a text of that key; nullopt when it has none here.
    std::optional<std::string> ConsumerText(std::string_view key) const;
    // The parameter set the game runs on today: each key's consumer value where the scene has one
    // (and it is a valid text of the key), otherwise the key's built-in text.
    parseJSON BuiltInsFromConsumers() const;

    void Awake() override { Instance = this; }
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }
    bool UsesFrameHooks() const override { return false; }
    const char* TypeName() const override { return "ConfigHandler"; }

  private:
    // Applies one key; `fromCohort` selects the cohort's differences.
    void ApplyKey(std::string_view key, const std::string& text, bool fromCohort);
    void Note(std::string_view key, const std::string& text);

    std::optional<float> pendingBoxMin_;
    std::optional<float> pendingBoxMax_;
};

}  // namespace mf
