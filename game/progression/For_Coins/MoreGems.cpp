/*
 * Rolls for a random gem on a chance that starts at nothing: 1 % at level 10.
 */
#include "game/progression/For_Coins/MoreGems.h"

#include "engine/Scene.h"
#include "engine/Services.h"
#include "game/config/SimpleVersion.h"
#include "game/progression/BoxUpgradeLevel.h"

namespace mf::Upgrades::For_Coins {

bool MoreGems::CanSpawnRandomGem() {
    // The simple version leaves before the random source is touched.
    if (SimpleVersion::IsEnabled()) return false;
    return PassesChanceTest(services().random, ChancePercent(0.0f, 0.1f, CurrentLevel));
}

}  // namespace mf::Upgrades::For_Coins
