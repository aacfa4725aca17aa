#include "game/progression/BoxUpgradeLevel.h"

#include "engine/Random.h"

namespace mf {

float ChancePercent(float base, float step, int level) {
    float p = base;
    // Levels stay small (the upgrade's cap); past 100 steps every draw passes anyway for the
    // chance upgrades, so the loop need not run longer.
    for (int i = 0; i < level && i < 1000; ++i) p += step;
    return p;
}

bool PassesChanceTest(Random* random, float percent) {
    if (!random) return false;
    int r = random->Range(0, 100);
    return static_cast<float>(r) <= percent;
}

}  // namespace mf
