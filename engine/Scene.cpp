/*
 * Runs a tree of game objects frame by frame and owns the lists that drive it. Objects and
 * components enter through CreateObject and RegisterComponent, and Frame then walks the lists by
 * index. User hooks may add, cancel or destroy things while a list is being walked, so removal has
 * two stages: entries are first marked dead or set to null, and Compact closes the gaps at the end
 * of the frame, when no pass holds an index. Destroy likewise only queues its target, and
 * FinishDestroys does the work after the other passes. VisualState and IdleSeconds only read this
 * state, so that a caller can skip drawing or sleep.
 */
#include "engine/Scene.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "engine/Log.h"
#include "engine/UI.h"
#include "engine/VisualHash.h"

namespace mf {
namespace {
// Slack for comparing clocks built up from many small steps: a call due at 1.0 still runs when the
// summed time reads 0.9999995.
constexpr double kTimeEpsilon = 1e-6;

// Tries the pointers first, which settles the case of one shared literal without reading the text;
// a null name matches only another null.
bool SameName(const char* a, const char* b) {
    return a == b || (a && b && std::strcmp(a, b) == 0);
}
}  // namespace

Scene::Scene(Services services) : services_(services) {
    root_ = std::make_unique<GameObject>(*this, "Root");
    // The root has no parent to inherit from, and CreateObject copies the parent's flag, so
    // without this line everything under the root would start inactive.
    root_->activeInHierarchy_ = true;
    events_.SetScene(this);
    components_.reserve(1024);
    pendingStarts_.reserve(256);
    updaters_.reserve(256);
    lateUpdaters_.reserve(64);
    invokes_.reserve(256);
    routines_.reserve(256);
}

// Tears down by hand in a fixed order: input and tweens stop first, then the top-level objects go
// from last to first through DestroyNow, with no wait for a frame end.
Scene::~Scene() {
    tearingDown_ = true;
    events_.Reset();
    tweens_.KillAll();
    // Components hear OnDisable and OnDestroy as when their objects are destroyed.
    while (root_->childCount() > 0) DestroyNow(root_->child(root_->childCount() - 1));
    // A coroutine handle does not free its frame when it goes out of scope, so each frame still
    // held has to be destroyed before the list is cleared.
    for (auto& r : routines_)
        if (r.handle) r.handle.destroy();
    routines_.clear();
    invokes_.clear();
    // Members declared after root_ would otherwise be destroyed before it. Resetting it here keeps
    // the scene's lists alive while the last object goes.
    root_.reset();
}

// The parent owns the new object through its children list; the returned pointer is only a view of
// it. The object takes over the parent's active state, so one created under a hidden parent starts
// hidden.
GameObject* Scene::CreateObject(std::string name, GameObject* parent) {
    if (!parent) parent = root_.get();
    auto object = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* raw = object.get();
    raw->parent_ = parent;
    raw->activeInHierarchy_ = parent->activeInHierarchy_;
    parent->children_.push_back(std::move(object));
    ++parent->childrenVersion_;
    return raw;
}

// Null, the root and an object already queued are ignored. The destroyPending_ flag makes a second
// request in the same frame harmless without searching the queue.
void Scene::Destroy(GameObject* object) {
    if (!object || object == root_.get() || object->destroyPending_) return;
    object->destroyPending_ = true;
    pendingObjectDestroys_.push_back(object);
}

void Scene::Destroy(Component* component) {
    if (!component || component->destroyed_) return;
    // Components carry no pending flag, so the queue itself is searched for a duplicate;
    // destroyed_ is set only later, in ForgetComponent.
    for (Component* c : pendingComponentDestroys_)
        if (c == component) return;
    pendingComponentDestroys_.push_back(component);
}

namespace {
// Looks at a child before that child's own subtree, and at the subtree before the next sibling.
// The starting node itself is not tested. With activeOnly an inactive object is passed over, but
// the walk still goes below it.
GameObject* FindIn(GameObject& node, std::string_view name, bool activeOnly) {
    for (int i = 0; i < node.childCount(); ++i) {
        GameObject* c = node.child(i);
        if (c->name == name && (!activeOnly || c->activeInHierarchy())) return c;
        if (GameObject* found = FindIn(*c, name, activeOnly)) return found;
    }
    return nullptr;
}
}  // namespace

// Walks the tree a second time only when no active object has the name, so a hidden namesake
// earlier in the tree never wins over an active one. Null when neither walk finds one.
GameObject* Scene::FindByName(std::string_view name) const {
    if (GameObject* active = FindIn(*root_, name, true)) return active;
    return FindIn(*root_, name, false);
}

GameObject* Scene::FindByPath(std::string_view path) const {
    return root_->Find(path);
}

namespace {
// True when `a` comes before `b` in a depth-first walk in drawing order (a parent before its
// children, earlier siblings before later ones).
bool DrawnBefore(const GameObject* a, const GameObject* b) {
    // An object is not before itself: std::nth_element needs a strict ordering, and the climb
    // below needs two different objects, neither above the other.
    if (a == b) return false;
    if (b->IsChildOf(a)) return true;
    if (a->IsChildOf(b)) return false;
    // Climb both to the children of their closest common ancestor and compare those siblings.
    while (!b->IsChildOf(a->parent())) a = a->parent();
    while (b->parent() != a->parent()) b = b->parent();
    // Both pointers now stand at children of the same parent. For A/B/x and A/C/y the climb ends
    // at B and C, and their sibling indices decide.
    return a->GetSiblingIndex() < b->GetSiblingIndex();
}
}  // namespace

// Gives back a reference into the index, or to one shared empty list when the action has no
// buttons. IndexButton and UnindexButton change that same list, and the latter may erase it, so do
// not hold the reference across them.
const std::vector<Button*>& Scene::ButtonsBoundTo(std::string_view action) const {
    static const std::vector<Button*> kNone;
    auto it = buttonsByAction_.find(action);
    return it == buttonsByAction_.end() ? kNone : it->second;
}

Button* Scene::ClickableButton(std::string_view action, int index) const {
    if (index < 0) return nullptr;
    const auto& bound = ButtonsBoundTo(action);
    // The first button needs only a running minimum, so this default case allocates nothing and
    // compares each clickable button at most once.
    if (index == 0) {
        Button* first = nullptr;
        for (Button* b : bound)
            if (b->IsClickable() && (!first || DrawnBefore(&b->gameObject(), &first->gameObject())))
                first = b;
        return first;
    }
    std::vector<Button*> clickable;
    for (Button* b : bound)
        if (b->IsClickable()) clickable.push_back(b);
    // Checked before the iterator is formed: with 3 clickable buttons, index 2 is the last valid
    // one and index 3 gives null.
    if (static_cast<std::size_t>(index) >= clickable.size()) return nullptr;
    auto nth = clickable.begin() + index;
    // Bind order can differ from drawing order. A full sort is not needed, since nth_element puts
    // the right button at position index and leaves the rest only partitioned around it.
    std::nth_element(clickable.begin(), nth, clickable.end(),
                     [](Button* a, Button* b) { return DrawnBefore(&a->gameObject(), &b->gameObject()); });
    return *nth;
}

void Scene::IndexButton(Button* button) {
    buttonsByAction_[button->action].push_back(button);
}

// Finds the list by the button's current action, so this must run before that action is changed;
// otherwise the old list would keep the pointer. An unknown action is ignored.
void Scene::UnindexButton(Button* button) {
    auto it = buttonsByAction_.find(button->action);
    if (it == buttonsByAction_.end()) return;
    auto& list = it->second;
    list.erase(std::remove(list.begin(), list.end(), button), list.end());
    // An action with no buttons left loses its key, so the map does not grow with actions that are
    // no longer used.
    if (list.empty()) buttonsByAction_.erase(it);
}

void Scene::RegisterComponent(Component* component) {
    // The position is kept in the component so that ForgetComponent can clear its slot without a
    // search. The two frame lists below do the same.
    component->sceneIndex_ = components_.size();
    components_.push_back(component);
    // Opting out of the frame passes leaves out Update and LateUpdate, never Start: a component's
    // Start is where it takes its first look at the game, and skipping it left objects unset.
    std::uint8_t passes = component->frameHooks_;
    if (!component->UsesFrameHooks()) passes &= Component::kStartHook;
    if (passes == 0) return;
    // A class with only Update or LateUpdate waits here too, because Frame skips components whose
    // started_ is not set, and RunStarts is what sets it.
    pendingStarts_.push_back(component);
    startsDue_ = true;
    if (passes & Component::kUpdateHook) {
        component->updateIndex_ = updaters_.size();
        updaters_.push_back(component);
    }
    if (passes & Component::kLateUpdateHook) {
        component->lateUpdateIndex_ = lateUpdaters_.size();
        lateUpdaters_.push_back(component);
    }
}

void Scene::OnObjectActivated(GameObject& object) {
    // Components that were inactive stayed in the waiting list, and RunStarts does not look at it
    // again until this flag is set.
    startsDue_ = true;
    auto& comps = object.components_;
    // Goes by index and reads the size anew each time, since an Awake may add components to this
    // object and move the vector's storage.
    for (std::size_t i = 0; i < comps.size(); ++i) {
        Component* c = comps[i].get();
        if (c->destroyed_ || !c->enabled_) continue;
        if (!c->awoken_) {
            c->awoken_ = true;
            c->Awake();
        }
        // Tested again after Awake, which may have disabled the component or deactivated the
        // object. enableCalled_ pairs the hooks: OnDisable is sent only after an OnEnable, and no
        // second OnEnable comes before it.
        if (c->enabled_ && !c->enableCalled_ && object.activeInHierarchy_) {
            c->enableCalled_ = true;
            c->OnEnable();
        }
    }
}

void Scene::OnObjectDeactivated(GameObject& object) {
    auto& comps = object.components_;
    for (std::size_t i = 0; i < comps.size(); ++i) {
        Component* c = comps[i].get();
        if (c->destroyed_) continue;
        // Routines stop with their object; invokes keep running.
        StopRoutines(c);
        if (c->enableCalled_) {
            // Cleared before the hook runs, so that a nested deactivation from inside OnDisable
            // does not call it again.
            c->enableCalled_ = false;
            c->OnDisable();
        }
    }
}

void Scene::Frame(float unscaledSeconds) {
    // A long stall is cut to maximumDeltaTime and a negative step to 0. With a maximum of 0.1 and
    // a timeScale of 0.5, a stall of 2 seconds moves unscaled time by 0.1 and game time by 0.05.
    float dt = std::clamp(unscaledSeconds, 0.0f, time_.maximumDeltaTime);
    time_.unscaledDeltaTime = dt;
    time_.deltaTime = dt * time_.timeScale;
    time_.time += time_.deltaTime;
    time_.unscaledTime += dt;
    time_.timeSinceLevelLoad += time_.deltaTime;
    ++time_.frameCount;

    RunStarts();
    // The count is fixed before the loop, so a component added by an Update waits for the next
    // frame. Slots may turn null meanwhile but do not move, because compaction comes last.
    std::size_t n = updaters_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = updaters_[i];
        if (c && c->started_ && c->isActiveAndEnabled()) c->Update();
    }
    RunInvokes();
    RunRoutines();
    tweens_.Update(time_.deltaTime, time_.unscaledDeltaTime);
    n = lateUpdaters_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = lateUpdaters_[i];
        if (c && c->started_ && c->isActiveAndEnabled()) c->LateUpdate();
    }
    // Runs after LateUpdate so that the layouts see what the earlier passes changed in this frame.
    for (std::size_t i = 0; i < layouts_.size(); ++i)
        if (layouts_[i]->isActiveAndEnabled()) layouts_[i]->LayoutIfChanged();
    FinishDestroys();
    // Comes after the destroys, which leave holes of their own, and outside every loop over the
    // lists, because it shifts the entries.
    if (needsCompact_) Compact();
}

