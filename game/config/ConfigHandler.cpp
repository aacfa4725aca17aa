/*
 * Carries the texts of a parameter set into the scene's components and reads them back as texts.
 * ApplyConfig settles the simple version first, then feeds keys to ApplyKey, which checks a text
 * against the key table and writes it into the matching consumer. ApplyParametherFromABTest sends
 * one cohort value down the same path. The two booster-box ends wait in pending fields until
 * CommitBoxPause writes them together. In the other direction, ConsumerText reads a component's
 * present value and BuiltInsFromConsumers gathers those into a new set. A key with a branch in
 * ApplyKey needs a counterpart in ConsumerText to be readable.
 */
#include "game/config/ConfigHandler.h"

#include <charconv>
#include <cmath>

#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Services.h"
#include "engine/UI.h"
#include "game/ads/AdsManager.h"
#include "game/ads/InterstitialsManager.h"
#include "game/boosts/DoubleCoinsProduction.h"
#include "game/boosts/FlyingItemMove.h"
#include "game/boosts/FlyingItemTimer.h"
#include "game/config/SimpleVersion.h"
#include "game/events/BoxesSpawner.h"
#include "game/events/DiscoBombManager.h"
#include "game/events/DiscoBombSpawner.h"
#include "game/events/DropWeaponBox.h"
#include "game/events/ExtendBonusForVideo.h"
#include "game/events/FastForwardTime.h"
#include "game/events/FasterWeaponDrop.h"
#include "game/events/GameEvent.h"
#include "game/events/GoldenBoxManager.h"
#include "game/events/MagnetMerge.h"
#include "game/events/WeaponBoxManager.h"
#include "game/events/WeaponsBoxSpawner.h"
#include "game/progression/LevelsManager.h"
#include "game/progression/MoreStorms.h"
#include "game/progression/SuperUpgrade.h"
#include "game/progression/UpgradeBase.h"
#include "game/progression/UpgradeForVideoIfNotEnoughCoins.h"
#include "game/progression/UpgradePrestige.h"
#include "game/progression/UpgradesManager.h"

