#pragma once
#include "game/board/SingletonBehaviour.h"

namespace mf {

// The drop timer that drops crates on the board.
// Only the calls that the board makes exist so far; the feature's issue fills the class.
class Clicker : public SingletonBehaviour<Clicker> {
  public:
    // Restarts the drop countdown (a cell is about to be freed).
    void StartTimer() {}
    const char* TypeName() const override { return "Clicker"; }
};

}  // namespace mf
