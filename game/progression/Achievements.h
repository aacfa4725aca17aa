#pragma once
#include <cstdint>

#include "game/board/SingletonBehaviour.h"

namespace mf {

// The achievements, by their stored values.
enum class AchievementsEnum : std::int32_t {
    MergeExplorer = 0,
    NoviceMerger = 1,
    TinySpender = 2,
    LittleFarmer = 3,
    GottaTapFast = 4,
    Unpacker = 5,
    MysteryHero = 6,
};

// Counts repeated player actions and pays coins at their thresholds.
// Only the calls that the shop makes exist so far; the feature's issue fills the class.
class Achievements : public SingletonBehaviour<Achievements> {
  public:
    // Counts one step of an achievement.
    void Increase(AchievementsEnum /*achievement*/) {}
    const char* TypeName() const override { return "Achievements"; }
};

}  // namespace mf