namespace mf {
namespace {

// Name of the stored integer. 1 means the simple version is switched on, and a store without the
// entry reads as 0, off. Nothing in this class writes it back to 0, so a later "false" leaves the
// switch on.
constexpr const char* kSimpleVersionKey = "SimpleVersion";
// Upgrade-list positions the cost factors address.
constexpr std::size_t kSpeedUpgrade = 0;
constexpr std::size_t kWeaponsUpgrade = 1;
// The three positions must agree with the order of UpgradesManager::Upgrades. Inserting an upgrade
// ahead of position 11 would move the profit factor onto a different upgrade.
constexpr std::size_t kProfitUpgrade = 11;

// Both words are ones ConfigTextProblem accepts, so a switch read back from a component is a valid
// text of its key.
std::string BoolText(bool value) {
    return value ? "true" : "false";
}

// to_chars writes the shortest digits that read back as the same double, with a point whatever the
// locale: 3.6 gives "3.6" and 2.0 gives "2". Such a text needs at most 24 characters, so the
// buffer has room to spare.
std::string NumberText(double value) {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

// Rounds because a whole-number key refuses a text with a point, while some of its consumers hold
// floats. Halves go away from zero: 99.6 reads as "100" and 2.5 as "3".
std::string WholeText(double value) {
    return std::to_string(static_cast<long long>(std::llround(value)));
}

EventType BoxOfSwitch(std::string_view key) {
    if (key == "instant_bonus_magnet") return EventType::MagnetBox;
    if (key == "instant_bonus_fast_spawn") return EventType::WeaponBox;
    if (key == "instant_bonus_coins") return EventType::CoinsBox;
    // Reached by x2timeboost_bonus, the one remaining BoxSwitch key in the table. A new key of
    // that kind needs its own line above, or it would switch this box as well.
    return EventType::SpeedBoostBox;
}

}  // namespace

// Appends to the text already on the label, so the label grows into a running list of applied
// keys. Without a label it does nothing.
void ConfigHandler::Note(std::string_view key, const std::string& text) {
    if (debugText) debugText->SetText(debugText->text + "\n" + std::string(key) + ": " + text);
}

// Answers false when the scene has no SimpleVersion component or that component is already
// enabled, so applying the same set again in the simple scene does not ask for another switch.
bool ConfigHandler::NeedsSimpleScene(const parseJSON& config) const {
    if (!simpleVersion || simpleVersion->Enabled) return false;
    KeyValueStore* store = services().store;
    // A missing store counts as not stored; the served value alone then decides. With a stored 1
    // the answer is true even if the set now says "false".
    const bool stored = store && store->GetInt(kSimpleVersionKey, 0) == 1;
    return stored || ConfigBool(config.GetValue("simple_version_enabled"));
}

bool ConfigHandler::ApplyConfig(const parseJSON& config) {
    // 1. The simple version first: a scene about to be replaced is given nothing.
    KeyValueStore* store = services().store;
    // Stored before the scene check, so the choice is kept even though the method may return
    // early. The comparison with 1 saves a write when the switch is already stored.
    if (ConfigBool(config.GetValue("simple_version_enabled")) && store &&
        store->GetInt(kSimpleVersionKey, 0) != 1)
        store->SetInt(kSimpleVersionKey, 1);
    // Asks again through NeedsSimpleScene rather than relying on the served value, because a
    // switch stored earlier also calls for the simple scene.
    if (NeedsSimpleScene(config)) {
        Log::Line("load simple scene");
        return false;
    }
    const auto& keys = ConfigKeys();
    // 2. The interstitials and the banner, then a fresh pause.
    const char* firstSteps[] = {"interstitials_level_up",
                                "interstitials_upgrade",
                                "interstitials_new_weapon_discovery",
                                "banner_enabled",
                                "interstitials_frequency",
                                "interstitials_first_time_delay",
                                "interstitials_first_level_up"};
    // These keys have to be written before the timer reset that follows, since the interstitial
    // duration and first delay are among them.
    for (const char* key : firstSteps) ApplyKey(key, config.GetValue(key), false);
    // Restarts the pause once, after the new duration and first delay are in place. A cohort value
    // goes through ApplyKey without this step, so it leaves a running pause alone.
    if (interstitialsManager) interstitialsManager->ResetTimer();
    // 3. to 5. The deliveries, the pinata, the booster-box pause, the box switches, the levels.
    for (const char* key : {"weapons_delivery_weapons_count", "bonus_frequency_pinata_first",
                            "bonus_frequency_pinata_second", "bonus_frequency_pinata_third",
                            "BoosterBoxTimeMin", "BoosterBoxTimeMax", "instant_bonus_fast_spawn",
                            "instant_bonus_coins", "instant_bonus_magnet", "x2timeboost_bonus", "level_up"})
        ApplyKey(key, config.GetValue(key), false);
    // 6. The rest in table order.
    bool rest = false;
    // Rows ahead of not_enough_money_upgrade_for_rv are passed over here because the two lists
    // above name them, apart from ab_test_new_users, which has no consumer to write. A new key
    // placed above that row must be added to one of the lists, or ApplyConfig will not apply it.
    for (const ConfigKey& key : keys) {
        if (key.key == "not_enough_money_upgrade_for_rv") rest = true;
        // The simple version was settled at the top, and ApplyKey has nothing to write for it, so
        // passing it on would only add a line to the debug label.
        if (!rest || key.key == "simple_version_enabled") continue;
        ApplyKey(key.key, config.GetValue(key.key), false);
    }
    // Both ends are pending by now if their texts were valid, so the new range is judged as a
    // whole.
    CommitBoxPause();
    return true;
}

// An end that was not applied since the last call is taken from the spawner. With 100 to 120 in
// force, a lone new minimum of 130 gives 130 to 120 and is refused, while 130 and 150 applied
// together are both written.
void ConfigHandler::CommitBoxPause() {
    if (boxesSpawner && (pendingBoxMin_ || pendingBoxMax_)) {
        const float min = pendingBoxMin_.value_or(boxesSpawner->SpawnBoxMinSec);
        const float max = pendingBoxMax_.value_or(boxesSpawner->SpawnBoxMaxSec);
        // Equal ends pass, which gives a fixed pause.
        if (min <= max) {
            boxesSpawner->SpawnBoxMinSec = min;
            boxesSpawner->SpawnBoxMaxSec = max;
        } else {
            Log::Write("config: booster-box pause ", min, " to ", max, " is upside down; kept ",
                       boxesSpawner->SpawnBoxMinSec, " to ", boxesSpawner->SpawnBoxMaxSec);
        }
    }
    // Cleared whether the range was taken, refused or had no spawner to go to, so a leftover end
    // cannot mix with values applied later.
    pendingBoxMin_.reset();
    pendingBoxMax_.reset();
}

// The label is written before the checks, so a refused cohort value still shows there. An accepted
// one shows twice, since ApplyKey notes it again, except for simple_version_enabled, which returns
// earlier.
void ConfigHandler::ApplyParametherFromABTest(std::string_view paramether, const std::string& val) {
    if (debugText)
        debugText->SetText(debugText->text + "\n\nABTests: " + std::string(paramether) + " " + val);
    const ConfigKey* key = FindConfigKey(paramether);
    // An unknown key, a key not open to cohorts and an invalid text are all dropped here without a
    // log line.
    if (!key || !key->fromCohort || !ConfigTextProblem(*key, val).empty()) return;
    if (paramether == "simple_version_enabled") {
        // Only "true" does anything; the switch itself happened before the cohort was drawn.
        if (ConfigBool(val) && services().store) services().store->SetInt(kSimpleVersionKey, 1);
        return;
    }
    // Booster-box ends only become pending through this call; they take effect at the next
    // CommitBoxPause.
    ApplyKey(paramether, val, true);
}

void ConfigHandler::ApplyKey(std::string_view key, const std::string& text, bool fromCohort) {
    const ConfigKey* entry = FindConfigKey(key);
    // Texts reach here checked by the reader; a set built by hand is checked again.
    if (!entry) return;
    // A refused text leaves the consumer at its former value and adds nothing to the label.
    if (std::string problem = ConfigTextProblem(*entry, text); !problem.empty()) {
        Log::Write("config: ", key, " \"", text, "\" ", problem, "; not applied");
        return;
    }
    const bool on = ConfigBool(text);
    // The text is read in every form up front and each branch picks the one that suits its key.
    // For a Decimal "3.6", number is 3.6 while whole is 0, because a point is not part of a whole
    // number. For a Bool, both are 0 and only on has meaning.
    const double number =
        entry->kind == ConfigKind::Decimal ? ConfigDecimal(text) : static_cast<double>(ConfigWhole(text));
    const int whole = static_cast<int>(ConfigWhole(text));
    const float decimal = static_cast<float>(number);
    auto* ads = AdsManager::Instance;
    auto* im = interstitialsManager;
    auto* ms = moreStorms;
    auto* bs = boxesSpawner;
    auto* super = SuperUpgrade::Instance;
    // Some keys below act only in the simple version. In the full scene they are still noted on
    // the label but change nothing.
    const bool simple = SimpleVersion::IsEnabled();

    if (key == "interstitials_level_up") {
        if (im) im->interstitials_level_up = on;
    } else if (key == "interstitials_upgrade") {
        if (im) im->interstitials_upgrade = on;
    } else if (key == "interstitials_new_weapon_discovery") {
        if (im) im->interstitials_new_weapon_discovery = on;
    } else if (key == "banner_enabled") {
        if (ads) {
            // A cohort value sets only the flag. A value from the set goes through the manager's
            // own handler, which is the path for settings that have just been loaded.
            if (fromCohort) {
                ads->BannerEnabledInConfig = on;
            } else {
                ads->OnLoadedBannerSettingsFromConfig(on);
            }
        }
    } else if (key == "interstitials_frequency") {
        if (im) im->duration = static_cast<float>(whole);
    } else if (key == "interstitials_first_time_delay") {
        if (im) im->firstTimeDelay = static_cast<float>(whole);
    } else if (key == "interstitials_first_level_up") {
        if (im) im->firstTimeLevelUp = whole;
    } else if (key == "bonus_frequency_pinata_first") {
        if (ms) ms->frequencyPinataFirst = static_cast<float>(whole);
    } else if (key == "bonus_frequency_pinata_second") {
        if (ms) ms->frequencyPinataSecond = static_cast<float>(whole);
    } else if (key == "bonus_frequency_pinata_third") {
        if (ms) ms->frequencyPinataThird = static_cast<float>(whole);
    } else if (key == "weapons_delivery_weapons_count") {
        if (WeaponBoxManager::Instance) WeaponBoxManager::Instance->WeaponsToSpawn = whole;
    } else if (key == "BoosterBoxTimeMin") {
        // Kept until both ends are known, so the range is never turned over on the way.
        pendingBoxMin_ = static_cast<float>(whole);
    } else if (key == "BoosterBoxTimeMax") {
        // Like the minimum, this end is not visible in the spawner, nor through ConsumerText,
        // until CommitBoxPause runs.
        pendingBoxMax_ = static_cast<float>(whole);
    } else if (entry->kind == ConfigKind::BoxSwitch) {
        // The kind selects this branch, so the four box switches share it and BoxOfSwitch tells
        // them apart.
        if (bs) {
            const EventType type = BoxOfSwitch(key);
            if (!on) {
                bs->RemoveBox(type);
            } else if (!bs->Contains(type)) {
                // Guarded by Contains so that applying "true" again, for example from a cohort
                // after the set, does not add the same type twice.
                bs->AddBox(type);
            }
        }
    } else if (key == "level_up") {
        // Goes through the manager's methods instead of writing levelsEnabled, the field
        // ConsumerText reads back.
        if (levelsManager) {
            if (on) {
                levelsManager->EnableLevels();
            } else {
                levelsManager->DisableLevels();
            }
        }
    } else if (key == "ab_test_new_users" || key == "pinata_more_visible_rv_button") {
        // Read by the cohort draw / drives nothing.
    } else if (key == "not_enough_money_upgrade_for_rv") {
        if (upgradeForVideoIfNotEnoughCoins) upgradeForVideoIfNotEnoughCoins->FeatureEnabled = on;
    } else if (key == "not_enough_money_upgrade_for_rv_frequency") {
        if (upgradeForVideoIfNotEnoughCoins)
            upgradeForVideoIfNotEnoughCoins->FrequencySec = static_cast<float>(whole);
    } else if (key == "x2_boost_length") {
        if (doubleCoinsProduction) doubleCoinsProduction->SetX2BoostLength(whole);
    } else if (key == "fast_forward_tickets_cost") {
        if (fastForwardTime) fastForwardTime->SetTicketsCost(whole);
    } else if (key == "weapon_box_tickets_cost") {
        if (dropWeaponsBox) dropWeaponsBox->SetTicketsCost(whole);
    } else if (key == "magnet_tickets_cost") {
        if (magnetMerge) magnetMerge->SetTicketsCost(whole);
    } else if (key == "faster_weapon_drop_tickets_cost") {
        if (fasterWeaponDrop) fasterWeaponDrop->SetTicketsCost(whole);
    } else if (key == "extend_bonus_for_rv") {
        if (extendBonusForVideo) extendBonusForVideo->FeatureEnabled = on;
    } else if (key == "extend_bonus_frequency") {
        if (extendBonusForVideo) extendBonusForVideo->FrequencyTimerSec = whole;
    } else if (key == "extend_bonus_seconds_left_to_display_offer") {
        if (extendBonusForVideo) extendBonusForVideo->SecondsLeftToDisplayOffer = whole;
    } else if (key == "instant_bonus_boogiebomb") {
        if (discoBombSpawner) discoBombSpawner->Enabled = on;
    } else if (key == "boogiebomb_multiplyspeed_factor") {
        if (discoBombManager) discoBombManager->MultiplySpeedFactor = decimal;
    } else if (key == "boogiebomb_multiplyprofit_factor") {
        if (discoBombManager) discoBombManager->MulpliplyProfitFactor = decimal;
    } else if (key == "boogiebomb_frequency") {
        if (discoBombSpawner) discoBombSpawner->Frequency = decimal;
    } else if (key == "boogiebomb_duration") {
        if (discoBombManager) discoBombManager->Duration = decimal;
    } else if (key == "weapons_delivery_first_spawn_time") {
        if (weaponsBoxSpawner) weaponsBoxSpawner->FirstDropTime = decimal;
    } else if (key == "weapons_delivery_frequency") {
        if (weaponsBoxSpawner) weaponsBoxSpawner->Frequency = decimal;
    } else if (key == "super_upgrade_frequency") {
        if (super) super->Frequency = whole;
    } else if (key == "super_upgrade_chance") {
        if (super) super->Chance = whole;
    } else if (key == "super_upgrade_power") {
        if (super) super->Power = whole;
    } else if (key == "golden_weapons_box") {
        if (goldenBoxManager) goldenBoxManager->FeatureEnable = on;
    } else if (key == "golden_weapons_box_frequency") {
        if (goldenBoxManager) goldenBoxManager->Frequency = whole;
    } else if (key == "simple_version_enabled") {
        // Handled first, in ApplyConfig.
    } else if (key == "round_boosters_frequency") {
        if (bs) bs->SimpleVersionRoundBoostersFrequency = static_cast<float>(whole);
    } else if (key == "round_booster_duration") {
        if (bs) bs->SimpleVersionRoundBoostersDuration = whole;
    } else if (key == "speed_round_booster_enable") {
        if (bs) bs->SpeedRoundBoosterEnable = on;
    } else if (key == "coins_round_booster_enable") {
        if (bs) bs->CoinsRoundBoosterEnable = on;
    } else if (key == "magnet_round_booster_enable") {
        if (bs) bs->MagnetRoundBoosterEnable = on;
    } else if (key == "speed_upgrade_cost_factor" || key == "weapons_upgrade_cost_factor" ||
               key == "profit_upgrade_cost_factor") {
        const std::size_t position = key == "speed_upgrade_cost_factor"     ? kSpeedUpgrade
                                     : key == "weapons_upgrade_cost_factor" ? kWeaponsUpgrade
                                                                            : kProfitUpgrade;
        // The speed and weapons factors apply in both versions, the profit factor only in the
        // simple one.
        const bool allowed = position != kProfitUpgrade || simple;
        // The size is tested before the element is touched: with 11 upgrades the last position is
        // 10, so the profit factor at 11 is skipped. An empty slot is skipped as well.
        if (upgradesManager && allowed && upgradesManager->Upgrades.size() > position &&
            upgradesManager->Upgrades[position])
            upgradesManager->Upgrades[position]->PriceMultiplier = number;
    } else if (key == "flying_item_enabled") {
        if (flyingItemTimer && simple) flyingItemTimer->flying_item_enabled = on;
    } else if (key == "flying_item_frequency") {
        if (flyingItemTimer && simple) flyingItemTimer->timer = decimal;
    } else if (key == "flying_item_speed") {
        if (flyingItemMove && simple) flyingItemMove->speed = decimal;
    } else if (key == "xp_to_level_up_factor") {
        // Passes the unrounded double, so "4.5" arrives as 4.5; ConsumerText reads it back from
        // multiplier.
        if (levelsManager) levelsManager->InitExpPoints(number);
    } else if (key == "upgrades_prestige_enabled") {
        if (upgradePrestige) upgradePrestige->Enabled = on;
    }
    // Runs after every branch, including those whose consumer is missing. A line on the label
    // therefore means the text was valid, not that a component took it.
    Note(key, text);
}

// Reads the live component rather than the last applied text, so it also reflects values set in
// the scene or changed by other code. Whole-number keys backed by floats go through WholeText,
// decimals through NumberText.
std::optional<std::string> ConfigHandler::ConsumerText(std::string_view key) const {
    auto* ads = AdsManager::Instance;
    auto* im = interstitialsManager;
    auto* ms = moreStorms;
    auto* bs = boxesSpawner;
    auto* super = SuperUpgrade::Instance;
    auto* weapons = WeaponBoxManager::Instance;
    // Uses the same size and null tests as the write in ApplyKey, but not its simple-version
    // condition: the profit factor can be read in the full scene even though it is not written
    // there.
    auto upgradeFactor = [this](std::size_t position) -> std::optional<std::string> {
        if (!upgradesManager || upgradesManager->Upgrades.size() <= position ||
            !upgradesManager->Upgrades[position])
            return std::nullopt;
        return NumberText(upgradesManager->Upgrades[position]->PriceMultiplier);
    };
    const ConfigKey* entry = FindConfigKey(key);
    if (!entry) return std::nullopt;
    if (entry->kind == ConfigKind::BoxSwitch)
        return bs ? std::optional<std::string>(BoolText(bs->Contains(BoxOfSwitch(key)))) : std::nullopt;
// Each use returns as soon as its name matches, with nullopt if the object is null. The expression
// sits in the guarded arm of the conditional, so it may dereference the object freely.
#define MF_CONSUMER(name, object, expression) \
    if (key == name) return object ? std::optional<std::string>(expression) : std::nullopt
    MF_CONSUMER("interstitials_level_up", im, BoolText(im->interstitials_level_up));
    MF_CONSUMER("interstitials_upgrade", im, BoolText(im->interstitials_upgrade));
    MF_CONSUMER("interstitials_new_weapon_discovery", im, BoolText(im->interstitials_new_weapon_discovery));
    MF_CONSUMER("banner_enabled", ads, BoolText(ads->BannerEnabledInConfig));
    MF_CONSUMER("interstitials_frequency", im, WholeText(im->duration));
    MF_CONSUMER("interstitials_first_time_delay", im, WholeText(im->firstTimeDelay));
    MF_CONSUMER("interstitials_first_level_up", im, std::to_string(im->firstTimeLevelUp));
    MF_CONSUMER("bonus_frequency_pinata_first", ms, WholeText(ms->frequencyPinataFirst));
    MF_CONSUMER("bonus_frequency_pinata_second", ms, WholeText(ms->frequencyPinataSecond));
    MF_CONSUMER("bonus_frequency_pinata_third", ms, WholeText(ms->frequencyPinataThird));
    MF_CONSUMER("weapons_delivery_weapons_count", weapons, std::to_string(weapons->WeaponsToSpawn));
    MF_CONSUMER("level_up", levelsManager, BoolText(levelsManager->levelsEnabled));
    // Shows the range in force. An end that is still pending does not appear here.
    MF_CONSUMER("BoosterBoxTimeMin", bs, WholeText(bs->SpawnBoxMinSec));
    MF_CONSUMER("BoosterBoxTimeMax", bs, WholeText(bs->SpawnBoxMaxSec));
    MF_CONSUMER("not_enough_money_upgrade_for_rv", upgradeForVideoIfNotEnoughCoins,
                BoolText(upgradeForVideoIfNotEnoughCoins->FeatureEnabled));
    MF_CONSUMER("not_enough_money_upgrade_for_rv_frequency", upgradeForVideoIfNotEnoughCoins,
                WholeText(upgradeForVideoIfNotEnoughCoins->FrequencySec));
    // The counterpart of SetX2BoostLength: the value is written through the setter and read from
    // this field.
    MF_CONSUMER("x2_boost_length", doubleCoinsProduction,
                std::to_string(doubleCoinsProduction->boostDurationForOneVideoMin));
    MF_CONSUMER("fast_forward_tickets_cost", fastForwardTime, std::to_string(fastForwardTime->TicketsCost()));
    MF_CONSUMER("weapon_box_tickets_cost", dropWeaponsBox, std::to_string(dropWeaponsBox->TicketsCost()));
    MF_CONSUMER("magnet_tickets_cost", magnetMerge, std::to_string(magnetMerge->TicketsCost()));
    MF_CONSUMER("faster_weapon_drop_tickets_cost", fasterWeaponDrop,
                std::to_string(fasterWeaponDrop->TicketsCost()));
    MF_CONSUMER("extend_bonus_for_rv", extendBonusForVideo, BoolText(extendBonusForVideo->FeatureEnabled));
    MF_CONSUMER("extend_bonus_frequency", extendBonusForVideo,
                std::to_string(extendBonusForVideo->FrequencyTimerSec));
    MF_CONSUMER("extend_bonus_seconds_left_to_display_offer", extendBonusForVideo,
                std::to_string(extendBonusForVideo->SecondsLeftToDisplayOffer));
    MF_CONSUMER("instant_bonus_boogiebomb", discoBombSpawner, BoolText(discoBombSpawner->Enabled));
    MF_CONSUMER("boogiebomb_multiplyspeed_factor", discoBombManager,
                NumberText(discoBombManager->MultiplySpeedFactor));
    MF_CONSUMER("boogiebomb_multiplyprofit_factor", discoBombManager,
                NumberText(discoBombManager->MulpliplyProfitFactor));
    MF_CONSUMER("boogiebomb_frequency", discoBombSpawner, NumberText(discoBombSpawner->Frequency));
    MF_CONSUMER("boogiebomb_duration", discoBombManager, NumberText(discoBombManager->Duration));
    MF_CONSUMER("weapons_delivery_first_spawn_time", weaponsBoxSpawner,
                NumberText(weaponsBoxSpawner->FirstDropTime));
    MF_CONSUMER("weapons_delivery_frequency", weaponsBoxSpawner, NumberText(weaponsBoxSpawner->Frequency));
    MF_CONSUMER("super_upgrade_frequency", super, std::to_string(super->Frequency));
    MF_CONSUMER("super_upgrade_chance", super, std::to_string(super->Chance));
    MF_CONSUMER("super_upgrade_power", super, std::to_string(super->Power));
    MF_CONSUMER("golden_weapons_box", goldenBoxManager, BoolText(goldenBoxManager->FeatureEnable));
    MF_CONSUMER("golden_weapons_box_frequency", goldenBoxManager,
                std::to_string(goldenBoxManager->Frequency));
    // Reports whether this scene is the simple one, not the stored switch. Right after the switch
    // is stored in the full scene this still gives "false".
    MF_CONSUMER("simple_version_enabled", simpleVersion, BoolText(simpleVersion->Enabled));
    MF_CONSUMER("round_boosters_frequency", bs, WholeText(bs->SimpleVersionRoundBoostersFrequency));
    MF_CONSUMER("round_booster_duration", bs, std::to_string(bs->SimpleVersionRoundBoostersDuration));
    MF_CONSUMER("speed_round_booster_enable", bs, BoolText(bs->SpeedRoundBoosterEnable));
    MF_CONSUMER("coins_round_booster_enable", bs, BoolText(bs->CoinsRoundBoosterEnable));
    MF_CONSUMER("magnet_round_booster_enable", bs, BoolText(bs->MagnetRoundBoosterEnable));
    MF_CONSUMER("flying_item_enabled", flyingItemTimer, BoolText(flyingItemTimer->flying_item_enabled));
    MF_CONSUMER("flying_item_frequency", flyingItemTimer, NumberText(flyingItemTimer->timer));
    MF_CONSUMER("flying_item_speed", flyingItemMove, NumberText(flyingItemMove->speed));
    MF_CONSUMER("xp_to_level_up_factor", levelsManager, NumberText(levelsManager->multiplier));
    MF_CONSUMER("upgrades_prestige_enabled", upgradePrestige, BoolText(upgradePrestige->Enabled));
#undef MF_CONSUMER
    if (key == "speed_upgrade_cost_factor") return upgradeFactor(kSpeedUpgrade);
    if (key == "weapons_upgrade_cost_factor") return upgradeFactor(kWeaponsUpgrade);
    if (key == "profit_upgrade_cost_factor") return upgradeFactor(kProfitUpgrade);
    // Reached by table keys without a consumer, such as ab_test_new_users and
    // pinata_more_visible_rv_button.
    return std::nullopt;
}

// Walks the whole table and sets only keys whose component is present and holds a valid value, so
// the scene's own settings take precedence over the table's texts.
parseJSON ConfigHandler::BuiltInsFromConsumers() const {
    parseJSON builtIns;
    for (const ConfigKey& key : ConfigKeys()) {
        std::optional<std::string> text = ConsumerText(key.key);
        if (!text) continue;
        // The scene's value must pass the same check as a served one, because the resulting set
        // can be applied again through ApplyKey.
        if (std::string problem = ConfigTextProblem(key, *text); !problem.empty()) {
            Log::Write("config: the scene's ", key.key, " \"", *text, "\" is ", problem,
                       "; its built-in text \"", key.builtIn, "\" stands");
            continue;
        }
        // The text is moved out last, after the check and the log line have finished with it.
        builtIns.SetParamether(key.key, std::move(*text));
    }
    return builtIns;
}

}  // namespace mf