namespace {
// A subtree whose group alpha is this low draws nothing at all (as the renderer draws it).
constexpr float kInvisibleAlpha = 0.002f;

// Adds what the object and its subtree draw, at their places on screen, to `out`; false (adding
// nothing) when they draw nothing, so a fully faded pop-up that still moves changes nothing.
bool AddVisualState(const GameObject& object, const Rect& world, Vec2 scale, float alpha, VisualHash& out) {
    // The groups are multiplied in before any component is asked for its state, so a group counts
    // wherever it stands in the list. A group of 0.5 under a parent at 0.5 gives 0.25.
    for (const auto& c : object.components())
        if (c->enabled())
            if (const auto* group = dynamic_cast<const CanvasGroup*>(c.get()))
                alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
    if (alpha <= kInvisibleAlpha) return false;
    VisualHash h;
    bool draws = false;
    for (const auto& c : object.components())
        if (c->enabled()) {
            // The call has to stand left of the ||. The other way round, once one component drew,
            // the later ones would not be asked and their changes would not reach the hash.
            draws = c->AddVisualState(h, alpha) || draws;
            if (c->ClipsChildren()) h.Add(world.x), h.Add(world.y), h.Add(world.w), h.Add(world.h);
        }
    if (draws) h.Add(world.x), h.Add(world.y), h.Add(world.w), h.Add(world.h);
    // A turn moves everything under it about the object's pivot.
    if (object.rect.rotation != 0) {
        h.Add(object.rect.rotation);
        h.Add(world.x + world.w * object.rect.pivot.x), h.Add(world.y + world.h * object.rect.pivot.y);
    }
    for (int i = 0; i < object.childCount(); ++i) {
        const GameObject& child = *object.child(i);
        if (!child.activeSelf()) continue;
        // Each child gets a hash of its own, folded in only if something in its subtree draws.
        VisualHash sub;
        if (AddVisualState(child, child.WorldRectIn(world, scale), scale * child.rect.scale, alpha, sub)) {
            h.Add(sub.value());
            draws = true;
        }
    }
    if (draws) out.Add(h.value());
    return draws;
}
}  // namespace

