#pragma once
#include "engine/GameObject.h"

namespace mf {

// A button that puts a piece of its tier on a random free cell (the developer test panel uses it).
class SpawnMinionWithIndex : public Component {
  public:
    // Tier of the pieces it spawns.
    int Index = 0;

    // Spawns one piece, or nothing when no cell is free.
    void OnClick();
    const char* TypeName() const override { return "SpawnMinionWithIndex"; }
};

}  // namespace mf
