/*
 * Turns a VideoType into its enumerator's name through a table indexed by the integer value, with
 * a range check in front of the lookup.
 */
#include "game/ads/VideoType.h"

#include <array>

namespace mf {

std::string_view VideoTypeName(VideoType vt) {
    // Position is the only link between name and value: entry 0 belongs to DoubleCoinsProduction
    // and entry 24 to KnifesMinigame. A new purpose needs its name at the matching place and
    // kVideoTypeCount raised with it. A name too many does not compile, but one too few does and
    // leaves an empty name at the end. The literals have static storage, so the returned views
    // stay valid.
    static constexpr std::array<std::string_view, kVideoTypeCount> kNames = {"DoubleCoinsProduction",
                                                                             "MysteryBox",
                                                                             "GetMinionFromShop",
                                                                             "WelcomeBack",
                                                                             "CoinsBox",
                                                                             "PickABoxMinigame",
                                                                             "ReduceDailyTimer",
                                                                             "DoublePinata",
                                                                             "Ticket",
                                                                             "WeaponBox",
                                                                             "TwoInOne",
                                                                             "MagnetBox",
                                                                             "DiscoBomb",
                                                                             "LevelUp",
                                                                             "PrestigeBoost",
                                                                             "SpeedBoostBox",
                                                                             "NotEnoughCoinsUpgrade",
                                                                             "ExtendBonus",
                                                                             "SuperUpgrade",
                                                                             "GoldenWeaponsBox",
                                                                             "RoundBooster",
                                                                             "UnlockCell",
                                                                             "PinataHead",
                                                                             "FlyingItem",
                                                                             "KnifesMinigame"};
    // Has to come before the lookup: 25 would read past the table, and -1 cast to size_t becomes a
    // huge index. Both give "?".
    if (!IsValidVideoType(vt)) return "?";
    return kNames[static_cast<std::size_t>(vt)];
}

}  // namespace mf
