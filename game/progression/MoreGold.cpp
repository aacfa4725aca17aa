/*
 * Turns the upgrade level into a multiplier: level 4 gives about 1.2.
 */
#include "game/progression/MoreGold.h"

namespace mf {

float MoreGold::GetGoldPrestigeMultiplier() const {
    float m = 1.0f;
    for (std::int32_t i = 0; i < CurrentLevel; ++i) m += 0.05f;
    return m;
}

}  // namespace mf
