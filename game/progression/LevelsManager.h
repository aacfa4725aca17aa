#pragma once
#include "engine/GameObject.h"

namespace mf::Levels {

// The player level, filled by production.
// Only the calls that the board makes and the level the save keeps exist so far; the feature's
// issue fills the class.
class LevelsManager : public Component {
  public:
    static inline LevelsManager* Instance = nullptr;

    int currentLevel = 0;
    double currentPoints = 0;

    // Adds one production to the level points.
    void AddPoints(double /*pointsValue*/) {}
    // Points collected in the current level, and the level (0-based), as the save keeps them.
    double GetCurrentPoints() const { return currentPoints; }
    int GetCurrentLevel() const { return currentLevel; }
    void SetCurrentPoints(double points) { currentPoints = points; }
    void SetCurrentLevel(int level) { currentLevel = level; }

    void Awake() override { Instance = this; }
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }
    const char* TypeName() const override { return "LevelsManager"; }
};

}  // namespace mf::Levels
