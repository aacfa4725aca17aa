#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/GameObject.h"

namespace mf::Features::ScreenTap {

class ScreenTapObject;

// The tap flash: wherever the player touches the screen (while the game is not paused) a small
// flash shows for a moment. Ten flashes are made at creation and reused; when all are showing,
// the one shown longest ago moves to the new touch.
class ScreenTap : public Component {
  public:
    // The live instance, or null.
    static inline ScreenTap* Instance = nullptr;
    static constexpr int kPoolSize = 10;

    // Makes one flash under the given parent.
    std::function<ScreenTapObject*(GameObject* parent)> tapObj;
    // The full-screen layer the flashes show on.
    GameObject* canvasTransform = nullptr;
    // The pool.
    std::vector<ScreenTapObject*> objects;

    // Shows a flash at a point of the screen (canvas units).
    void FlashAt(Vec2 screenPosition);

    void Awake() override { Instance = this; }
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }
    void Start() override;
    void Update() override;
    const char* TypeName() const override { return "Features.ScreenTap.ScreenTap"; }

  private:
    // Presses already answered.
    std::uint64_t seenPresses_ = 0;
};

}  // namespace mf::Features::ScreenTap
