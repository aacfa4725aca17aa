/*
 * Holds the table of configuration keys and the rules for their texts. A JSON value becomes text
 * through ConfigValueText, ConfigTextProblem judges that text by the kind and range of its table
 * row, and ConfigBool, ConfigWhole and ConfigDecimal turn it into a value. The converters share
 * their parsing with the check, so a text that passed is read the same way. They report no errors
 * themselves, so the check has to come first wherever a bad text must be told from false or 0.
 */
#include "game/config/ConfigKeys.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace mf {
namespace {

using K = ConfigKind;
namespace R = ConfigRanges;

constexpr std::array<ConfigKey, kConfigKeyCount> kKeys{{
    {"interstitials_level_up", "true", true, true, K::Bool, "InterstitialsManager.interstitials_level_up",
     R::kAny},
    {"interstitials_upgrade", "true", true, true, K::Bool, "InterstitialsManager.interstitials_upgrade",
     R::kAny},
    {"interstitials_new_weapon_discovery", "true", true, true, K::Bool,
     "InterstitialsManager.interstitials_new_weapon_discovery", R::kAny},
    {"banner_enabled", "true", true, true, K::Bool, "AdsManager.BannerEnabledInConfig", R::kAny},
    {"interstitials_frequency", "300", true, true, K::Whole, "InterstitialsManager.duration",
     R::kDelaySeconds},
    {"interstitials_first_time_delay", "120", true, true, K::Whole, "InterstitialsManager.firstTimeDelay",
     R::kDelaySeconds},
    {"interstitials_first_level_up", "3", true, true, K::Whole, "InterstitialsManager.firstTimeLevelUp",
     R::kEveryCount},
    {"bonus_frequency_pinata_first", "180", true, true, K::Whole, "MoreStorms.frequencyPinataFirst",
     R::kPauseSeconds},
    {"bonus_frequency_pinata_second", "240", true, true, K::Whole, "MoreStorms.frequencyPinataSecond",
     R::kPauseSeconds},
    {"bonus_frequency_pinata_third", "300", true, true, K::Whole, "MoreStorms.frequencyPinataThird",
     R::kPauseSeconds},
    {"weapons_delivery_weapons_count", "18", true, true, K::Whole, "WeaponBoxManager.WeaponsToSpawn",
     R::kPiecesToRain},
    {"instant_bonus_magnet", "true", true, true, K::BoxSwitch, "BoxesSpawner MagnetBox", R::kAny},
    {"instant_bonus_fast_spawn", "true", true, true, K::BoxSwitch, "BoxesSpawner WeaponBox", R::kAny},
    {"instant_bonus_coins", "true", true, true, K::BoxSwitch, "BoxesSpawner CoinsBox", R::kAny},
    {"x2timeboost_bonus", "false", false, false, K::BoxSwitch, "BoxesSpawner SpeedBoostBox", R::kAny},
    {"level_up", "true", true, true, K::Bool, "LevelsManager.levelsEnabled", R::kAny},
    {"ab_test_new_users", "100", true, false, K::Whole, "ABTestsManager (share of new players in a test)",
     R::kPercent},
    {"BoosterBoxTimeMin", "100", true, true, K::Whole, "BoxesSpawner.SpawnBoxMinSec", R::kPauseSeconds},
    {"BoosterBoxTimeMax", "120", true, true, K::Whole, "BoxesSpawner.SpawnBoxMaxSec", R::kPauseSeconds},
    {"not_enough_money_upgrade_for_rv", "false", true, true, K::Bool,
     "UpgradeForVideoIfNotEnoughCoins.FeatureEnabled", R::kAny},
    {"not_enough_money_upgrade_for_rv_frequency", "60", true, true, K::Whole,
     "UpgradeForVideoIfNotEnoughCoins.FrequencySec", R::kPauseSeconds},
    {"x2_boost_length", "120", true, true, K::Whole, "DoubleCoinsProduction.SetX2BoostLength",
     R::kBoostMinutes},
    {"fast_forward_tickets_cost", "5", true, true, K::Whole, "FastForwardTime.TicketsCost", R::kTicketsCost},
    {"weapon_box_tickets_cost", "1", true, true, K::Whole, "DropWeaponBox.TicketsCost", R::kTicketsCost},
    {"magnet_tickets_cost", "1", true, true, K::Whole, "MagnetMerge.TicketsCost", R::kTicketsCost},
    {"faster_weapon_drop_tickets_cost", "1", true, true, K::Whole, "FasterWeaponDrop.TicketsCost",
     R::kTicketsCost},
    {"pinata_more_visible_rv_button", "true", true, true, K::Bool, "", R::kAny},
    {"extend_bonus_for_rv", "true", true, true, K::Bool, "ExtendBonusForVideo.FeatureEnabled", R::kAny},
    {"extend_bonus_frequency", "60", true, true, K::Whole, "ExtendBonusForVideo.FrequencyTimerSec",
     R::kPauseSeconds},
    {"extend_bonus_seconds_left_to_display_offer", "30", true, true, K::Whole,
     "ExtendBonusForVideo.SecondsLeftToDisplayOffer", R::kPauseSeconds},
    {"instant_bonus_boogiebomb", "true", true, true, K::Bool, "DiscoBombSpawner.Enabled", R::kAny},
    {"boogiebomb_multiplyspeed_factor", "2", true, true, K::Decimal, "DiscoBombManager.MultiplySpeedFactor",
     R::kSpeedFactor},
    {"boogiebomb_multiplyprofit_factor", "2", true, true, K::Decimal,
     "DiscoBombManager.MulpliplyProfitFactor", R::kProfitFactor},
    {"boogiebomb_frequency", "45", true, true, K::Decimal, "DiscoBombSpawner.Frequency", R::kPauseSeconds},
    {"boogiebomb_duration", "15", true, true, K::Decimal, "DiscoBombManager.Duration", R::kBombSeconds},
    {"weapons_delivery_first_spawn_time", "30", true, true, K::Decimal, "WeaponsBoxSpawner.FirstDropTime",
     R::kDelaySeconds},
    {"weapons_delivery_frequency", "60", true, true, K::Decimal, "WeaponsBoxSpawner.Frequency",
     R::kPauseSeconds},
    {"super_upgrade_frequency", "3", true, true, K::Whole, "SuperUpgrade.Frequency", R::kEveryCount},
    {"super_upgrade_chance", "50", true, true, K::Whole, "SuperUpgrade.Chance", R::kPercent},
    {"super_upgrade_power", "10", true, true, K::Whole, "SuperUpgrade.Power", R::kSuperUpgradePower},
    {"golden_weapons_box", "true", true, true, K::Bool, "GoldenBoxManager.FeatureEnable", R::kAny},
    {"golden_weapons_box_frequency", "3", true, true, K::Whole, "GoldenBoxManager.Frequency", R::kEveryCount},
    {"simple_version_enabled", "true", true, true, K::Bool, "SimpleVersion.Enabled", R::kAny},
    {"round_boosters_frequency", "40", true, true, K::Whole,
     "BoxesSpawner.SimpleVersionRoundBoostersFrequency", R::kPauseSeconds},
    {"round_booster_duration", "45", true, true, K::Whole, "BoxesSpawner.SimpleVersionRoundBoostersDuration",
     R::kPauseSeconds},
    {"speed_round_booster_enable", "true", true, true, K::Bool, "BoxesSpawner.SpeedRoundBoosterEnable",
     R::kAny},
    {"coins_round_booster_enable", "true", true, true, K::Bool, "BoxesSpawner.CoinsRoundBoosterEnable",
     R::kAny},
    {"magnet_round_booster_enable", "true", true, true, K::Bool, "BoxesSpawner.MagnetRoundBoosterEnable",
     R::kAny},
    {"speed_upgrade_cost_factor", "2", true, true, K::Decimal, "UpgradesManager.Upgrades[0].PriceMultiplier",
     R::kPriceFactor},
    {"weapons_upgrade_cost_factor", "3.6", true, true, K::Decimal,
     "UpgradesManager.Upgrades[1].PriceMultiplier", R::kPriceFactor},
    {"profit_upgrade_cost_factor", "3", true, true, K::Decimal,
     "UpgradesManager.Upgrades[11].PriceMultiplier", R::kPriceFactor},
    {"flying_item_enabled", "false", true, true, K::Bool, "Features.FlyingItem.Timer.flying_item_enabled",
     R::kAny},
    {"flying_item_frequency", "40", true, true, K::Decimal, "Features.FlyingItem.Timer.timer",
     R::kPauseSeconds},
    {"flying_item_speed", "0.5", true, true, K::Decimal, "Features.FlyingItem.Move.speed", R::kFlyingSpeed},
    {"xp_to_level_up_factor", "4.5", true, true, K::Decimal, "LevelsManager.InitExpPoints", R::kLevelFactor},
    {"upgrades_prestige_enabled", "false", true, true, K::Bool, "UpgradePrestige.Enabled", R::kAny},
}};

// Only text is folded to lower case, so word must already be lower case. The folding covers A to Z
// and does not depend on the locale: "TRUE" and "True" both match "true", while " true" fails on
// its length.
bool EqualsNoCase(std::string_view text, std::string_view word) {
    if (text.size() != word.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != word[i]) return false;
    }
    return true;
}

