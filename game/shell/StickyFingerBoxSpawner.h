#pragma once
#include <functional>

#include "engine/GameObject.h"
#include "engine/Ref.h"

namespace mf {

class Cell;

namespace StickyFinger {

// Drops the sticky-finger box onto the board: once armed, it waits for a free cell, puts the box
// there and lets it fall into place. Tapping the box offers the free golden finger. The game arms
// it once a session, as soon as the player's best tier reaches `fromTier` with the tutorial over
// and no free trial running, `afterSeconds` into the session (not in the rush of its start).
class BoxSpawner : public Component {
  public:
    // The live instance, or null.
    static inline BoxSpawner* Instance = nullptr;
    // Makes the box under the given cell (named "StickyFingerBox(Clone)").
    std::function<GameObject*(GameObject* cell)> BoxTemplate;
    // Best tier from which the box is offered (scene-set); below 0 the game never offers it.
    int fromTier = 3;
    // Seconds of play in a session before the box is offered (scene-set).
    float afterSeconds = 120;

    // Arms the spawner: the box drops as soon as a cell is free.
    void AllowToSpawn();
    // Armed and waiting for a free cell.
    bool Armed() const { return _spawnBoxIfFreeCellAvailable; }
    // The box on the board, or null.
    GameObject* Box() const { return box_.Get(); }

    void Awake() override { Instance = this; }
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }
    void Update() override;
    const char* TypeName() const override { return "StickyFinger.BoxSpawner"; }

  private:
    void SpawnBox();

    bool _spawnBoxIfFreeCellAvailable = false;
    // The cell it used last.
    Ref<Cell> _cell;
    Ref<GameObject> box_;
    // The box has been offered in this session.
    bool offered_ = false;
};

}  // namespace StickyFinger
}  // namespace mf
