#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace mf {

// How a configuration text is read.
enum class ConfigKind {
    Bool,       // "true" or "false", any case
    Whole,      // a decimal integer
    Decimal,    // a decimal number with the point as decimal mark, whatever the device's language
    BoxSwitch,  // "true" or "false": the booster-box list gains or loses a box type
};

// The values a tunable may take, both ends included. Content loaders read the same tunables from
// content/*.json with these ranges, so a value the scene may be given is one the server may send.
struct ConfigRange {
    double low = 0;
    double high = 0;
};

namespace ConfigRanges {
inline constexpr ConfigRange kAny{0, 0};  // switches: no number to check
// Seconds between two offers, boxes or drops: at least one, at most a day.
inline constexpr ConfigRange kPauseSeconds{1, 86400};
// Seconds before a first offer or drop: none to a day.
inline constexpr ConfigRange kDelaySeconds{0, 86400};
// A count of level-ups, upgrades or boxes between two events.
inline constexpr ConfigRange kEveryCount{0, 1000};
inline constexpr ConfigRange kPercent{0, 100};
inline constexpr ConfigRange kPiecesToRain{1, 200};
// Minutes of double production one video adds (DoubleCoinsProduction's own limit).
inline constexpr ConfigRange kBoostMinutes{1, 120};
inline constexpr ConfigRange kTicketsCost{0, 1000000};
inline constexpr ConfigRange kSpeedFactor{1, 10};
inline constexpr ConfigRange kProfitFactor{1, 1000};
inline constexpr ConfigRange kBombSeconds{1, 3600};
inline constexpr ConfigRange kSuperUpgradePower{0, 1000};
// An upgrade's price growth per level (the upgrade catalogue's own limit).
inline constexpr ConfigRange kPriceFactor{1, 1e6};
inline constexpr ConfigRange kFlyingSpeed{0.01, 100};
// Growth of the level thresholds: below 1 the thresholds would shrink.
inline constexpr ConfigRange kLevelFactor{1, 100};
}  // namespace ConfigRanges

// One remotely tunable value: its key in the served file, its built-in text, whether it is read
// from "DefaultValues" and from a cohort's "values", how it is read, what it drives and its range.
struct ConfigKey {
    std::string_view key;
    std::string_view builtIn;
    bool fromDefaults;
    bool fromCohort;
    ConfigKind kind;
    // The field or operation it drives, for diagnostics and `state.config`; empty: nothing.
    std::string_view consumer;
    ConfigRange range;
};

inline constexpr std::size_t kConfigKeyCount = 56;

// The 56 keys in the order the served file is read.
const std::array<ConfigKey, kConfigKeyCount>& ConfigKeys();
// The key of that exact name, or null.
const ConfigKey* FindConfigKey(std::string_view name);
// Its position in ConfigKeys(), or -1.
int ConfigKeyIndex(std::string_view name);

// A served value as text: a JSON string unchanged, a number or a boolean written out; nullopt for
// anything else (null, objects, arrays).
std::optional<std::string> ConfigValueText(const nlohmann::json& value);

// Why `text` is not a valid value of `key` (a word and the range), or empty when it is.
std::string ConfigTextProblem(const ConfigKey& key, std::string_view text);

// Reads texts already checked by ConfigTextProblem (a bad text gives false / 0).
bool ConfigBool(std::string_view text);
long long ConfigWhole(std::string_view text);
double ConfigDecimal(std::string_view text);

// A strict decimal number: optional sign, digits, optional point and digits; no exponent, no
// blanks, no group marks; finite.
std::optional<double> ParseConfigDecimal(std::string_view text);

}  // namespace mf