// Accepts an optional sign followed by digits and nothing else, so "3.0", "1e3" and " 3" are all
// refused.
std::optional<long long> ParseWhole(std::string_view text) {
    // The limit keeps the sum below from overflowing: 18 nines are under 10^18, and a long long
    // reaches about 9.2 times that. A sign counts towards the 18.
    if (text.empty() || text.size() > 18) return std::nullopt;
    std::size_t i = text[0] == '-' || text[0] == '+' ? 1 : 0;
    // A sign with no digits after it is not a number.
    if (i == text.size()) return std::nullopt;
    long long value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        // Builds the magnitude digit by digit and leaves the sign to the end: "-45" goes 4, 45,
        // then -45.
        value = value * 10 + (text[i] - '0');
    }
    return text[0] == '-' ? -value : value;
}

// Serves the refusal message only. %g drops trailing zeros, so bounds of 0.5 and 100 read "0.5 to
// 100".
std::string RangeText(const ConfigRange& range) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%g to %g", range.low, range.high);
    return buffer;
}

}  // namespace

// The table is a constant with static lifetime, so references to it, and the row pointers
// FindConfigKey hands out, stay valid for the whole run.
const std::array<ConfigKey, kConfigKeyCount>& ConfigKeys() {
    return kKeys;
}

// Compares names exactly, upper and lower case included, from the top down; BoosterBoxTimeMin must
// be spelt just so. If a name appeared twice, the first row would win.
int ConfigKeyIndex(std::string_view name) {
    for (std::size_t i = 0; i < kKeys.size(); ++i)
        if (kKeys[i].key == name) return static_cast<int>(i);
    return -1;
}

