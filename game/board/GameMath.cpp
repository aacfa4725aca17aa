/*
 * Builds a geometric table of base production per tier and serves bounds-checked reads and writes
 * on it. Before FillList has run, or after Clear, the table is empty, so a lookup logs and returns
 * 0.
 */
#include "game/board/GameMath.h"

#include "engine/Log.h"

namespace mf::Engine {

void GameMath::FillList() {
    double value = WeaponStartValue;
    minionsProduceList.push_back(value);
    for (int i = 0; i < kTableSize - 1; ++i) {
        value *= WeaponFactor;
        minionsProduceList.push_back(value);
    }
    // The middle tiers grow by half: from tier 11 on the curve is flatter, the top entry is not.
    const std::size_t base = minionsProduceList.size() - kTableSize;
    // Halving after the products are done keeps it from adding up: tier 11 is 1.6 times tier 10,
    // tiers 12 to 504 keep the 3.2 step, and tier 505 is 6.4 times tier 504.
    for (std::size_t i = 11; i <= 504; ++i) minionsProduceList[base + i] /= 2;
}

double GameMath::GetCoinsAmountMinionProduce(int minionIndex) {
    if (minionIndex < 0 || static_cast<std::size_t>(minionIndex) >= minionsProduceList.size()) {
        Log::Write("GameMath: index ", minionIndex, " is out of range of the production table (size ",
                   static_cast<int>(minionsProduceList.size()), ")");
        return 0;
    }
    return minionsProduceList[static_cast<std::size_t>(minionIndex)];
}

void GameMath::SetValueIntoMinionsProduceList(int index, double value) {
    if (index < 0 || static_cast<std::size_t>(index) >= minionsProduceList.size()) {
        Log::Write("GameMath: index ", index, " is out of range of the production table (size ",
                   static_cast<int>(minionsProduceList.size()), ")");
        return;
    }
    minionsProduceList[static_cast<std::size_t>(index)] = value;
}

}  // namespace mf::Engine
