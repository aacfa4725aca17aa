/*
 * Keeps the scene tree and the components on it consistent: activation, parenting, sibling order,
 * lookup by path and world geometry. Timers and routines are handed to the owning scene through
 * the component's object, so they need an attached component. A node's effective active state is
 * its own flag combined with its parent's; RefreshActive carries it down the tree and copies it to
 * the components. World rectangles are not cached but worked out from the root down on each call.
 */
#include "engine/GameObject.h"

#include <algorithm>

#include "engine/Scene.h"

namespace mf {

Scene& Component::scene() const {
    return gameObject_->scene();
}
const Time& Component::time() const {
    return gameObject_->scene().time();
}
Services& Component::services() const {
    return gameObject_->scene().services();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The new flag is kept even when no hook runs, and AttachComponent reads it later for a
    // component not yet on an object.
    if (!gameObject_ || !gameObject_->activeInHierarchy() || destroyed_) return;
    if (enabled) {
        gameObject_->scene().startsDue_ = true;
        if (!awoken_) {
            awoken_ = true;
            Awake();
        }
        if (!enableCalled_) {
            // Set before the hook, so an OnEnable that disables its own component still gets its
            // OnDisable.
            enableCalled_ = true;
            OnEnable();
        }
    } else if (enableCalled_) {
        enableCalled_ = false;
        OnDisable();
    }
}

void Component::Invoke(const char* name, float delay, std::function<void()> fn, bool realtime) {
    scene().AddInvoke(this, name, delay, -1, std::move(fn), realtime);
}

void Component::InvokeRepeating(const char* name, float delay, float rate, std::function<void()> fn,
                                bool realtime) {
    // A zero or negative rate becomes 0.0001 seconds, which keeps it apart from the -1 that Invoke
    // passes for a single call.
    scene().AddInvoke(this, name, delay, std::max(rate, 0.0001f), std::move(fn), realtime);
}

void Component::CancelInvoke(const char* name) {
    scene().CancelInvokes(this, name);
}
void Component::CancelInvoke() {
    scene().CancelInvokes(this, nullptr);
}
bool Component::IsInvoking(const char* name) const {
    return scene().HasInvoke(this, name);
}

RoutineId Component::StartCoroutine(Routine routine) {
    return scene().StartRoutine(this, std::move(routine));
}
void Component::StopCoroutine(RoutineId id) {
    scene().StopRoutine(id);
}
void Component::StopAllCoroutines() {
    scene().StopRoutines(this);
}

GameObject::GameObject(Scene& scene, std::string n) : name(std::move(n)), scene_(&scene) {}

GameObject::~GameObject() {
    // Children go before this object's own components; the default member order would destroy the
    // components first.
    children_.clear();
    components_.clear();
}

void GameObject::AttachComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->gameObject_ = this;
    raw->objectActive_ = activeInHierarchy_;
    components_.push_back(std::move(component));
    scene_->RegisterComponent(raw);
    if (activeInHierarchy_ && raw->enabled_) {
        raw->awoken_ = true;
        raw->Awake();
        // Awake may have disabled or destroyed the component or hidden the object, and toggling
        // itself off and on has already called OnEnable.
        if (raw->enabled_ && !raw->destroyed_ && activeInHierarchy_ && !raw->enableCalled_) {
            raw->enableCalled_ = true;
            raw->OnEnable();
        }
    }
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    if (parent_) ++parent_->childrenVersion_;
    RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::RefreshActive(bool parentActive) {
    bool now = parentActive && activeSelf_;
    // Children depend on this object only through this value, so when it is unchanged the whole
    // subtree is left alone.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    // Copied before the scene is told, so isActiveAndEnabled already gives the new answer during
    // that call.
    for (auto& c : components_) c->objectActive_ = now;
    if (now) {
        scene_->OnObjectActivated(*this);
    } else {
        scene_->OnObjectDeactivated(*this);
    }
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshActive(activeInHierarchy_);
}

void GameObject::Detach(std::unique_ptr<GameObject>& out) {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    for (auto it = siblings.begin(); it != siblings.end(); ++it) {
        if (it->get() == this) {
            // Ownership moves out first, since erasing the slot while it still held this object
            // would destroy it.
            out = std::move(*it);
            siblings.erase(it);
            ++parent_->childrenVersion_;
            break;
        }
    }
    parent_ = nullptr;
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (!newParent) newParent = &scene_->Root();
    // Refusing itself and its own descendants keeps the tree free of cycles. Naming the current
    // parent again does not change the sibling order.
    if (newParent == parent_ || newParent == this || newParent->IsChildOf(this)) return;
    // Read before detaching, because an object without a parent reports the canvas rectangle.
    Vec2 world = WorldPosition();
    std::unique_ptr<GameObject> self;
    Detach(self);
    if (!self) return;
    parent_ = newParent;
    newParent->children_.push_back(std::move(self));
    ++newParent->childrenVersion_;
    if (worldPositionStays) SetWorldPosition(world);
    RefreshActive(newParent->activeInHierarchy_);
}

int GameObject::GetSiblingIndex() const {
    if (!parent_) return 0;
    const auto& siblings = parent_->children_;
    for (std::size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this) return static_cast<int>(i);
    return 0;
}

void GameObject::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    int current = GetSiblingIndex();
    int last = static_cast<int>(siblings.size()) - 1;
    // Clamping is what lets SetAsLastSibling pass a huge index.
    index = std::clamp(index, 0, last);
    if (index == current) return;
    ++parent_->childrenVersion_;
    auto begin = siblings.begin();
    if (index > current) {
        // Only the span between the two places shifts: in A B C D, moving 0 to 2 gives B C A D.
        std::rotate(begin + current, begin + current + 1, begin + index + 1);
    } else {
        std::rotate(begin + index, begin + current, begin + current + 1);
    }
}

