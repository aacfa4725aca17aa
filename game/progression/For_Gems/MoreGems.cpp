/*
 * Rolls for a random gem on a linear chance: 5 % at level 0, 25 % at level 10.
 */
#include "game/progression/For_Gems/MoreGems.h"

#include "engine/Scene.h"
#include "engine/Services.h"
#include "game/progression/BoxUpgradeLevel.h"

namespace mf::Upgrades::For_Gems {

bool MoreGems::CanSpawnRandomGem() {
    return PassesChanceTest(services().random, ChancePercent(5.0f, 2.0f, CurrentLevel));
}

}  // namespace mf::Upgrades::For_Gems
