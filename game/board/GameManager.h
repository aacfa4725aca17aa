#pragma once
#include <cstdint>

#include "game/board/SingletonBehaviour.h"

namespace mf {

class UpgradesManager;

// The wallet: coins, base income per second, gems, gold and stars; it builds the production table
// when it starts.
class GameManager : public SingletonBehaviour<GameManager> {
  public:
    double TotalCoins = 0;
    // Coins per second of the board at base rates (half the sum of the pieces' per-tick base values).
    double CoinsSec = 0;
    double TotalGems = 0;
    std::int32_t TotalGold = 0;
    std::int32_t TotalStars = 0;
    UpgradesManager* upgradesManager = nullptr;

    // Adds (or, negative, spends) coins and refreshes the coin label and the upgrade markers.
    void AddCoins(double coins);
    // Adds a piece's base per-tick production (negative when it leaves) to CoinsSec, halved.
    void AddCoinsSec(double cps);
    // Adds (or spends) gems.
    void AddGems(double gems);
    // The board was cleared: no base income.
    void ResetCoinsSec() { CoinsSec = 0; }

    void Start() override;
    const char* TypeName() const override { return "GameManager"; }

  protected:
    void OnDestroySingleton() override;
};

}  // namespace mf