std::uint64_t Scene::VisualState() const {
    VisualHash h;
    h.Add(canvasSize.x), h.Add(canvasSize.y);
    AddVisualState(*root_, root_->WorldRect(), root_->WorldScale(), 1.0f, h);
    return h.value();
}

// Returns 0 as soon as something needs a frame now; otherwise takes the smallest remaining wait
// over invokes and routines, converted to real seconds.
double Scene::IdleSeconds() const {
    if (!pendingObjectDestroys_.empty() || !pendingComponentDestroys_.empty() || tweens_.ActiveCount() > 0 ||
        events_.TouchCount() > 0)
        return 0;
    // Components on hidden objects wait for their Start until shown; only a ready one is due.
    for (const Component* c : pendingStarts_)
        if (c && !c->started_ && c->isActiveAndEnabled()) return 0;
    double idle = std::numeric_limits<double>::infinity();
    // Game time runs at timeScale; a frozen game (scale 0) waits for real-time work only.
    auto untilGame = [&](double due) {
        // Overdue work counts as 0. Work due at game time 10, seen at 4 with a timeScale of 2, is
        // 3 real seconds away.
        double left = std::max(0.0, due - time_.time);
        return time_.timeScale > 0 ? left / time_.timeScale : std::numeric_limits<double>::infinity();
    };
    auto untilReal = [&](double due) { return std::max(0.0, due - time_.unscaledTime); };
    for (const auto& inv : invokes_)
        if (inv.alive) idle = std::min(idle, inv.realtime ? untilReal(inv.due) : untilGame(inv.due));
    for (const auto& r : routines_) {
        if (!r.alive || !r.handle || r.handle.promise().done) continue;
        const auto& p = r.handle.promise();
        switch (p.wait) {
            case WaitKind::GameTime:
                idle = std::min(idle, untilGame(p.until));
                break;
            case WaitKind::RealTime:
                idle = std::min(idle, untilReal(p.until));
                break;
            case WaitKind::Child:
                break;  // its child's own wait counts
            case WaitKind::NextFrame:
            case WaitKind::Until:
                return 0;
        }
    }
    return idle;
}

