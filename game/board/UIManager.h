#pragma once
#include <functional>
#include <string>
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
    // Shows the gem total, formatted as amounts are.
    void DisplayTotalGems(double totalGems);
    // Counts the coin label from the old to the new amount.
    void DisplayTotalCoinsWithLerp(double oldAmount, double newAmount);
    // True when no full-screen panel is shown.
    bool AllPanelsClosed() const;
    // What the back key does on a panel: close it the way the panel's own close control does. With
    // `ready`, the key acts only while it answers true (a panel whose close control is not shown
    // yet keeps the key to itself and does nothing).
    void SetBackAction(GameObject* panel, std::function<void()> onBack, std::function<bool()> ready = {});
    // A full-screen panel joins `allPanels` with the back key's action on it.
    void AddPanel(GameObject* panel, std::function<void()> onBack);
    // The back key (Escape in the window): the open panel drawn on top runs its back action. True
    // when a panel was open (an open panel without a back action keeps the key to itself); false
    // when none was, so the caller does what the back key does on the main screen.
    bool OnBackKey();
    // The open panel the back key would close now (drawn on top), or null.
    GameObject* TopOpenPanel() const;
    // Why the back key would do nothing now on the open panel on top ("... has no back action"), or
    // an empty text when it acts (or no panel is open).
    std::string BackKeyRefusal() const;

    const char* TypeName() const override { return "UIManager"; }

  private:
    struct BackAction {
        GameObject* panel;
        std::function<void()> onBack;
        std::function<bool()> ready;
    };
    const BackAction* BackActionOf(const GameObject* panel) const;
    std::vector<BackAction> backActions_;
};

}  // namespace mf
