#pragma once
#include <functional>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "game/board/SingletonBehaviour.h"

namespace mf {

class ThrowingKnifesBox;

// Drops the fight boxes: one for tier 3 and one for each of tiers 5, 8, 11, ... when the player
// first reaches it. One box is on the board at a time; the next waits until it is opened. One per
// scene, reached through Instance.
class ThrowingKnifesBoxSpawner : public SingletonBehaviour<ThrowingKnifesBoxSpawner> {
  public:
    // Seconds between two tries when no cell is free or a box is on the board.
    static constexpr float kRetrySeconds = 2;
    // Stored count of the fights owed, the box on the board included, so an owed fight stays owed
    // across a restart; its box drops again once the board is rebuilt.
    static constexpr const char* kOwedKey = "FightBoxesOwed";
    // More owed fights than this is a damaged store (one per three tiers of the roster).
    static constexpr int kMostOwed = 200;
    // Seconds after the start when an owed box drops again.
    static constexpr float kDropAfterStartSeconds = 2;

    // Makes the fight box under a cell.
    std::function<ThrowingKnifesBox*(GameObject* parent)> boxTemplate;

    // A new tier was discovered: a box is due for tier 3 and tiers 5, 8, 11, ...
    void OnNewMinionDiscovered();
    // Drops a due box onto a free cell, or tries again in 2 s.
    void SpawnBox();
    // Places a box on its cell by version and device.
    void SetBoxPosition(GameObject* box);
    // Whether reaching tier `m` asks for a box.
    static bool TierDropsBox(int m);

    // The box on the board, or null.
    GameObject* Box() const { return box_.Get(); }
    // Boxes due and not on the board yet.
    int BoxesOwed() const { return boxesOwed_; }

    // Owes again the fights the last save owed.
    void Start() override;
    const char* TypeName() const override { return "ThrowingKnifesBoxSpawner"; }

  private:
    Ref<GameObject> box_;
    int boxesOwed_ = 0;
};

// The fight box on a board cell: a tap opens the duel.
class ThrowingKnifesBox : public Component {
  public:
    // The box's tap: the fight starts, the cell is given back and the box goes.
    void OnClick_OpenPanel();
    const char* TypeName() const override { return "ThrowingKnifesBox"; }
    bool UsesFrameHooks() const override { return false; }
};

}  // namespace mf
