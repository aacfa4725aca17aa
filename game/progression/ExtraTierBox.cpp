/*
 * Rolls for the higher tier on a linear chance: 5 % at level 0, 15 % at level 10.
 */
#include "game/progression/ExtraTierBox.h"

#include "engine/Scene.h"
#include "engine/Services.h"
#include "game/progression/BoxUpgradeLevel.h"

namespace mf {

bool ExtraTierBox::CanSpawnExtraTierBox() {
    return PassesChanceTest(services().random, ChancePercent(5.0f, 1.0f, CurrentLevel));
}

}  // namespace mf
