#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace mf {

class Scene;
class GameObject;
class CanvasGroup;
class VisualHash;
struct Time;
struct Services;

// Where an object sits inside its parent's rectangle, as in the usual UI rect model: the anchors
// are fractions of the parent rectangle (equal anchors pin a point, spread anchors stretch), the
// pivot a fraction of the object's own rectangle, `anchoredPosition` the pivot's offset from the
// anchor point, `sizeDelta` the size (or the growth beyond the anchors' span when they spread).
struct RectTransform {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{};
    Vec2 sizeDelta{100, 100};
    Vec2 scale{1, 1};
    float rotation = 0;  // degrees, counter-clockwise

    void SetAnchor(Vec2 a) { anchorMin = anchorMax = a; }
    // Makes the object fill its parent.
    void Stretch() {
        anchorMin = {0, 0};
        anchorMax = {1, 1};
        sizeDelta = {0, 0};
        anchoredPosition = {};
    }
};

// Base of every behaviour attached to a game object. The scene calls the hooks: Awake once when
// the object is first active, OnEnable / OnDisable as it becomes active or inactive, Start before
// the component's first Update, Update and LateUpdate every frame, OnDestroy when it goes.
class Component : public Object {
  public:
    ~Component() override = default;

    GameObject& gameObject() const { return *gameObject_; }
    Scene& scene() const;
    const Time& time() const;
    Services& services() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled and on an object that is active in the hierarchy.
    inline bool isActiveAndEnabled() const;

    // Calls fn after `delay` seconds of game time (real time when `realtime`). The name must be a
    // string with static storage (a literal): CancelInvoke and IsInvoking compare by it.
    void Invoke(const char* name, float delay, std::function<void()> fn, bool realtime = false);
    // Calls fn after `delay` seconds and then every `rate` seconds.
    void InvokeRepeating(const char* name, float delay, float rate, std::function<void()> fn,
                         bool realtime = false);
    void CancelInvoke(const char* name);
    void CancelInvoke();
    bool IsInvoking(const char* name) const;

    // Starts a routine owned by this component; it runs at once up to its first wait.
    RoutineId StartCoroutine(Routine routine);
    void StopCoroutine(RoutineId id);
    void StopAllCoroutines();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    // The component's type name for the `tree` op.
    virtual const char* TypeName() const { return "Component"; }
    // The frame hooks a component's class overrides, found from its type when it is added.
    enum FrameHook : std::uint8_t { kStartHook = 1, kUpdateHook = 2, kLateUpdateHook = 4 };
    std::uint8_t frameHooks() const { return frameHooks_; }
    // Only components whose class overrides Start, Update or LateUpdate take part in the frame
    // passes, and only in the passes of the hooks they have, so pictures, texts, buttons and plain
    // data components cost nothing per frame. A component may still say false here to stay out of
    // the Update and LateUpdate passes; a Start it overrides runs all the same, once.
    virtual bool UsesFrameHooks() const { return true; }
    // Start has run (components with no Start of their own never need it).
    bool started() const { return started_; }
    // Adds what this component shows on screen (a picture's sprite and colour, a text) under a
    // group alpha to the frame's visual state, and says whether it draws anything; components
    // that draw nothing add nothing.
    virtual bool AddVisualState(VisualHash& /*hash*/, float /*alpha*/) const { return false; }
    // Hit testing: the object can be hit by a pointer because of this component.
    virtual bool IsRaycastTarget() const { return false; }
    // Hit testing: false hides the whole subtree from pointers.
    virtual bool BlocksRaycasts() const { return true; }
    // Children are clipped to this object's rectangle (for drawing and hit testing).
    virtual bool ClipsChildren() const { return false; }
    // This component as a canvas group, or null: a virtual call where a cast would compare type
    // names (a button's clickability asks every object above it).
    virtual const CanvasGroup* AsCanvasGroup() const { return nullptr; }
    // Destroyed, and no longer found by GetComponent.
    bool destroyed() const { return destroyed_; }

  private:
    friend class GameObject;
    friend class Scene;
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;
    bool destroyed_ = false;
    // A copy of the object's activeInHierarchy, kept by the object: the frame passes ask every
    // component whether it is active, and reading the object for it missed the cache each time.
    bool objectActive_ = false;
    std::uint8_t frameHooks_ = 0;
    std::size_t sceneIndex_ = 0;
    std::size_t updateIndex_ = static_cast<std::size_t>(-1);
    std::size_t lateUpdateIndex_ = static_cast<std::size_t>(-1);
};

// The frame hooks class T overrides: a member pointer to a hook that T does not override still
// names Component's own.
template <class T>
constexpr std::uint8_t FrameHooksOf() {
    using Hook = void (Component::*)();
    std::uint8_t hooks = 0;
    if constexpr (!std::is_same_v<decltype(&T::Start), Hook>) hooks |= Component::kStartHook;
    if constexpr (!std::is_same_v<decltype(&T::Update), Hook>) hooks |= Component::kUpdateHook;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), Hook>) hooks |= Component::kLateUpdateHook;
    return hooks;
}

// A node of the scene tree: a name, an active flag, a rect transform, components and ordered
// children (sibling index = drawing order). Parents own their children; a scene owns its root.
class GameObject : public Object {
  public:
    GameObject(Scene& scene, std::string name);
    ~GameObject() override;

    std::string name;
    RectTransform rect;

    Scene& scene() const { return *scene_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Shows or hides the object; components hear OnEnable / OnDisable, routines of hidden ones stop.
    void SetActive(bool active);
    // Destroy has been asked for and takes effect at the end of the frame.
    bool destroyPending() const { return destroyPending_; }

    GameObject* parent() const { return parent_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    GameObject* child(int index) const { return children_[static_cast<std::size_t>(index)].get(); }
    // Moves on whenever a child is added, removed, reordered, shown or hidden, so a layout can tell
    // that its children are as it last placed them without walking them.
    std::uint32_t childrenVersion() const { return childrenVersion_; }
    // Moves this object under a new parent, as its last child; `worldPositionStays` keeps it on
    // screen where it was.
    void SetParent(GameObject* newParent, bool worldPositionStays = false);
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    // Finds a descendant by a slash-separated path of names ("TopBar/TotalCoinsText").
    GameObject* Find(std::string_view path) const;
    // "Canvas/TopBar/TotalCoinsText".
    std::string Path() const;
    bool IsChildOf(const GameObject* ancestor) const;

    // World geometry in canvas units (y up): the rectangle on screen and the pivot's position.
    Rect WorldRect() const;
    // The same rectangle inside a parent whose world rectangle and world scale are given, for walks
    // down the tree that know them already.
    Rect WorldRectIn(const Rect& parentRect, Vec2 parentScale) const;
    Vec2 WorldPosition() const;
    Vec2 WorldScale() const;
    void SetWorldPosition(Vec2 position);

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        static_cast<Component*>(raw)->frameHooks_ = FrameHooksOf<T>();
        AttachComponent(std::move(owned));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (auto* t = GetComponent<T>()) return t;
        for (auto& ch : children_)
            if (includeInactive || ch->activeSelf_)
                if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  private:
    friend class Scene;
    friend class Component;
    void AttachComponent(std::unique_ptr<Component> component);
    void RefreshActive(bool parentActive);
    void Detach(std::unique_ptr<GameObject>& out);

    Scene* scene_;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    std::uint32_t childrenVersion_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyPending_ = false;
};

inline bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && objectActive_;
}

}  // namespace mf
