#pragma once
#include "game/board/SingletonBehaviour.h"

namespace mf {

// The older level holder, kept for its stored level (the crate scale asks for it) and progress.
// Only the fields the save loads exist so far; the player-level issue fills the class.
class LevelSystem : public SingletonBehaviour<LevelSystem> {
  public:
    int CurrentLevel = 0;
    int CurrentProgress = 0;

    const char* TypeName() const override { return "LevelSystem"; }
};

}  // namespace mf
