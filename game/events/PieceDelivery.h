#pragma once
#include "engine/GameObject.h"

namespace mf {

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
    bool Running() const { return running_; }

  private:
    Routine Rain(int (*tier)(), float firstDelay);
    int owed_ = 0;
    int delivered_ = 0;
    bool running_ = false;
};

}  // namespace mf
