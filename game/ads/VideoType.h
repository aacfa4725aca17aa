#pragma once
#include <cstdint>
#include <string_view>

namespace mf {

// The purpose of a rewarded video: which feature asked for it and is paid when it is watched.
// Stored and reported as the integer values.
enum class VideoType : std::int32_t {
    DoubleCoinsProduction = 0,
    MysteryBox = 1,
    GetMinionFromShop = 2,
    WelcomeBack = 3,
    CoinsBox = 4,
    PickABoxMinigame = 5,
    ReduceDailyTimer = 6,
    DoublePinata = 7,
    Ticket = 8,
    WeaponBox = 9,
    TwoInOne = 10,
    MagnetBox = 11,
    DiscoBomb = 12,
    LevelUp = 13,
    PrestigeBoost = 14,
    SpeedBoostBox = 15,
    NotEnoughCoinsUpgrade = 16,
    ExtendBonus = 17,
    SuperUpgrade = 18,
    GoldenWeaponsBox = 19,
    RoundBooster = 20,
    UnlockCell = 21,
    PinataHead = 22,
    FlyingItem = 23,
    KnifesMinigame = 24,
};

// Number of purposes; values run from 0 to kVideoTypeCount - 1.
inline constexpr int kVideoTypeCount = 25;

// True for a value inside the enumeration (a number read from outside may not be).
constexpr bool IsValidVideoType(VideoType vt) {
    return static_cast<std::int32_t>(vt) >= 0 && static_cast<std::int32_t>(vt) < kVideoTypeCount;
}

// The placement name that the ad analytics report for a purpose; empty for purposes that report
// nothing.
constexpr std::string_view PlacementName(VideoType vt) {
    switch (vt) {
        case VideoType::DoubleCoinsProduction:
            return "coins_x2";
        case VideoType::WelcomeBack:
            return "welcome_back";
        case VideoType::ReduceDailyTimer:
            return "reduce_daily_timer";
        case VideoType::DoublePinata:
            return "double_pinata";
        case VideoType::WeaponBox:
            return "weapon_box";
        case VideoType::MagnetBox:
            return "magnet_box";
        case VideoType::DiscoBomb:
            return "disco_bomb";
        case VideoType::LevelUp:
            return "level_up";
        case VideoType::PrestigeBoost:
            return "prestige";
        case VideoType::SpeedBoostBox:
            return "speed_boost_box";
        case VideoType::NotEnoughCoinsUpgrade:
            return "not_enough_coins_upgrade";
        case VideoType::SuperUpgrade:
            return "super_upgrade";
        case VideoType::GoldenWeaponsBox:
            return "golden_weapon_box";
        case VideoType::RoundBooster:
            return "round_booster";
        case VideoType::UnlockCell:
            return "unlock_cell";
        case VideoType::PinataHead:
            return "pinata_head";
        case VideoType::FlyingItem:
            return "flying_item";
        case VideoType::KnifesMinigame:
            return "knifes_minigame";
        default:
            return {};
    }
}

// The member name of a purpose, for log lines ("DoubleCoinsProduction"); "?" outside the range.
std::string_view VideoTypeName(VideoType vt);

}  // namespace mf
