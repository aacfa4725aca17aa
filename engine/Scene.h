#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/EventSystem.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/Services.h"
#include "engine/Time.h"
#include "engine/Tween.h"

namespace mf {

class Button;
class GridLayoutGroup;

// A scene: the object tree, the frame loop and everything that runs on it (delayed and repeating
// calls, routines, tweens, input). One frame runs: Start of new components, Update, due invokes,
// due routines, tweens, LateUpdate, layout, and last the destroys asked for during the frame.
// Each pass visits only the components whose class has that hook.
class Scene {
  public:
    explicit Scene(Services services = {});
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The invisible root every object hangs under.
    GameObject& Root() { return *root_; }
    // Size of the reference canvas in canvas units (portrait).
    Vec2 canvasSize{720, 1280};
    // Creates an empty object as the last child of parent (the root when null).
    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
    // Destroys an object at the end of the current frame; until then it stays in its parent.
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    // First object of that name, preferring active ones (depth-first in drawing order).
    GameObject* FindByName(std::string_view name) const;
    // Finds by slash-separated path from the root ("Canvas/TopBar/TotalCoinsText").
    GameObject* FindByPath(std::string_view path) const;
    // Every live button bound to the action, in the order they were bound (any state).
    const std::vector<Button*>& ButtonsBoundTo(std::string_view action) const;
    // The index-th active, interactable button bound to the action, counted in drawing order;
    // null when there is none. Costs one pass over that action's buttons, not a walk of the tree.
    Button* ClickableButton(std::string_view action, int index = 0) const;

    // Runs one frame of `unscaledSeconds` real time.
    void Frame(float unscaledSeconds);
    // What a frame would draw now, folded into one number: every active object's rect and the
    // visible state of its enabled components (pictures, texts, group alpha, clipping). Equal
    // numbers mean nothing on screen changed, whoever changed what, so a window may skip drawing.
    std::uint64_t VisualState() const;
    // How long, in real seconds, the scene could go without a frame before anything it knows of
    // is due: the next delayed or repeating call or timed routine. 0 while a frame is needed at
    // once (tweens running, components waiting to start, routines waiting a frame or a condition,
    // a pointer down, destroys pending); infinity when nothing is scheduled. Update hooks are not
    // known: a caller that sleeps caps the sleep.
    double IdleSeconds() const;
    // Tells every component the app went to the background (true) or came back (false).
    void ApplicationPause(bool paused);
    // Tells every component the app is quitting.
    void ApplicationQuit();

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Services& services() { return services_; }
    EventSystem& events() { return events_; }
    Tweens& tweens() { return tweens_; }

    // Every live component, in creation order (for tools like the `tree` op).
    template <class Fn>
    void ForEachComponent(Fn&& fn) const {
        for (Component* c : components_)
            if (c && !c->destroyed_) fn(*c);
    }

    // Scheduling, used through Component.
    void AddInvoke(Component* owner, const char* name, float delay, float rate, std::function<void()> fn,
                   bool realtime);
    void CancelInvokes(const Component* owner, const char* name);
    bool HasInvoke(const Component* owner, const char* name) const;
    RoutineId StartRoutine(Component* owner, Routine routine);
    void StopRoutine(RoutineId id);
    void StopRoutines(const Component* owner);
    // Starts a child routine for a waiting parent (routine nesting).
    void StartChildRoutine(Routine::Handle parent, Routine::Handle child);

    void RegisterLayout(GridLayoutGroup* layout);
    void UnregisterLayout(GridLayoutGroup* layout);
    // The button index, kept by Button::Bind and the button's destruction.
    void IndexButton(Button* button);
    void UnindexButton(Button* button);

  private:
    friend class GameObject;
    friend class Component;
    struct Invocation {
        Component* owner;
        const char* name;
        double due;
        float rate;  // below zero: once
        bool realtime;
        bool alive;
        std::function<void()> fn;
    };
    struct RoutineEntry {
        Component* owner;
        Routine::Handle handle;
        unsigned long id;
        bool alive;
    };

    void RegisterComponent(Component* component);
    void OnObjectActivated(GameObject& object);
    void OnObjectDeactivated(GameObject& object);
    void RunStarts();
    void RunInvokes();
    void RunRoutines();
    bool RoutineReady(Routine::promise_type& p) const;
    void Resume(std::size_t entryIndex);
    void FinishDestroys();
    void DestroyNow(GameObject* object);
    void ForgetComponent(Component* component);
    void Compact();
    void CompactComponents();

    Services services_;
    Time time_;
    EventSystem events_;
    Tweens tweens_;
    std::unique_ptr<GameObject> root_;
    std::vector<Component*> components_;
    // The frame passes, each in creation order: components with hooks waiting for their Start,
    // and the components whose class has Update or LateUpdate.
    std::vector<Component*> pendingStarts_;
    // Whether a waiting component may have become ready (one was added, an object came active or a
    // component was enabled) since the waiting list was last looked through.
    bool startsDue_ = false;
    std::vector<Component*> updaters_;
    std::vector<Component*> lateUpdaters_;
    std::vector<Invocation> invokes_;
    // No live invoke is due before these (game time and real time): a frame earlier than both looks
    // through none of them. Lower bounds: a cancelled invoke may leave them early, never late.
    double nextGameDue_ = kNeverDue;
    double nextRealDue_ = kNeverDue;
    static constexpr double kNeverDue = 1e300;
    std::vector<RoutineEntry> routines_;
    std::vector<Ref<GameObject>> pendingObjectDestroys_;
    std::vector<Component*> pendingComponentDestroys_;
    std::vector<GridLayoutGroup*> layouts_;
    struct ActionHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, std::vector<Button*>, ActionHash, std::equal_to<>> buttonsByAction_;
    unsigned long nextRoutineId_ = 1;
    bool needsCompact_ = false;
    bool componentsForgotten_ = false;
    std::size_t componentHoles_ = 0;
    bool tearingDown_ = false;
};

}  // namespace mf
