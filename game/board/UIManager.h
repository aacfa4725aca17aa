#pragma once
#include <vector>

#include "engine/Math.h"
#include "engine/UI.h"
#include "game/board/SingletonBehaviour.h"

namespace mf {

// The top bar: the coin and gem labels and the list of full-screen panels.
class UIManager : public SingletonBehaviour<UIManager> {
  public:
    GameObject* TotalCoinsGO = nullptr;
    Label* TotalCoinsText = nullptr;
    Label* TotalGemsText = nullptr;
    Label* UpgradesTotalCoins = nullptr;
    Color DoubledColor = Color::Hex(0x36e05a);
    GameObject* MinionsCollectionButton = nullptr;
    GameObject* TestPanel = nullptr;
    std::vector<GameObject*> allPanels;

    // Shows the coin total, formatted; repairs a NaN total that shows as "0".
    void DisplayTotalCoins(double totalCoins);
    // Gem amounts are not shown by this call.
    void DisplayTotalGems(double /*totalGems*/) {}
    // Counts the coin label from the old to the new amount.
    void DisplayTotalCoinsWithLerp(double oldAmount, double newAmount);
    // True when no full-screen panel is shown.
    bool AllPanelsClosed() const;

    const char* TypeName() const override { return "UIManager"; }
};

}  // namespace mf
