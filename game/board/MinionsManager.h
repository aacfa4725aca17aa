#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Sprites.h"
#include "engine/UI.h"

namespace mf {

class Cell;
class Minion;
class Tickets;
namespace MinionsCollection {
class MinionsCollection;
}  // namespace MinionsCollection
class RateMeBoxSpawner;
class WeaponsBoxSpawner;
class BoxesSpawner;
class DiscoBombSpawner;
namespace Upgrades::For_Coins {
class MoreGems;
}
namespace Prestige {
class GoldPrestige;
}
namespace Features::FlyingItem {
class Timer;
}

// The roster of weapon tiers: spawning pieces, the production tick, the bookkeeping of merges and
// the "new weapon discovered" panel with the features that wait for new tiers.
class MinionsManager : public Component {
  public:
    static inline MinionsManager* Instance = nullptr;

    // Makes a new tier-0 piece under the given cell (the scene's piece template).
    std::function<Minion*(GameObject* parent)> minionTemplate;
    // Every piece created since the last prestige, dead ones included.
    std::vector<Ref<Minion>> Minions;
    // One picture per tier; its size is the roster size.
    std::vector<SpriteId> Sprites;
    std::vector<SpriteId> DeadMinionSprites;
    // Highest tier reached so far.
    int LastUnlockedMinion = 0;
    // One translation term per tier.
    std::vector<std::string> Names;

    GameObject* NewMinionDiscGO = nullptr;
    Animator* TitleAnim = nullptr;
    Animator* RaysAnim = nullptr;
    Animator* MediumCircleAnim = nullptr;
    Animator* SmallSircleAnim = nullptr;
    Animator* MinionAnim = nullptr;
    Animator* NameAnim = nullptr;
    Animator* TapToContinueAnim = nullptr;
    // The panel's picture and name label.
    Image* minionImage = nullptr;
    Label* nameText = nullptr;

    RateMeBoxSpawner* rateMeBoxSpawner = nullptr;
    Prestige::GoldPrestige* goldPrestige = nullptr;
    MinionsCollection::MinionsCollection* minionsCollection = nullptr;
    Tickets* tickets = nullptr;
    BoxesSpawner* boxesSpawner = nullptr;
    WeaponsBoxSpawner* weaponsBoxSpawner = nullptr;
    DiscoBombSpawner* discoBombSpawner = nullptr;
    Features::FlyingItem::Timer* flyingItemTimer = nullptr;

    GameObject* hideKnowsWeapon = nullptr;
    GameObject* knownWeaponCheckbox = nullptr;
    GameObject* discoveredCloseButton = nullptr;
    // The coin upgrade for gems (list position 2), looked up at start.
    Upgrades::For_Coins::MoreGems* moreGemsUpgrade = nullptr;

    bool isSecondDrop = false;
    bool canClickHideKnownWeapon = true;

    // A piece on its way to a cell: its spawn routine has started and it has not landed yet. The
    // cell stays reserved meanwhile, and the save counts the piece.
    struct PendingSpawn {
        Ref<Cell> cell;
        int tier = 0;
        std::uint64_t id = 0;
    };
    const std::vector<PendingSpawn>& PendingSpawns() const { return pendingSpawns_; }

    // The 101 default weapon names, tier number first.
    static const std::array<std::string_view, 101> namesArray;

    // Authoring steps that fill Names: the defaults, then four renumbered copies.
    void FillNamesList1();
    void FillNamesList2() { FillRenumbered(102); }
    void FillNamesList3() { FillRenumbered(203); }
    void FillNamesList4() { FillRenumbered(304); }
    void FillNamesList5() { FillRenumbered(405); }

    // Puts a piece of the tier on a cell that is really empty; otherwise nothing. `onStart` marks a
    // stored piece being rebuilt, which also comes back onto an unoccupied locked cell.
    void SpawnMinionExecute(Cell* cell, Cell* cellTransform, int index, float delay, bool onStart = false);
    // The spawn routine.
    Routine SpawnMinion(Ref<Cell> crateCell, Ref<Cell> cellTransform, int index, float delay, bool onStart);
    // The second piece of a double drop.
    Routine SpawnSecondMinionIfAvailable(int minionIndex, float delay);
    void AllowSecondDrop() { isSecondDrop = false; }
    // Bookkeeping of a merge, called with the piece at its old tier before the result levels up.
    void OnMinionMerged(Minion* m);
    // A tier never reached in this run: raises the highest tier and opens the panel.
    void NewMinionDiscovered(Minion* m);
    // The minimum dropped tier was raised to minionLevel.
    void OnMinionsUpgraded(int minionLevel);
    // The panel's closing tap and the features that wait for new tiers.
    void OnClick_NewMinionDiscovered();
    // The toggle that hides weapons already reached in an earlier run.
    void OnClick_HideKnownWeapon();
    void ResetCanClickHideKnownWeaponFlag() { canClickHideKnownWeapon = true; }
    // Hides the panel.
    void DeactivateNewMinionPanelWithDelay();
    // Rebuilds a stored board: pieces on cells 12 and up a second later.
    void LoadMinionsOnStart(const std::vector<int>& indexes, const std::vector<int>& cellsIndexes);
    // The production tick: every live piece produces once.
    void ProduceCoins();
    // The translation term of a tier's name (empty for a tier outside the roster).
    const std::string& GetNameByIndex(int index) const;
    // The discovery routine.
    Routine StartDiscoveredEffect();
    // Roster size.
    int RosterSize() const { return static_cast<int>(Sprites.size()); }

    // The panel is up / accepts the closing tap / a new one may start (for tools and tests).
    bool NewMinionDiscoveredActivated() const { return _newMinionDiscoveredActivated; }
    bool CanTapToContinue() const { return _canTapToContinue; }
    bool CanStartDiscoveredEffect() const { return _canStartDiscoveredEffect; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    const char* TypeName() const override { return "MinionsManager"; }

  private:
    // Holds a pending spawn for as long as its routine lives, landed, stopped or destroyed alike.
    class SpawnReservation {
      public:
        SpawnReservation(MinionsManager& manager, Cell* cell, int tier);
        ~SpawnReservation() { Release(); }
        // The piece has landed (or will not come).
        void Release();
        SpawnReservation(const SpawnReservation&) = delete;
        SpawnReservation& operator=(const SpawnReservation&) = delete;

      private:
        // Handles, not pointers: a routine's frame may go after the scene's objects.
        Ref<MinionsManager> manager_;
        Ref<Cell> cell_;
        std::uint64_t id_;
    };

    void FillRenumbered(int firstNumber);
    // "HideKnownWeapon" is on and the tier was reached in an earlier run.
    bool IsKnown() const;

    bool _newMinionDiscoveredActivated = false;
    bool _canTapToContinue = false;
    bool _canStartDiscoveredEffect = true;
    std::vector<PendingSpawn> pendingSpawns_;
    std::uint64_t nextSpawnId_ = 1;
};

}  // namespace mf