void Scene::RunStarts() {
    // Components added while Starts run wait for the next frame; ones not yet active keep waiting,
    // and are looked at again only once something may have made them ready.
    if (!startsDue_) return;
    // Cleared before the loop, not after it, so that a Start which adds a component or activates
    // an object can set it again for the next frame.
    startsDue_ = false;
    std::size_t n = pendingStarts_.size();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = pendingStarts_[i];
        if (!c || c->started_) continue;
        if (c->isActiveAndEnabled()) {
            // Set before the hook and checked by the frame passes, so a component started here
            // gets its first Update later in this same frame.
            c->started_ = true;
            c->Start();
        } else {
            pendingStarts_[kept++] = c;
        }
    }
    // A Start may have added components (and so entries past n) or destroyed waiting ones.
    for (std::size_t i = n; i < pendingStarts_.size(); ++i) pendingStarts_[kept++] = pendingStarts_[i];
    pendingStarts_.resize(kept);
}

// Goes over the full component list, since this hook is not limited to classes with frame hooks.
// It does not look at started_, so it can reach a component before its Start.
void Scene::ApplicationPause(bool paused) {
    std::size_t n = components_.size();
    for (std::size_t i = 0; i < n; ++i)
        if (Component* c = components_[i]; c && c->isActiveAndEnabled()) c->OnApplicationPause(paused);
}

