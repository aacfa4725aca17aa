#pragma once
#include <cstdint>

#include "engine/GameObject.h"
#include "engine/UI.h"

namespace mf {

class Clicker;
class KeyValueStore;
class MagnetMerge;

namespace Prestige {

// What a prestige paid: weapons destroyed for gun parts (or an income factor), or a tank built.
enum class PrestigeType : std::int32_t { Guns = 0, Tanks = 1 };

// The base of the three prestiges: the steps of the wipe they share (coins, income, every piece on
// the board, the highest tier reached and the coin upgrades go), and the store batch that holds the
// whole prestige from its first change until its wipe ends, so a kill in between brings back the
// run as it was before and never half of each.
class PrestigeWipe : public Component {
  public:
    // Stored keys written by the prestiges.
    static constexpr const char* kHighestMinionLevelEvenReached = "HighestMinionLevelEvenReached";
    // The removals run this long after the prestige, the coin zeroing every half second until 3 s.
    static constexpr float kFirstRemovalSeconds = 0.5f;
    static constexpr float kSecondRemovalSeconds = 1.0f;
    static constexpr float kZeroingInterval = 0.5f;
    static constexpr int kZeroings = 6;

    // The coin counter forced to "0" while the wipe runs (the top bar's label).
    Label* totalCoinsText = nullptr;

    // Every weapon piece present: its cell hides its badge and is marked empty, the piece goes.
    static void RemoveAllMinions();
    // The removals after 0.5 s and again after 1 s, so pieces that land in between go too.
    void RemoveAllMinionsWithDelay();
    // A wipe has started and not yet been saved.
    bool WipeRunning() const { return batchOpen_; }

    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

  protected:
    // Opens the store batch the whole prestige is saved in; every key the prestige and the reset
    // upgrades write from here on lands with the save at the end of the wipe.
    void BeginWipe();
    // The highest tier of this run goes to "HighestMinionLevelEvenReached" when it beats it.
    void StoreHighestMinionLevel();
    // Coins and base income to 0.
    static void ZeroCoinsAndIncome();
    // A running magnet pauses its merge attempts for 3 s.
    static void PauseMagnet(MagnetMerge* magnet);
    // The highest tier reached goes back to 0.
    static void ForgetHighestTier();
    // Every coin upgrade back to level 0; gem upgrades keep their levels.
    static void ResetCoinsUpgrades();
    // The roster forgets its pieces and the base income is 0.
    static void ClearRoster();
    // Coins, income and the coin label forced to 0 every half second for 3 s, so income still
    // arriving from pieces on their way out is discarded.
    void StartCoinsZeroing();
    // The drop timer restarts with a full period and the weapon box stops delivering.
    static void ResetDrops(Clicker* clicker);
    // Saves the whole prestige when no removal or zeroing is left; each of them calls it when done,
    // and a prestige without them (the ticket variant) calls it itself.
    void EndWipeWhenStepsDone();

  private:
    // The coin counter reads "0".
    void ShowZeroCoins();
    // Runs every step still pending at once and saves (the app leaves in the middle of a wipe).
    void FinishWipeNow();
    // The whole prestige in one batch: the save of the wallet and the board, then the commit.
    void SaveWholePrestige();

    KeyValueStore* batchStore_ = nullptr;
    bool batchOpen_ = false;
    int removalsLeft_ = 0;
    int zeroingsLeft_ = 0;
};

// Turns one of the prestiges' buttons on or off; an off button is tinted grey over its picture.
void ShowButtonEnabled(Button* button, bool enabled);

}  // namespace Prestige
}  // namespace mf
