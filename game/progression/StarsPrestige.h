#pragma once
#include <cstdint>
#include <vector>

#include "engine/UI.h"
#include "game/progression/PrestigeWipe.h"

namespace mf::Prestige {

// One tank of the tank prestige: the gold it costs, and the production factor while the player owns
// this many tanks.
struct TankPrestige {
    std::int32_t GunsPartCost = 0;
    double Xfactor = 1;
};

// The tank prestige: gold buys the next tank (a star), the run is wiped, and every production from
// then on is multiplied by the factor of the tanks owned.
class StarsPrestige : public PrestigeWipe {
  public:
    static inline StarsPrestige* Instance = nullptr;

    // The tank button is locked this long after a tank was built.
    static constexpr float kLockSeconds = 2;

    // The tanks in the order they are built (content).
    std::vector<TankPrestige> tankPrestigesList;
    GameObject* panel = nullptr;
    // The star tab's labels and its build button.
    Label* costText = nullptr;
    Label* factorText = nullptr;
    Button* buildButton = nullptr;
    bool canClickPrestigeButtonFlag = true;

    // The production factor of the tanks owned: 1 without any; past the end of the list the last
    // tank's.
    double GetXFactor() const;
    std::int32_t GetTanksListCount() const { return static_cast<std::int32_t>(tankPrestigesList.size()); }
    // The cost of the tank owned last (0 without any; past the list the last tank's).
    double GetGunsPartsCost() const;
    // The next tank to build, or null when every tank of the list is built.
    const TankPrestige* NextTank() const;
    // A next tank exists, the wallet's gold covers it and the button is not locked.
    bool CanBuildTank() const;
    // The tank prestige.
    void OnClick_CompletelyRestartGame();
    // Shows the next tank's cost and factor and turns the build button on or off.
    void UpdateUI();

    void Awake() override { Instance = this; }
    void OnDestroy() override;
    const char* TypeName() const override { return "Prestige.StarsPrestige"; }
    bool UsesFrameHooks() const override { return false; }
};

}  // namespace mf::Prestige