void Scene::ApplicationQuit() {
    std::size_t n = components_.size();
    for (std::size_t i = 0; i < n; ++i)
        if (Component* c = components_[i]; c && c->isActiveAndEnabled()) c->OnApplicationQuit();
}

// A negative delay counts as 0, and a rate below zero means a single call. The name is stored as a
// pointer, so its text must outlive the entry.
void Scene::AddInvoke(Component* owner, const char* name, float delay, float rate, std::function<void()> fn,
                      bool realtime) {
    double now = realtime ? time_.unscaledTime : time_.time;
    double due = now + std::max(0.0f, delay);
    double& next = realtime ? nextRealDue_ : nextGameDue_;
    // Without lowering the bound, RunInvokes could return early and pass over this call when it
    // falls due.
    next = std::min(next, due);
    invokes_.push_back({owner, name, due, rate, realtime, true, std::move(fn)});
}

// A null name cancels all of the owner's invokes. Entries are only marked, because this may be
// called from an invoke while RunInvokes walks the list.
void Scene::CancelInvokes(const Component* owner, const char* name) {
    for (auto& inv : invokes_)
        if (inv.alive && inv.owner == owner && (!name || SameName(inv.name, name))) {
            inv.alive = false;
            needsCompact_ = true;
        }
}

bool Scene::HasInvoke(const Component* owner, const char* name) const {
    for (auto& inv : invokes_)
        if (inv.alive && inv.owner == owner && (!name || SameName(inv.name, name))) return true;
    return false;
}

