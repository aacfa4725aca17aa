/*
 * Rolls for the second crate on a linear chance: 5 % at level 0, 10 % at level 10.
 */
#include "game/progression/DoubledBoxes.h"

#include "engine/Scene.h"
#include "engine/Services.h"
#include "game/progression/BoxUpgradeLevel.h"

namespace mf {

bool DoubledBoxes::CanSpawnDoubleBox() {
    return PassesChanceTest(services().random, ChancePercent(5.0f, 0.5f, CurrentLevel));
}

}  // namespace mf
