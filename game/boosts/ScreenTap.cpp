/*
 * Watches the scene's running press count and answers each new press with a flash from a fixed
 * pool. Start fills the pool and notes the count, so earlier presses get no flash.
 */
#include "game/boosts/ScreenTap.h"

#include "engine/Scene.h"
#include "game/boosts/ScreenTapObject.h"

namespace mf::Features::ScreenTap {

void ScreenTap::Start() {
    seenPresses_ = scene().events().PressCount();
    if (!tapObj || !canvasTransform) return;
    for (int i = 0; i < kPoolSize; ++i)
        if (ScreenTapObject* flash = tapObj(canvasTransform)) {
            flash->gameObject().SetActive(false);
            objects.push_back(flash);
        }
}

void ScreenTap::Update() {
    const EventSystem& events = scene().events();
    std::uint64_t presses = events.PressCount();
    if (presses == seenPresses_) return;
    // More presses in one frame than are kept: the latest ones flash.
    std::uint64_t first = seenPresses_ + 1;
    if (presses - seenPresses_ > static_cast<std::uint64_t>(EventSystem::kRecentPresses))
        first = presses - EventSystem::kRecentPresses + 1;
    // Marked as answered before the pause check, so touches made while paused don't flash on
    // resuming.
    seenPresses_ = presses;
    if (time().timeScale <= 0) return;
    for (std::uint64_t n = first; n <= presses; ++n) FlashAt(events.PressPosition(n));
}

void ScreenTap::FlashAt(Vec2 screenPosition) {
    // A non-empty pool also guarantees that the loop below picks a flash.
    if (objects.empty() || !canvasTransform) return;
    ScreenTapObject* chosen = nullptr;
    for (ScreenTapObject* flash : objects) {
        if (!flash->gameObject().activeSelf()) {
            chosen = flash;
            break;
        }
        // Keeps the oldest busy flash as a fallback; a hidden one found later still wins.
        if (!chosen || flash->Age() > chosen->Age()) chosen = flash;
    }
    // From a point of the screen to the layer's own units (its pivot is its centre).
    Rect layer = canvasTransform->WorldRect();
    Vec2 scale = canvasTransform->WorldScale();
    // With the centre at x 540 and scale 2, a press at x 640 lands at local x 50. A zero scale
    // gives 0 instead of a division by zero.
    Vec2 local{scale.x != 0 ? (screenPosition.x - layer.Center().x) / scale.x : 0,
               scale.y != 0 ? (screenPosition.y - layer.Center().y) / scale.y : 0};
    chosen->Flash(local);
}

}  // namespace mf::Features::ScreenTap