// An empty path returns this object. Among children with equal names the first is taken, with no
// going back if the rest of the path fails below it.
GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* node = this;
    while (!path.empty() && node) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (auto& c : node->children_)
            if (c->name == part) {
                next = c.get();
                break;
            }
        node = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(node);
}

std::string GameObject::Path() const {
    std::string out;
    std::vector<const GameObject*> chain;
    // The root has no parent and is left out, so the result can be given to the root's Find.
    for (const GameObject* o = this; o && o->parent_; o = o->parent_) chain.push_back(o);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!out.empty()) out.push_back('/');
        out += (*it)->name;
    }
    return out;
}

bool GameObject::IsChildOf(const GameObject* ancestor) const {
    for (const GameObject* o = parent_; o; o = o->parent_)
        if (o == ancestor) return true;
    return false;
}

Vec2 GameObject::WorldScale() const {
    Vec2 s = rect.scale;
    for (const GameObject* o = parent_; o; o = o->parent_) s = s * o->rect.scale;
    return s;
}

Rect GameObject::WorldRect() const {
    if (!parent_) return {0, 0, scene_->canvasSize.x, scene_->canvasSize.y};
    return WorldRectIn(parent_->WorldRect(), parent_->WorldScale());
}

// For example, a parent 400 wide at x 0 with scale 2 is 200 wide in local units. With centred
// anchors and pivot, offset 10, width 100 and own scale 1, the pivot is at local 110, world 220,
// and the rectangle runs from 120 with width 200.
Rect GameObject::WorldRectIn(const Rect& pr, Vec2 pscale) const {
    Vec2 psize{pscale.x != 0 ? pr.w / pscale.x : 0, pscale.y != 0 ? pr.h / pscale.y : 0};
    Vec2 anchorRef = rect.anchorMin + (rect.anchorMax - rect.anchorMin) * rect.pivot;
    Vec2 local = psize * anchorRef + rect.anchoredPosition;
    Vec2 pivotWorld{pr.x + local.x * pscale.x, pr.y + local.y * pscale.y};
    Vec2 size = psize * (rect.anchorMax - rect.anchorMin) + rect.sizeDelta;
    Vec2 scale = pscale * rect.scale;
    Vec2 worldSize = size * scale;
    return {pivotWorld.x - worldSize.x * rect.pivot.x, pivotWorld.y - worldSize.y * rect.pivot.y, worldSize.x,
            worldSize.y};
}

Vec2 GameObject::WorldPosition() const {
    Rect r = WorldRect();
    return {r.x + r.w * rect.pivot.x, r.y + r.h * rect.pivot.y};
}

// Solves WorldRectIn for the anchored position: there, world 220 gives local 110, less the
// anchor's 100, so 10. Own size and scale don't matter, as the pivot is what is placed.
void GameObject::SetWorldPosition(Vec2 position) {
    if (!parent_) return;
    Rect pr = parent_->WorldRect();
    Vec2 pscale = parent_->WorldScale();
    Vec2 psize{pscale.x != 0 ? pr.w / pscale.x : 0, pscale.y != 0 ? pr.h / pscale.y : 0};
    Vec2 local{pscale.x != 0 ? (position.x - pr.x) / pscale.x : 0,
               pscale.y != 0 ? (position.y - pr.y) / pscale.y : 0};
    Vec2 anchorRef = rect.anchorMin + (rect.anchorMax - rect.anchorMin) * rect.pivot;
    rect.anchoredPosition = local - psize * anchorRef;
}

}  // namespace mf
