#pragma once

namespace mf {

class Random;

// The percentage of a chance upgrade at a level: `step` added `level` times to `base` in single
// precision, as the upgrades have always computed it.
float ChancePercent(float base, float step, int level);

// The chance test of the upgrades: a uniform integer from 0 to 99 passes when it is at most p.
// Without a random source the test fails.
bool PassesChanceTest(Random* random, float percent);

}  // namespace mf