void Scene::RunInvokes() {
    // Most frames fall between two calls: nothing is due, and the list is not looked through.
    if (time_.time + kTimeEpsilon < nextGameDue_ && time_.unscaledTime + kTimeEpsilon < nextRealDue_) return;
    // The bounds are taken again over the list as it is walked; invokes added meanwhile lower them
    // through AddInvoke.
    double nextGame = kNeverDue;
    double nextReal = kNeverDue;
    nextGameDue_ = nextRealDue_ = kNeverDue;
    std::size_t n = invokes_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Invocation& inv = invokes_[i];
        if (!inv.alive) continue;
        double now = inv.realtime ? time_.unscaledTime : time_.time;
        if (now + kTimeEpsilon < inv.due) {
            (inv.realtime ? nextReal : nextGame) = std::min(inv.realtime ? nextReal : nextGame, inv.due);
            continue;
        }
        if (inv.rate < 0) {
            inv.alive = false;
            needsCompact_ = true;
            // Moved to a local before the call: the callback may add invokes, and a growing vector
            // would move the stored function while it runs.
            auto fn = std::move(inv.fn);
            if (fn) fn();
        } else {
            // Steps from the due time, not from now, so late frames cause no drift. Due at 1.0
            // with rate 0.5 and a frame at 1.7, it runs once and is next due at 1.5, so the
            // following frame catches up. A rate of 0 runs once per frame.
            inv.due += inv.rate;
            auto fn = std::move(inv.fn);
            if (fn) fn();
            // The call may have cancelled itself or grown the list.
            Invocation& again = invokes_[i];
            if (again.alive) {
                again.fn = std::move(fn);
                double& next = again.realtime ? nextReal : nextGame;
                next = std::min(next, again.due);
            }
        }
    }
    // Takes the minimum with the members instead of overwriting them, since AddInvoke may have
    // lowered them during the calls above.
    nextGameDue_ = std::min(nextGameDue_, nextGame);
    nextRealDue_ = std::min(nextRealDue_, nextReal);
}

// Takes the coroutine over from the Routine, so from here the scene must destroy it, also when the
// start is refused. On success the first stretch runs at once, before the id is returned.
RoutineId Scene::StartRoutine(Component* owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    if (!owner || !owner->gameObject().activeInHierarchy() || owner->destroyed_) {
        Log::Write("Coroutine couldn't be started because the game object '",
                   owner ? owner->gameObject().name : std::string("?"), "' is inactive!");
        h.destroy();
        return {};
    }
    h.promise().scene = this;
    unsigned long id = nextRoutineId_++;
    routines_.push_back({owner, h, id, true});
    Resume(routines_.size() - 1);
    return {id};
}

void Scene::StartChildRoutine(Routine::Handle parent, Routine::Handle child) {
    // The child takes its parent's owner, so StopRoutines on that component ends both.
    Component* owner = nullptr;
    for (auto& r : routines_)
        if (r.handle == parent) owner = r.owner;
    child.promise().scene = this;
    unsigned long id = nextRoutineId_++;
    // The wait is recorded before the child runs. If the child finishes in its first stretch, its
    // entry is already dead and the parent is ready when RunRoutines next checks it.
    parent.promise().wait = WaitKind::Child;
    parent.promise().childId = id;
    routines_.push_back({owner, child, id, true});
    Resume(routines_.size() - 1);
}

// Marks only. A routine may stop itself, and destroying a coroutine while it runs is undefined
// behaviour, so Compact frees the frame later.
void Scene::StopRoutine(RoutineId id) {
    for (auto& r : routines_)
        if (r.alive && r.id == id.value) {
            r.alive = false;
            needsCompact_ = true;
        }
}

void Scene::StopRoutines(const Component* owner) {
    for (auto& r : routines_)
        if (r.alive && r.owner == owner) {
            r.alive = false;
            needsCompact_ = true;
        }
}

