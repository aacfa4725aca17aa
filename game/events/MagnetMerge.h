#pragma once
#include <array>

#include "engine/Ref.h"
#include "game/events/TimedTicketBoost.h"

namespace mf {

class Minion;
class UpgradeBase;

// The magnet merge: while it runs, pairs of equal pieces merge by themselves. Every 1.5 s (the
// first time 3 s after it starts) it looks for the first pair of equal pieces on the board, lights
// up their tier, draws the first piece to the second, and 0.85 s later merges them through the
// cell's ticket merge, which does the same bookkeeping as a player's merge. Pieces of the
// weapon-tier upgrade's top level and above (and of the roster's top tier) are not merged: such a
// pair is passed over for the next one, with the log line "can't merge max minions" once a run.
class MagnetMerge : public TimedTicketBoost {
  public:
    static inline MagnetMerge* Instance = nullptr;

    static constexpr const char* kTimerKey = "MagnetTimer";
    // Delay of the first try after a start, and the pause between tries.
    static constexpr float kFirstTrySeconds = 3;
    static constexpr float kTryEverySeconds = 1.5f;
    // After a prestige the tries come every second.
    static constexpr float kTryEverySecondsAfterPrestige = 1;
    // Wait between finding a pair and merging it.
    static constexpr float kMergeDelaySeconds = 0.85f;
    // Seconds the magnet event box gives to a magnet that is off.
    static constexpr float kEventBoxSeconds = 180;
    // No pair of this tier or above is merged.
    static constexpr int kTopMergeTier = 504;

    // The pair being merged, [A, B]: A is drawn to B and merged into B's cell. Weak handles: a
    // piece that goes meanwhile reads null.
    std::array<Ref<Minion>, 2> minionsPair{};

    // Scene-set: the events-bar indicator shown while the magnet runs (simple version) and the
    // weapon-tier upgrade, whose top level the magnet does not merge past.
    GameObject* magnetTimerIndicator = nullptr;
    UpgradeBase* betterBoxes = nullptr;

    // Starts the magnet for `t` seconds (ignored while it runs).
    void StartEffect(float t) override;
    void EndEffect() override;
    // One try: finds a pair and starts merging it.
    void TryToMerge();
    // The first pair of equal, undragged pieces below the top tier; false when there is none. The
    // pieces of a pair found are held for the magnet.
    bool GetMinionsPair(std::array<Minion*, 2>& pair);
    // The lowest tier the magnet leaves alone: the weapon-tier upgrade's top level, or the roster's
    // top tier when that comes first.
    int TopTier() const;
    // The magnet event box: a magnet that is off starts for 180 s, a running one gets `duration` more.
    void ActivateFromVideoWatching();
    // After a prestige: the tries start again 3 s later, one every second.
    void SetMagnetToPauseAfterPrestige();
    // A pair is being drawn together.
    bool IsMerging() const { return merging_; }

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    const char* TypeName() const override { return "MagnetMerge"; }

  protected:
    const char* TimerKey() const override { return kTimerKey; }
    std::optional<ExtendBonusForVideo::BonusType> OfferedBonus() const override {
        return ExtendBonusForVideo::BonusType::Magnet;
    }

  private:
    Routine MergePair();
    // Hands a piece back to the player: draggable, at rest in its cell.
    static void Release(Minion* m);
    void ReleasePair();
    void StartTries(float interval);

    bool merging_ = false;
    // "can't merge max minions" was written in this run of the magnet.
    bool maxPairLogged_ = false;
};

}  // namespace mf
