#pragma once
#include <functional>

#include "engine/GameObject.h"
#include "engine/Ref.h"

namespace mf {

// The rate-the-game box: 30 s after the player reaches one of the listed tiers (unless they rated,
// or said never), it drops onto a free cell; a tap removes it and opens the rate panel. One drop
// is pending at a time: tiers reached within the wait share it.
class RateMeBoxSpawner : public Component {
  public:
    static inline RateMeBoxSpawner* Instance = nullptr;
    static constexpr float kDelaySeconds = 30;
    static constexpr float kNoFreeCellRetrySeconds = 5;
    static constexpr float kCellTakenRetrySeconds = 6;

    // Makes the box under a cell (the scene's template).
    std::function<GameObject*(GameObject* parent)> boxTemplate;
    // The tier last reached that lets the box drop.
    int lastUnlockedMinionIndex = -1;

    // The weapon roster: the discovery panel of a listed tier closed.
    void AllowToSpawnWithDelay(int lastUnlockedMinion);
    // The box's tap: the box goes and the rate panel opens.
    void OnBoxTapped();
    // Ends the wait now (the developer panel).
    void DropNow();
    GameObject* Box() const { return box_.Get(); }
    bool DropPending() const { return pending_; }

    void Awake() override { Instance = this; }
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }
    const char* TypeName() const override { return "RateMeBoxSpawner"; }

  private:
    void TryDrop();
    Ref<GameObject> box_;
    bool pending_ = false;
};

}  // namespace mf
