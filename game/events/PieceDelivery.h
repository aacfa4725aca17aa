#pragma once
#include "engine/GameObject.h"

namespace mf {

class KeyValueStore;

// A rain of pieces onto free cells: every 0.4 s one piece of the delivery's tier lands on a random
// free cell (a full board waits 1 s and looks again). Deliveries add up: pieces owed by a second
// delivery are added to what is left of the first, and one rain delivers them all.
class PieceDelivery {
  public:
    // Pieces owed and not delivered yet.
    int Left() const { return owed_ - delivered_; }
    int Delivered() const { return delivered_; }
    // Adds `pieces` to the delivery and starts the rain on `owner` unless it runs already; the
    // first piece comes after `firstDelay` seconds. `tier` is asked for each piece.
    void Add(Component& owner, int pieces, int (*tier)(), float firstDelay = 1);
    // Counts one more piece as delivered (a doubled piece), while pieces are owed.
    void CountOne();
    // Nothing more is owed.
    void Stop() { owed_ = delivered_; }
    // What is owed outlives the app: `Store` writes it under `key` (the owner's trip to the
    // background, its quit), and `Resume` owes it again at the next start, once the save has
    // rebuilt the board; a stored count outside 0..`most` is logged and kept within it. The board
    // is saved at the same moments, so the two always agree.
    void Store(Component& owner, const char* key) const;
    void StoreTo(KeyValueStore& store, const char* key) const;
    void Resume(Component& owner, const char* key, int most, int (*tier)());
    bool Running() const { return running_; }

  private:
    Routine Rain(int (*tier)(), float firstDelay);
    int owed_ = 0;
    int delivered_ = 0;
    bool running_ = false;
};

}  // namespace mf