const ConfigKey* FindConfigKey(std::string_view name) {
    const int index = ConfigKeyIndex(name);
    // The -1 of an unknown name becomes null, so callers must test the pointer before using the
    // row.
    return index < 0 ? nullptr : &kKeys[static_cast<std::size_t>(index)];
}

// Only turns a value into text; whether that text suits its key is left to ConfigTextProblem.
// Null, arrays and objects have no text here and give nullopt.
std::optional<std::string> ConfigValueText(const nlohmann::json& value) {
    // A string is passed on unchanged, so "300" in quotes and a bare 300 end up as the same text.
    if (value.is_string()) return value.get<std::string>();
    if (value.is_boolean()) return value.get<bool>() ? "true" : "false";
    // Also covers unsigned values, which the JSON library counts as integers.
    if (value.is_number_integer()) return value.dump();
    if (value.is_number_float()) {
        const double d = value.get<double>();
        // JSON text cannot express infinity or NaN, but a value built in code can hold them.
        if (!std::isfinite(d)) return std::nullopt;
        // The shortest text that reads back to the same number.
        char buffer[32];
        // A float without a fraction loses its point, so 2.0 becomes "2" and is acceptable to a
        // whole-number key too.
        auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, d);
        if (ec != std::errc()) return std::nullopt;
        return std::string(buffer, end);
    }
    return std::nullopt;
}

// The scan narrows what from_chars would take: without it, exponents, "inf" and "nan" would pass.
// One point is allowed and at least one digit is required, so "-", "." and "1.2.3" are refused, as
// is "0,5" with its comma.
std::optional<double> ParseConfigDecimal(std::string_view text) {
    if (text.empty() || text.size() > 32) return std::nullopt;
    std::size_t i = text[0] == '-' || text[0] == '+' ? 1 : 0;
    bool digits = false;
    bool point = false;
    for (std::size_t j = i; j < text.size(); ++j) {
        const char c = text[j];
        if (c >= '0' && c <= '9') {
            digits = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return std::nullopt;
        }
    }
    if (!digits) return std::nullopt;
    // from_chars does not accept a leading plus, so it is cut off here; "+3.6" is parsed as "3.6".
    // A minus stays, since from_chars handles it.
    std::string_view number = text.substr(text[0] == '+' ? 1 : 0);
    double value = 0;
    auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    // The whole text must be consumed and the result finite; a number cut short partway is no
    // answer.
    if (ec != std::errc() || end != number.data() + number.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// An empty result means the text is valid; otherwise it is the reason, worded to fit into a log
// line after the key and its text. Both range bounds are themselves allowed. The range of a switch
// is not looked at.
std::string ConfigTextProblem(const ConfigKey& key, std::string_view text) {
    switch (key.kind) {
        case ConfigKind::Bool:
        case ConfigKind::BoxSwitch:
            if (EqualsNoCase(text, "true") || EqualsNoCase(text, "false")) return {};
            return "not true or false";
        case ConfigKind::Whole: {
            auto value = ParseWhole(text);
            if (!value) return "not a whole number";
            if (static_cast<double>(*value) < key.range.low || static_cast<double>(*value) > key.range.high)
                return "outside " + RangeText(key.range);
            return {};
        }
        case ConfigKind::Decimal: {
            auto value = ParseConfigDecimal(text);
            if (!value) return "not a decimal number with a point";
            if (*value < key.range.low || *value > key.range.high) return "outside " + RangeText(key.range);
            return {};
        }
    }
    // Reached only if a row's kind is none of those handled above, so a new kind without a case
    // has its texts refused.
    return "unknown kind";
}

// Anything but "true" in some casing is false, including "1", "yes" and an empty text.
bool ConfigBool(std::string_view text) {
    return EqualsNoCase(text, "true");
}

// A text that does not parse gives 0, which cannot be told from a real "0".
long long ConfigWhole(std::string_view text) {
    return ParseWhole(text).value_or(0);
}

// Also falls back to 0, and unlike ConfigWhole it takes a text with a point: "4.5" gives 4.5 here
// and 0 there.
double ConfigDecimal(std::string_view text) {
    return ParseConfigDecimal(text).value_or(0);
}

}  // namespace mf
