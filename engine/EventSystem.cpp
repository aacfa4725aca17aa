#include "engine/EventSystem.h"

#include "engine/Scene.h"

namespace mf {
namespace {

// The first object from `start` up through its parents with an active component of interface I.
template <class I>
GameObject* HandlerOf(GameObject* start) {
    for (GameObject* o = start; o; o = o->parent()) {
        if (!o->activeInHierarchy()) continue;
        for (auto& c : o->components())
            if (c->isActiveAndEnabled() && dynamic_cast<I*>(c.get())) return o;
    }
    return nullptr;
}

// Calls `call` on every active component of interface I on the object.
template <class I, class Call>
void Execute(GameObject* target, Call&& call) {
    if (!target || !target->activeInHierarchy()) return;
    // Index loop: a handler may add components.
    for (std::size_t i = 0; i < target->components().size(); ++i) {
        Component* c = target->components()[i].get();
        if (!c->isActiveAndEnabled()) continue;
        if (auto* h = dynamic_cast<I*>(c)) call(*h);
    }
}

// `r` and `scale` are the node's world rectangle and scale, passed down so each node costs one step.
GameObject* RaycastIn(GameObject& node, const Rect& r, Vec2 scale, Vec2 p) {
    if (!node.activeInHierarchy() || node.destroyPending()) return nullptr;
    // One pass over the components for the three questions a hit test asks of a node.
    bool clips = false;
    bool target = false;
    for (auto& c : node.components()) {
        if (!c->BlocksRaycasts()) return nullptr;
        clips = clips || c->ClipsChildren();
        target = target || (c->isActiveAndEnabled() && c->IsRaycastTarget());
    }
    if (clips && !r.Contains(p)) return nullptr;
    // Later siblings are drawn on top, so they are tried first.
    for (int i = node.childCount() - 1; i >= 0; --i) {
        GameObject& child = *node.child(i);
        if (!child.activeInHierarchy()) continue;
        if (GameObject* hit = RaycastIn(child, child.WorldRectIn(r, scale), scale * child.rect.scale, p))
            return hit;
    }
    if (target && r.Contains(p)) return &node;
    return nullptr;
}

}  // namespace

GameObject* EventSystem::Raycast(Vec2 position) const {
    if (!scene_) return nullptr;
    GameObject& root = scene_->Root();
    return RaycastIn(root, root.WorldRect(), root.WorldScale(), position);
}

PointerEventData* EventSystem::Find(int pointerId) {
    for (auto& p : pointers_)
        if (p.down && p.pointerId == pointerId) return &p;
    return nullptr;
}

int EventSystem::TouchCount() const {
    int n = 0;
    for (auto& p : pointers_) n += p.down ? 1 : 0;
    return n;
}

void EventSystem::PointerDown(int pointerId, Vec2 position) {
    if (PointerEventData* previous = Find(pointerId)) Release(*previous, position, Raycast(position));
    Press(pointerId, position, Raycast(position));
}

void EventSystem::PointerDownOn(int pointerId, GameObject& target) {
    Vec2 at = target.WorldRect().Center();
    // A scripted press of a pointer still down lifts it first, onto nothing: no click, no drop.
    if (PointerEventData* previous = Find(pointerId)) Release(*previous, at, nullptr);
    Press(pointerId, at, &target);
}

void EventSystem::Press(int pointerId, Vec2 position, GameObject* hit) {
    PointerEventData* e = nullptr;
    for (auto& p : pointers_)
        if (!p.down) {
            e = &p;
            break;
        }
    if (!e) return;
    *e = PointerEventData{};
    e->pointerId = pointerId;
    e->down = true;
    e->position = e->pressPosition = position;
    e->pointerEnter = hit;
    GameObject* downTarget = HandlerOf<IPointerDownHandler>(hit);
    Execute<IPointerDownHandler>(downTarget, [&](IPointerDownHandler& h) { h.OnPointerDown(*e); });
    GameObject* click = HandlerOf<IPointerClickHandler>(hit);
    e->pointerPress = click ? click : downTarget;
    e->eligibleForClick = true;
    e->pointerDrag = HandlerOf<IDragHandler>(hit);
}

void EventSystem::PointerMove(int pointerId, Vec2 position) {
    PointerEventData* e = Find(pointerId);
    if (!e) return;
    e->delta = position - e->position;
    e->position = position;
    e->pointerEnter = Raycast(position);
    if (!e->pointerDrag) return;
    if (!e->dragging) {
        if ((position - e->pressPosition).Length() < dragThreshold) return;
        e->dragging = true;
        // A press that turns into a drag is no click, and the pressed object hears the release now.
        if (e->pointerPress && e->pointerPress != e->pointerDrag.Get()) {
            Execute<IPointerUpHandler>(e->pointerPress.Get(),
                                       [&](IPointerUpHandler& h) { h.OnPointerUp(*e); });
            e->pointerPress = nullptr;
        }
        e->eligibleForClick = false;
        Execute<IBeginDragHandler>(e->pointerDrag.Get(), [&](IBeginDragHandler& h) { h.OnBeginDrag(*e); });
        if (!e->pointerDrag) return;
    }
    Execute<IDragHandler>(e->pointerDrag.Get(), [&](IDragHandler& h) { h.OnDrag(*e); });
}

void EventSystem::PointerUp(int pointerId, Vec2 position) {
    if (PointerEventData* e = Find(pointerId)) Release(*e, position, Raycast(position));
}

void EventSystem::PointerUpOn(int pointerId, GameObject& target) {
    if (PointerEventData* e = Find(pointerId)) Release(*e, target.WorldRect().Center(), &target);
}

void EventSystem::TapOn(int pointerId, GameObject& target) {
    PointerDownOn(pointerId, target);
    PointerUpOn(pointerId, target);
}

GameObject* EventSystem::PressedBy(int pointerId) const {
    for (auto& p : pointers_)
        if (p.down && p.pointerId == pointerId) return p.pointerPress.Get();
    return nullptr;
}

void EventSystem::Release(PointerEventData& pointer, Vec2 position, GameObject* hit) {
    PointerEventData* e = &pointer;
    e->delta = position - e->position;
    e->position = position;
    e->pointerEnter = hit;
    if (e->pointerPress) {
        GameObject* press = e->pointerPress.Get();
        Execute<IPointerUpHandler>(HandlerOf<IPointerUpHandler>(press),
                                   [&](IPointerUpHandler& h) { h.OnPointerUp(*e); });
        if (e->eligibleForClick && e->pointerPress &&
            HandlerOf<IPointerClickHandler>(hit) == e->pointerPress.Get())
            Execute<IPointerClickHandler>(e->pointerPress.Get(),
                                          [&](IPointerClickHandler& h) { h.OnPointerClick(*e); });
    }
    if (e->dragging && e->pointerDrag) {
        // The drop handler of the target runs before the end of the drag.
        Execute<IDropHandler>(HandlerOf<IDropHandler>(hit), [&](IDropHandler& h) { h.OnDrop(*e); });
        if (e->pointerDrag)
            Execute<IEndDragHandler>(e->pointerDrag.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(*e); });
    }
    *e = PointerEventData{};
}

void EventSystem::Scroll(Vec2 position, float amount) {
    GameObject* target = HandlerOf<IScrollHandler>(Raycast(position));
    PointerEventData e;
    e.position = position;
    Execute<IScrollHandler>(target, [&](IScrollHandler& h) { h.OnScroll(e, amount); });
}

void EventSystem::Reset() {
    for (auto& p : pointers_) p = PointerEventData{};
}

}  // namespace mf
