#pragma once
#include <array>

#include "engine/EventSystem.h"
#include "engine/GameObject.h"
#include "engine/UI.h"
#include "game/board/CoinsProduce.h"

namespace mf {

class Minion;

// One square of the board. It has four fixed elements (highlight, merge flash, badge, production
// popup) and holds at most one occupant, drawn second; the element count tells whether it is
// occupied.
class Cell : public Component, public IDropHandler {
  public:
    // Elements a cell has of its own; one more is its occupant.
    static constexpr int kFixedElements = 4;
    // Sibling index of the occupant.
    static constexpr int kOccupantSlot = 1;

    Label* NumberText = nullptr;
    // The logical free flag that drops, spawns and crates consult.
    bool IsEmpty = true;
    GameObject* SelectedGO = nullptr;
    GameObject* FusionGO = nullptr;
    // Tier last shown on the badge.
    int MinionIndex = 0;
    int CellIndex = 0;
    ::mf::CoinsProduce* CoinsProduce = nullptr;
    Image* NumberImage = nullptr;
    Label* StaticCoinsProduceText = nullptr;
    double produceCoinsValue = 0;

    // Free for a spawn: never while locked; always during the tutorial; afterwards when the cell
    // has no occupant and no piece is on its way to it.
    bool IsReallyEmpty() const;
    // A piece is on its way to this cell (a spawn waiting out its delay, a crate just opened): the
    // repair leaves the cell alone and no other spawn takes it until the piece has landed.
    bool Reserved() const { return reservations_ > 0; }
    void Reserve() { ++reservations_; }
    void Unreserve() {
        if (reservations_ > 0) --reservations_;
    }
    // A locked cell (under its cover until videos open it) is off the board: never free, left
    // alone by the repair, skipped by the free-cell pick. A stored piece may still come back onto
    // it and stays there whole; the cover itself is no occupant.
    bool Locked() const { return locked_; }
    // Locks the cell, or opens it: an opened cell is free only when nothing is on it or on its way.
    void SetLocked(bool locked);
    // Shows the cell or takes it off the board (hidden, it takes nothing); a cell that comes back is
    // free only when it is open and nothing is on it (a restored board may have put a piece there).
    void SetShown(bool shown);
    // A stored piece may be rebuilt here: nothing is on the cell or on its way, locked or not.
    bool CanRestorePiece() const { return !HasOccupant() && !Reserved(); }
    // The single occupant, or null when there is none or more than one.
    GameObject* Item() const;
    // The element count shows an occupant.
    bool HasOccupant() const { return gameObject().childCount() > kFixedElements; }

    // Drop of the dragged piece on this cell: move, swap or merge.
    void OnDrop(PointerEventData& e) override;
    // Shows the badge with the tier (or "max") and the static production label.
    void DisplayNumber(int number);
    // Hides a cell's badge.
    static void HideNumber(Cell* cell);
    // Shows the last production of the piece on the cell on the static label.
    void DisplayStaticCoinsProduce();
    // The same after 0.5 s.
    void DisplayStaticCoinsProduceWithDelay();
    // Shows one production: the floating popup and the static label.
    void DisplayCoinsProduce(double value);
    // Keeps the last production without showing it.
    void SetProduceCoinsValue(double v) { produceCoinsValue = v; }
    // Shows the highlight and spins the piece on the cell.
    void DisplaySelected();
    // Hides the highlight and stops the spin.
    void HideSelected();
    // Puts the cell back at the drawing order of its CellIndex.
    void SetSiblIndex();
    // Shows the merge flash for 0.4 s.
    Routine PlayFusion();
    // Of two pieces in a cell, destroys the lower tier.
    static void RemoveDoubleMinionInCell(Cell* cell);
    // The same after `seconds`.
    void RemoveDoubleMinionInCellWithDelay(float seconds);
    // The repair job: keeps the free flag in step with the occupants and rebuilds a vanished piece.
    void FixEmptyCell();
    // Merge of the pair [A, B] into this cell (magnet ticket, tutorial).
    void OnDropFromMergeTicket(std::array<Minion*, 2> minionsPair);
    // The tutorial's scripted merge on this cell.
    void OnDropFromTutorial();

    void Start() override;
    const char* TypeName() const override { return "Cell"; }

  private:
    Minion* PieceIn(GameObject* child) const;
    // Moves a piece into a cell as its occupant at the resting offset.
    static void PlaceInto(Minion* m, Cell* cell);
    Minion* FirstPiece(int skip = 0) const;
    // The first `want` pieces in sibling order, into `out`; returns how many there are (at most
    // `want`).
    int FirstPieces(Minion** out, int want) const;
    char scratch_[32] = {};
    int reservations_ = 0;
    bool locked_ = false;
};

}  // namespace mf
