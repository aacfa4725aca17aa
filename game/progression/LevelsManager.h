#pragma once
#include "engine/GameObject.h"

namespace mf::Levels {

// The player level, filled by production.
// Only the calls that the board makes exist so far; the feature's issue fills the class.
class LevelsManager : public Component {
  public:
    static inline LevelsManager* Instance = nullptr;

    // Adds one production to the level points.
    void AddPoints(double /*pointsValue*/) {}
    const char* TypeName() const override { return "LevelsManager"; }
};

}  // namespace mf::Levels
