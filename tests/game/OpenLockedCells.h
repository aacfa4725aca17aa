#pragma once
// Most tests of the board want every cell open, as the board was before some cells came locked:
// ten watched videos open the four locked cells (a tablet keeps its fourth one out).
#include "game/boosts/UnlockCellForVideo.h"

namespace mf::testing {

inline void OpenLockedCells() {
    if (Features::UnlockCellForVideo* cells = Features::UnlockCellForVideo::Instance) cells->CountVideos(10);
}

}  // namespace mf::testing
