#pragma once
#include <array>
#include <cstdint>

#include "engine/Math.h"
#include "engine/Ref.h"

namespace mf {

class GameObject;
class Scene;

// One pointer's state during a gesture, handed to the handlers.
struct PointerEventData {
    int pointerId = -1;
    bool down = false;
    Vec2 position{};
    Vec2 delta{};
    Vec2 pressPosition{};
    Ref<GameObject> pointerPress;  // the object that received the press (its click handler)
    Ref<GameObject> pointerDrag;   // the object being dragged; clear it to drop the drag
    Ref<GameObject> pointerEnter;  // the topmost hit target under the pointer
    bool dragging = false;
    bool eligibleForClick = false;
};

// Handler interfaces a component implements to hear pointer events. The event goes to the first
// object, from the hit target up through its parents, that has a component implementing it.
struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
struct IBeginDragHandler {
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
struct IDragHandler {
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
struct IEndDragHandler {
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
struct IDropHandler {
    virtual ~IDropHandler() = default;
    virtual void OnDrop(PointerEventData& e) = 0;
};
struct IScrollHandler {
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& e, float amount) = 0;
};

// The input dispatcher: pointers in canvas units (y up) become down, up, click, begin drag, drag,
// end drag and drop events on the topmost hit target. On release the drop goes out before the end
// of the drag.
class EventSystem {
  public:
    static constexpr int kMaxPointers = 10;

    void SetScene(Scene* scene) { scene_ = scene; }
    void PointerDown(int pointerId, Vec2 position);
    void PointerMove(int pointerId, Vec2 position);
    void PointerUp(int pointerId, Vec2 position);
    void Scroll(Vec2 position, float amount);
    // The same press and release on a named object, as if it were the topmost hit target at its
    // centre: events bubble up from it as from a real hit, so a script reaches the widget it names
    // whatever is drawn on top of it.
    void PointerDownOn(int pointerId, GameObject& target);
    void PointerUpOn(int pointerId, GameObject& target);
    // A whole tap on a named object: down, up and click.
    void TapOn(int pointerId, GameObject& target);
    // The object a pointer that is down pressed (its click or down handler), or null.
    GameObject* PressedBy(int pointerId) const;
    // Drops every gesture without events (the app lost focus, the scene is going).
    void Reset();

    // Number of pointers (touches, or the mouse button) down.
    int TouchCount() const;
    // The topmost hit target under a point, or null.
    GameObject* Raycast(Vec2 position) const;
    // Distance a pointer travels before a press becomes a drag.
    float dragThreshold = 10;

    // Every press so far (a finger, the mouse, a scripted press), numbered from 1, for effects that
    // answer any touch wherever it lands. The positions of the last kRecentPresses are kept.
    static constexpr int kRecentPresses = 16;
    std::uint64_t PressCount() const { return pressCount_; }
    // Where press number `n` happened; one older than the kept ones reads as the oldest kept.
    Vec2 PressPosition(std::uint64_t n) const;

  private:
    void Press(int pointerId, Vec2 position, GameObject* hit);
    void Release(PointerEventData& e, Vec2 position, GameObject* hit);
    PointerEventData* Find(int pointerId);
    Scene* scene_ = nullptr;
    std::array<PointerEventData, kMaxPointers> pointers_{};
    std::array<Vec2, kRecentPresses> recentPresses_{};
    std::uint64_t pressCount_ = 0;
};

}  // namespace mf