// Timed and conditional waits also need readyFrame to be reached, and a predicate is not called
// before that. A wait on a child ends when no live entry has its id, whether it finished or was
// stopped.
bool Scene::RoutineReady(Routine::promise_type& p) const {
    switch (p.wait) {
        case WaitKind::NextFrame:
            return time_.frameCount >= p.readyFrame;
        case WaitKind::GameTime:
            return time_.frameCount >= p.readyFrame && time_.time + kTimeEpsilon >= p.until;
        case WaitKind::RealTime:
            return time_.frameCount >= p.readyFrame && time_.unscaledTime + kTimeEpsilon >= p.until;
        case WaitKind::Until:
            return time_.frameCount >= p.readyFrame && (!p.predicate || p.predicate());
        case WaitKind::Child:
            for (auto& r : routines_)
                if (r.alive && r.id == p.childId) return false;
            return true;
    }
    return true;
}

// Takes an index and copies the handle, because the routine may start others and so move the
// entries, which would leave a reference dangling.
void Scene::Resume(std::size_t entryIndex) {
    Routine::Handle h = routines_[entryIndex].handle;
    h.resume();
    if (h.promise().done) {
        // The list may have grown while the routine ran.
        routines_[entryIndex].alive = false;
        needsCompact_ = true;
    }
}

void Scene::RunRoutines() {
    // Routines started during this pass lie past n; they already had their first stretch when they
    // were started.
    std::size_t n = routines_.size();
    for (std::size_t i = 0; i < n; ++i) {
        RoutineEntry& r = routines_[i];
        if (!r.alive || r.handle.promise().done) continue;
        if (RoutineReady(r.handle.promise())) Resume(i);
    }
}

// Frame calls through these raw pointers without a null check, so a layout must be unregistered
// before it is freed.
void Scene::RegisterLayout(GridLayoutGroup* layout) {
    layouts_.push_back(layout);
}

void Scene::UnregisterLayout(GridLayoutGroup* layout) {
    layouts_.erase(std::remove(layouts_.begin(), layouts_.end(), layout), layouts_.end());
}

// Takes the component out of every pass without moving an entry, so loops in progress keep their
// places. Each slot is compared with the component because updateIndex_ and lateUpdateIndex_ are
// set at registration only for classes with those hooks.
void Scene::ForgetComponent(Component* c) {
    c->destroyed_ = true;
    if (c->sceneIndex_ < components_.size() && components_[c->sceneIndex_] == c) {
        components_[c->sceneIndex_] = nullptr;
        ++componentHoles_;
    }
    if (c->updateIndex_ < updaters_.size() && updaters_[c->updateIndex_] == c)
        updaters_[c->updateIndex_] = nullptr;
    if (c->lateUpdateIndex_ < lateUpdaters_.size() && lateUpdaters_[c->lateUpdateIndex_] == c)
        lateUpdaters_[c->lateUpdateIndex_] = nullptr;
    // Only a component with hooks that has not started can still be waiting, so the others skip
    // this search.
    if (!c->started_ && c->frameHooks_ != 0)
        std::replace(pendingStarts_.begin(), pendingStarts_.end(), c, static_cast<Component*>(nullptr));
    for (auto& inv : invokes_)
        if (inv.owner == c) inv.alive = false;
    for (auto& r : routines_)
        if (r.owner == c) r.alive = false;
    needsCompact_ = true;
    componentsForgotten_ = true;
}

namespace {
void CollectDestroyHooks(GameObject& object, std::vector<Component*>& out) {
    for (auto& c : object.components()) out.push_back(c.get());
    for (int i = 0; i < object.childCount(); ++i) CollectDestroyHooks(*object.child(i), out);
}
}  // namespace

void Scene::DestroyNow(GameObject* object) {
    // The subtree's components are gathered first, a parent's before its children's, so that all
    // OnDisable calls come before the first OnDestroy.
    std::vector<Component*> comps;
    CollectDestroyHooks(*object, comps);
    for (Component* c : comps)
        if (!c->destroyed_ && c->enableCalled_) {
            c->enableCalled_ = false;
            c->OnDisable();
        }
    for (Component* c : comps) {
        if (c->destroyed_) continue;
        // A component that never woke, such as one on an object that was never active, gets no
        // OnDestroy.
        if (c->awoken_) c->OnDestroy();
        ForgetComponent(c);
    }
    std::unique_ptr<GameObject> owned;
    // The local takes ownership of the object, which is freed with its subtree on return, after
    // the scene's lists have let go of its components.
    object->Detach(owned);
}

