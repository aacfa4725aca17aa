#pragma once
#include <vector>

namespace mf::Engine {

// The base production table: coins that one piece of each tier makes per production tick.
class GameMath {
  public:
    // Production of tier 0 per tick.
    static constexpr double WeaponStartValue = 3.5;
    // Growth per tier: the single-precision 3.2 widened to double.
    static constexpr double WeaponFactor = static_cast<double>(3.2f);
    // Entries in the table once it is built (tiers 0 to 505).
    static constexpr int kTableSize = 506;

    // Base coins per tick of tier i.
    static inline std::vector<double> minionsProduceList;

    // Builds the table; called once when the game manager starts (a second call appends again).
    static void FillList();
    // Base coins per tick of a tier; a tier outside the table is logged as an error and gives 0.
    static double GetCoinsAmountMinionProduce(int minionIndex);
    // Replaces one entry until the next start; an index outside the table is logged and ignored.
    static void SetValueIntoMinionsProduceList(int index, double value);
    // Forgets the table (the scene that built it is gone).
    static void Clear() { minionsProduceList.clear(); }
};

}  // namespace mf::Engine