void Scene::FinishDestroys() {
    // Repeats until both queues are empty, because OnDisable and OnDestroy may ask for further
    // destroys. Each batch is swapped out first, so new requests do not disturb the loop over it.
    while (!pendingComponentDestroys_.empty() || !pendingObjectDestroys_.empty()) {
        if (!pendingComponentDestroys_.empty()) {
            std::vector<Component*> comps;
            comps.swap(pendingComponentDestroys_);
            for (Component* c : comps) {
                if (c->destroyed_) continue;
                if (c->enableCalled_) {
                    c->enableCalled_ = false;
                    c->OnDisable();
                }
                if (c->awoken_) c->OnDestroy();
                ForgetComponent(c);
                auto& list = c->gameObject_->components_;
                for (auto it = list.begin(); it != list.end(); ++it)
                    if (it->get() == c) {
                        // This frees the component, so it must come after ForgetComponent and be
                        // the last use of the pointer.
                        list.erase(it);
                        break;
                    }
            }
        }
        if (!pendingObjectDestroys_.empty()) {
            // Handles, not pointers: a parent destroyed first takes its pending children with it.
            std::vector<Ref<GameObject>> objects;
            objects.swap(pendingObjectDestroys_);
            for (auto& ref : objects)
                if (GameObject* o = ref.Get()) DestroyNow(o);
        }
    }
}

// Shifts entries, so it must not run while a pass holds an index. Dead routines have their
// coroutine frames destroyed first, since erasing an entry would only drop the handle.
void Scene::Compact() {
    needsCompact_ = false;
    // Invokes and routines end every few frames; components go far more rarely, and their lists
    // are long (every widget), so they are compacted only when one went.
    if (componentsForgotten_) CompactComponents();
    invokes_.erase(
        std::remove_if(invokes_.begin(), invokes_.end(), [](const Invocation& i) { return !i.alive; }),
        invokes_.end());
    for (auto& r : routines_)
        if (!r.alive && r.handle) {
            r.handle.destroy();
            r.handle = {};
        }
    routines_.erase(
        std::remove_if(routines_.begin(), routines_.end(), [](const RoutineEntry& r) { return !r.alive; }),
        routines_.end());
}

void Scene::CompactComponents() {
    componentsForgotten_ = false;
    std::size_t w = 0;
    // The list of every component is long (every widget) and its holes cost only a skip, so it
    // waits until an eighth of it is holes; the frame lists are short and closed at once.
    if (componentHoles_ > components_.size() / 8) {
        componentHoles_ = 0;
        for (std::size_t i = 0; i < components_.size(); ++i) {
            if (!components_[i]) continue;
            // The stored index has to follow the move, or ForgetComponent would miss the slot and
            // leave a dangling pointer in it. Entries slide down in order, which keeps creation
            // order.
            components_[i]->sceneIndex_ = w;
            components_[w++] = components_[i];
        }
        components_.resize(w);
    }
    w = 0;
    for (std::size_t i = 0; i < updaters_.size(); ++i) {
        if (!updaters_[i]) continue;
        updaters_[i]->updateIndex_ = w;
        updaters_[w++] = updaters_[i];
    }
    updaters_.resize(w);
    w = 0;
    for (std::size_t i = 0; i < lateUpdaters_.size(); ++i) {
        if (!lateUpdaters_[i]) continue;
        lateUpdaters_[i]->lateUpdateIndex_ = w;
        lateUpdaters_[w++] = lateUpdaters_[i];
    }
    lateUpdaters_.resize(w);
}

}  // namespace mf
