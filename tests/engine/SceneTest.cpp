/*
 * Builds small scenes in code, steps them with fixed 25 ms frames and checks what components,
 * routines, timers, input, layout and tweens did. Time moves only when a test calls Frame,
 * directly or through RunSeconds, so results are repeatable and expected moments can be worked out
 * by counting frames. Destruction is deferred to the end of a frame, which is why many checks step
 * the scene once more after a change. Pointer events are fed in by hand and act at once, without a
 * frame. Shared helper components record what they hear in a log that the test compares in order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/Scene.h"
#include "engine/UI.h"

namespace mf {
namespace {

constexpr float kFrame = 1.0f / 40.0f;

// Adding 0.5 before the cut rounds to the nearest frame: 1.975 s is 79 frames even if the product
// comes out slightly below 79. A length that is not a multiple of 25 ms is rounded too.
void RunSeconds(Scene& scene, double seconds) {
    int frames = static_cast<int>(seconds * 40 + 0.5);
    for (int i = 0; i < frames; ++i) scene.Frame(kFrame);
}

// Each hook writes through the log pointer unchecked, so the pointer must be set before the object
// becomes active.
struct Recorder : Component {
    std::vector<std::string>* log = nullptr;
    void Awake() override { log->push_back("Awake"); }
    void OnEnable() override { log->push_back("OnEnable"); }
    void Start() override { log->push_back("Start"); }
    void OnDisable() override { log->push_back("OnDisable"); }
    void OnDestroy() override { log->push_back("OnDestroy"); }
};

TEST(Scene, LifecycleHooksRunInOrder) {
    Scene scene;
    std::vector<std::string> log;
    GameObject* o = scene.CreateObject("o");
    // Deactivated before the component is added; otherwise Awake would run inside AddComponent,
    // before the log is set.
    o->SetActive(false);
    auto* r = o->AddComponent<Recorder>();
    r->log = &log;
    EXPECT_TRUE(log.empty()) << "an inactive object's component is not awoken";
    o->SetActive(true);
    scene.Frame(kFrame);
    scene.Destroy(o);
    // Destroy only marks the object; this frame carries out the removal, which adds the last two
    // hooks.
    scene.Frame(kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"Awake", "OnEnable", "Start", "OnDisable", "OnDestroy"}));
}

TEST(Scene, AComponentOutOfTheFramePassesStillStartsButIsNotUpdated) {
    struct OptedOut : Component {
        int starts = 0, updates = 0;
        void Start() override { ++starts; }
        void Update() override { ++updates; }
        // Opting out removes the component from the per-frame passes, yet Start must still come
        // once, when the object is first shown.
        bool UsesFrameHooks() const override { return false; }
    };
    Scene scene;
    GameObject* shown = scene.CreateObject("shown");
    GameObject* hidden = scene.CreateObject("hidden");
    hidden->SetActive(false);
    auto* a = shown->AddComponent<OptedOut>();
    auto* b = hidden->AddComponent<OptedOut>();
    RunSeconds(scene, 0.5);
    EXPECT_EQ(a->starts, 1);
    EXPECT_TRUE(a->started());
    EXPECT_EQ(a->updates, 0);
    EXPECT_EQ(b->starts, 0) << "a hidden object's component starts when it shows";
    hidden->SetActive(true);
    RunSeconds(scene, 0.5);
    EXPECT_EQ(b->starts, 1);
    EXPECT_EQ(b->updates, 0);
}

TEST(Scene, DestroyedObjectStaysAChildUntilTheFrameEndsThenHandlesReadNull) {
    Scene scene;
    GameObject* cell = scene.CreateObject("Cell");
    for (int i = 0; i < 4; ++i) scene.CreateObject("fixed", cell);
    GameObject* piece = scene.CreateObject("Piece", cell);
    auto* comp = piece->AddComponent<Image>();
    // A Ref reads as null once its target is gone, where the raw pointers above would dangle.
    Ref<GameObject> pieceRef = piece;
    Ref<Image> compRef = comp;

    // Destroys its victim in the middle of a frame and notes the parent's child count right after,
    // which the test could not observe from outside Frame.
    struct Destroyer : Component {
        Ref<GameObject> victim;
        // Starts at an impossible count, so an Update that never ran is told apart from an empty
        // parent.
        int childCountAfterDestroy = -1;
        bool done = false;
        void Update() override {
            if (done) return;
            done = true;
            // Fetched before the destruction, so the count does not depend on reaching the parent
            // through the victim.
            GameObject* parent = victim->parent();
            scene().Destroy(victim.Get());
            childCountAfterDestroy = parent->childCount();
        }
    };
    auto* d = scene.CreateObject("d")->AddComponent<Destroyer>();
    d->victim = piece;
    scene.Frame(kFrame);
    // Four fixed children and the piece: still 5 right after Destroy, and 4 once the frame has
    // ended.
    EXPECT_EQ(d->childCountAfterDestroy, 5);
    EXPECT_FALSE(pieceRef);
    EXPECT_FALSE(compRef);
    EXPECT_EQ(cell->childCount(), 4);
}

// Offers routines that note their progress in steps. Times are taken from the unscaled clock in
// whole milliseconds, so small floating-point drift does not disturb the comparison.
struct Waiter : Component {
    std::vector<std::string> steps;
    Routine GameTimeThenRealTime() {
        steps.push_back("begin");
        co_await WaitForSeconds{1.0f};
        steps.push_back("game 1s at " + std::to_string(static_cast<int>(time().unscaledTime * 1000 + 0.5)));
        co_await WaitForSecondsRealtime{1.0f};
        steps.push_back("real 1s at " + std::to_string(static_cast<int>(time().unscaledTime * 1000 + 0.5)));
    }
    Routine Child() {
        co_await WaitForSeconds{0.5f};
        steps.push_back("child");
    }
    Routine Parent() {
        // Awaiting another routine suspends the parent until the child has run to its end.
        co_await Child();
        steps.push_back("parent after child");
    }
    Routine ZeroDelay() {
        // Read before the wait, so that the comparison afterwards shows whether a delay of zero
        // really gave up the current frame.
        long frame = time().frameCount;
        co_await WaitForSeconds{0};
        steps.push_back(time().frameCount > frame ? "next frame" : "same frame");
    }
};

TEST(Scene, RoutinesWaitOnGameOrRealTimeAsAsked) {
    Scene scene;
    auto* w = scene.CreateObject("w")->AddComponent<Waiter>();
    scene.time().timeScale = 2;
    w->StartCoroutine(w->GameTimeThenRealTime());
    EXPECT_EQ(w->steps.size(), 1u) << "a routine runs at once up to its first wait";
    RunSeconds(scene, 3);
    // At time scale 2 one second of game time is half a second of real time.
    ASSERT_EQ(w->steps.size(), 3u);
    EXPECT_EQ(w->steps[1], "game 1s at 500");
    // The second wait starts at 500 ms and ignores the time scale, so it ends a full real second
    // later, at 1500 ms.
    EXPECT_EQ(w->steps[2], "real 1s at 1500");
}

TEST(Scene, TimeScaleZeroFreezesGameTimeButNotRealTime) {
    Scene scene;
    auto* w = scene.CreateObject("w")->AddComponent<Waiter>();
    scene.time().timeScale = 0;
    w->StartCoroutine(w->GameTimeThenRealTime());
    RunSeconds(scene, 5);
    // Five real seconds pass, but the first wait is on game time and cannot end.
    EXPECT_EQ(w->steps.size(), 1u);
    EXPECT_DOUBLE_EQ(scene.time().time, 0);
    scene.time().timeScale = 1;
    // 42 frames, two more than the one-second wait needs. The wait resumes from where it was
    // frozen, and the real-time wait after it has only just begun.
    RunSeconds(scene, 1.05);
    EXPECT_EQ(w->steps.size(), 2u);
}

TEST(Scene, NestedRoutineAndZeroDelayWaitForTheNextFrame) {
    Scene scene;
    auto* w = scene.CreateObject("w")->AddComponent<Waiter>();
    w->StartCoroutine(w->Parent());
    w->StartCoroutine(w->ZeroDelay());
    RunSeconds(scene, 1);
    // The zero delay ends in the first frame, ahead of the child's half second, although the
    // parent routine was started earlier.
    EXPECT_EQ(w->steps, (std::vector<std::string>{"next frame", "child", "parent after child"}));
}

TEST(Scene, RoutinesStopWhenTheirObjectIsDeactivatedOrDestroyed) {
    Scene scene;
    auto* a = scene.CreateObject("a")->AddComponent<Waiter>();
    auto* b = scene.CreateObject("b")->AddComponent<Waiter>();
    a->StartCoroutine(a->GameTimeThenRealTime());
    b->StartCoroutine(b->GameTimeThenRealTime());
    a->gameObject().SetActive(false);
    scene.Destroy(&b->gameObject());
    RunSeconds(scene, 3);
    // Showing the object again must not revive the routine: it was stopped, not paused. The other
    // component is not read any more, because it was destroyed with its object.
    a->gameObject().SetActive(true);
    RunSeconds(scene, 3);
    EXPECT_EQ(a->steps.size(), 1u);
}

TEST(Scene, InvokeRepeatingInvokeAndCancel) {
    Scene scene;
    auto* c = scene.CreateObject("c")->AddComponent<Component>();
    int once = 0, repeats = 0, cancelled = 0;
    c->Invoke("Once", 1.0f, [&] { ++once; });
    c->InvokeRepeating("Tick", 2.0f, 2.0f, [&] { ++repeats; });
    c->Invoke("Never", 0.5f, [&] { ++cancelled; });
    EXPECT_TRUE(c->IsInvoking("Never"));
    // Cancelled by name before its half second is up; the other two invokes must be unaffected.
    c->CancelInvoke("Never");
    EXPECT_FALSE(c->IsInvoking("Never"));
    // 79 frames, one short of the 2 s mark; the single frame run next reaches it.
    RunSeconds(scene, 1.975);
    EXPECT_EQ(repeats, 0) << "the first tick is 2 s after the call";
    RunSeconds(scene, 0.025);
    EXPECT_EQ(repeats, 1);
    // Invokes keep running while the object is hidden.
    c->gameObject().SetActive(false);
    RunSeconds(scene, 8);
    EXPECT_EQ(once, 1);
    // The first tick came at 2 s, and the 8 s since then add those at 4, 6, 8 and 10 s.
    EXPECT_EQ(repeats, 5);
    EXPECT_EQ(cancelled, 0);
    // Without a name, this cancels whatever the component still has pending.
    c->CancelInvoke();
    RunSeconds(scene, 4);
    EXPECT_EQ(repeats, 5);
}

TEST(Scene, InvokeFollowsTimeScale) {
    Scene scene;
    auto* c = scene.CreateObject("c")->AddComponent<Component>();
    int game = 0, real = 0;
    scene.time().timeScale = 2;
    c->Invoke("Game", 2.0f, [&] { ++game; });
    c->Invoke(
        "Real", 2.0f, [&] { ++real; }, true);
    RunSeconds(scene, 1.0);
    EXPECT_EQ(game, 1);
    EXPECT_EQ(real, 0);
    RunSeconds(scene, 1.0);
    EXPECT_EQ(real, 1);
}

// A piece that can be dragged and a cell that takes drops, recording the order of events.
struct DragPiece : Component, IBeginDragHandler, IDragHandler, IEndDragHandler {
    std::vector<std::string>* log;
    void OnBeginDrag(PointerEventData&) override {
        log->push_back("begin");
        // The piece follows the pointer, so it would itself be the topmost hit at release. Letting
        // raycasts through exposes the cell underneath to the drop.
        gameObject().GetComponent<CanvasGroup>()->blocksRaycasts = false;
    }
    void OnDrag(PointerEventData& e) override { gameObject().SetWorldPosition(e.position); }
    void OnEndDrag(PointerEventData&) override {
        log->push_back("end");
        gameObject().GetComponent<CanvasGroup>()->blocksRaycasts = true;
    }
};
struct DropCell : Component, IDropHandler {
    std::vector<std::string>* log;
    void OnDrop(PointerEventData&) override { log->push_back("drop on " + gameObject().name); }
};

// Makes a 100 by 100 object with an Image, which gives raycasts something to hit. Both anchors sit
// at the parent's (0, 0) corner, so positions are measured from there: {50, 50} inside another box
// is its middle.
GameObject* Box(Scene& scene, const char* name, Vec2 pos, GameObject* parent = nullptr) {
    GameObject* o = scene.CreateObject(name, parent);
    o->rect.anchorMin = o->rect.anchorMax = {0, 0};
    o->rect.anchoredPosition = pos;
    o->rect.sizeDelta = {100, 100};
    o->AddComponent<Image>();
    return o;
}

TEST(EventSystem, DropHandlerRunsBeforeTheEndOfTheDrag) {
    Scene scene;
    std::vector<std::string> log;
    GameObject* a = Box(scene, "CellA", {100, 100});
    GameObject* b = Box(scene, "CellB", {300, 100});
    a->AddComponent<DropCell>()->log = &log;
    b->AddComponent<DropCell>()->log = &log;
    GameObject* piece = Box(scene, "Piece", {50, 50}, a);
    piece->AddComponent<CanvasGroup>();
    piece->AddComponent<DragPiece>()->log = &log;
    auto& ev = scene.events();
    ev.PointerDown(0, {100, 100});
    EXPECT_EQ(ev.TouchCount(), 1);
    ev.PointerMove(0, {200, 100});
    ev.PointerMove(0, {300, 100});
    ev.PointerUp(0, {300, 100});
    // The drop goes to the cell under the release point, not the one where the drag began. It must
    // come before the end of the drag, so a piece's end handler can rely on the drop having been
    // dealt with.
    EXPECT_EQ(log, (std::vector<std::string>{"begin", "drop on CellB", "end"}));
    EXPECT_EQ(ev.TouchCount(), 0);
}

TEST(EventSystem, TopmostHitTargetReceivesThePointerAndNonTargetsAreSkipped) {
    Scene scene;
    int bottom = 0, top = 0;
    GameObject* under = Box(scene, "Under", {100, 100});
    under->AddComponent<Button>()->onClick = [&] { ++bottom; };
    // Created later at the same place, so it is drawn above the first box and wins the hit.
    GameObject* over = Box(scene, "Over", {100, 100});
    over->AddComponent<Button>()->onClick = [&] { ++top; };
    // A later sibling that is not a hit target does not catch the pointer.
    GameObject* glass = Box(scene, "Glass", {100, 100});
    glass->GetComponent<Image>()->raycastTarget = false;
    EXPECT_EQ(scene.events().Raycast({100, 100}), over);
    scene.events().PointerDown(0, {100, 100});
    scene.events().PointerUp(0, {100, 100});
    EXPECT_EQ(top, 1);
    EXPECT_EQ(bottom, 0);
    // A hidden object takes no hits, so the same tap now falls through to the button below.
    over->SetActive(false);
    scene.events().PointerDown(0, {100, 100});
    scene.events().PointerUp(0, {100, 100});
    EXPECT_EQ(bottom, 1);
}

// Records the pointer events an object hears.
struct PointerLog : Component, IPointerDownHandler, IPointerUpHandler, IPointerClickHandler {
    std::vector<std::string>* log;
    void OnPointerDown(PointerEventData&) override { log->push_back("down " + gameObject().name); }
    void OnPointerUp(PointerEventData&) override { log->push_back("up " + gameObject().name); }
    void OnPointerClick(PointerEventData&) override { log->push_back("click " + gameObject().name); }
};

TEST(EventSystem, ATapOnANamedObjectReachesItUnderACoverAndBubblesAsAHitWould) {
    Scene scene;
    std::vector<std::string> log;
    GameObject* panel = Box(scene, "Panel", {100, 100});
    panel->AddComponent<PointerLog>()->log = &log;
    // The icon has no pointer handler of its own, so its events climb to the nearest ancestor that
    // has one, the panel.
    GameObject* icon = Box(scene, "Icon", {50, 50}, panel);
    GameObject* cover = Box(scene, "Cover", {100, 100});
    cover->AddComponent<PointerLog>()->log = &log;
    // A finger lands on the cover; a tap on the named icon bubbles up to its panel.
    scene.events().TapOn(0, *icon);
    EXPECT_EQ(log, (std::vector<std::string>{"down Panel", "up Panel", "click Panel"}));
    EXPECT_EQ(scene.events().TouchCount(), 0);

    // A press held, then released on something else, is no click; a second press lifts the first.
    log.clear();
    scene.events().PointerDownOn(0, *icon);
    // Reports the object that took the press, not the icon that was named.
    EXPECT_EQ(scene.events().PressedBy(0), panel);
    scene.events().PointerUpOn(0, *cover);
    scene.events().PointerDownOn(0, *icon);
    scene.events().PointerDownOn(0, *cover);
    scene.events().PointerUpOn(0, *cover);
    // The first two entries are the press released over the cover: the up goes to the panel that
    // was pressed, and no click follows. The next two are the press cut short when the same
    // pointer presses the cover. The last three are the full tap on the cover.
    EXPECT_EQ(log, (std::vector<std::string>{"down Panel", "up Panel", "down Panel", "up Panel", "down Cover",
                                             "up Cover", "click Cover"}));
}

TEST(EventSystem, AButtonTappedByNameHearsDownUpAndClickInOrder) {
    Scene scene;
    std::vector<std::string> log;
    auto* b = Box(scene, "Buy", {100, 100})->AddComponent<Button>();
    b->Bind("Shop.OnClick_Buy", [&] { log.push_back("click"); });
    b->onDown = [&] { log.push_back("down"); };
    b->onUp = [&] { log.push_back("up"); };
    // Lies on top of the button and would catch a real finger; a tap by name must go past it.
    Box(scene, "Cover", {100, 100});
    scene.events().TapOn(0, b->gameObject());
    EXPECT_EQ(log, (std::vector<std::string>{"down", "up", "click"}));
    // A grey button hears nothing, as under a finger.
    log.clear();
    b->interactable = false;
    scene.events().TapOn(0, b->gameObject());
    EXPECT_TRUE(log.empty());
}

TEST(Scene, ButtonIndexFollowsBindingsAndObjectsAndCountsInDrawingOrder) {
    Scene scene;
    GameObject* first = scene.CreateObject("First");
    GameObject* second = scene.CreateObject("Second");
    // Makes a button bound to one shared action name, so buttons can only be told apart by their
    // place in the drawing order.
    auto button = [&](const char* name, GameObject* parent) {
        auto* b = scene.CreateObject(name, parent)->AddComponent<Button>();
        b->Bind("Row.OnClick_Buy", [] {});
        return b;
    };
    // Bound in the opposite order to the drawing order.
    Button* late = button("Late", second);
    Button* deep = button("Deep", scene.CreateObject("Nest", first));
    Button* early = button("Early", first);
    EXPECT_EQ(scene.ButtonsBoundTo("Row.OnClick_Buy").size(), 3u);
    // Drawing order goes through the tree depth first. First holds Nest with Deep in it, then
    // Early; Second follows with Late. That gives 0, 1 and 2, whatever order the buttons were
    // bound in.
    EXPECT_EQ(scene.ClickableButton("Row.OnClick_Buy", 0), deep);
    EXPECT_EQ(scene.ClickableButton("Row.OnClick_Buy", 1), early);
    EXPECT_EQ(scene.ClickableButton("Row.OnClick_Buy", 2), late);
    EXPECT_EQ(scene.ClickableButton("Row.OnClick_Buy", 3), nullptr);

    // Hidden and grey buttons are not counted; a rebound one moves to its new action.
    deep->gameObject().SetActive(false);
    early->interactable = false;
    // With Deep hidden and Early grey, Late is the only one left to count and moves up to index 0.
    EXPECT_EQ(scene.ClickableButton("Row.OnClick_Buy", 0), late);
    late->Bind("Row.OnClick_Sell", [] {});
    EXPECT_EQ(scene.ClickableButton("Row.OnClick_Buy", 0), nullptr);
    EXPECT_EQ(scene.ClickableButton("Row.OnClick_Sell", 0), late);

    // A destroyed button leaves the index at the end of the frame; moving objects keeps order.
    early->interactable = true;
    // Shown again first, so that its absence below comes from the destruction and not from being
    // hidden.
    deep->gameObject().SetActive(true);
    scene.Destroy(&deep->gameObject());
    scene.Frame(kFrame);
    // Only Early is left: Deep is gone, and Late is bound to the other action at this point.
    EXPECT_EQ(scene.ButtonsBoundTo("Row.OnClick_Buy").size(), 1u);
    late->Bind("Row.OnClick_Buy", [] {});
    // Puts First behind Second in the drawing order, so Late now comes before Early without any
    // new binding.
    first->SetAsLastSibling();
    EXPECT_EQ(scene.ClickableButton("Row.OnClick_Buy", 0), late);
    EXPECT_EQ(scene.ClickableButton("Row.OnClick_Buy", 1), early);
    // Destroying the parent takes Late with it, and the index must forget that button too.
    scene.Destroy(second);
    scene.Frame(kFrame);
    EXPECT_EQ(scene.ButtonsBoundTo("Row.OnClick_Buy"), (std::vector<Button*>{early}));
}

TEST(Scene, VisualStateChangesWithWhatIsDrawnAndOnlyWithThat) {
    Scene scene;
    GameObject* panel = Box(scene, "Panel", {100, 100});
    auto* label = scene.CreateObject("Text", panel)->AddComponent<Label>();
    label->text = "1.50 K";
    GameObject* ghost = Box(scene, "Ghost", {300, 300});
    // Fully transparent, so nothing of this object is drawn; the last check depends on that.
    ghost->GetComponent<Image>()->color.a = 0;
    std::uint64_t rest = scene.VisualState();
    scene.Frame(kFrame);
    EXPECT_EQ(scene.VisualState(), rest);

    // Every way feature code changes the screen shows, whoever made the change.
    const std::function<void()> changes[] = {
        [&] { label->SetText("1.51 K"); },
        [&] { panel->GetComponent<Image>()->color.r = 0.5f; },
        [&] { panel->GetComponent<Image>()->fillAmount = 0.5f; },
        [&] { panel->rect.anchoredPosition.x += 1; },
        [&] {
            label->gameObject().rect.scale = {1.1f, 1.1f};
        },
        [&] { label->gameObject().SetActive(false); },
        [&] { panel->AddComponent<CanvasGroup>()->alpha = 0.5f; },
    };
    for (const auto& change : changes) {
        // Read again for every change, so each one is compared with the state the previous one
        // left.
        std::uint64_t before = scene.VisualState();
        change();
        EXPECT_NE(scene.VisualState(), before);
    }
    // A running tween changes it frame by frame; an invisible object may move freely.
    std::uint64_t before = scene.VisualState();
    scene.tweens().MoveAnchoredY(panel, 200, 1.0f);
    scene.Frame(kFrame);
    EXPECT_NE(scene.VisualState(), before);
    // No frame runs between this reading and the next, so the tween still under way cannot alter
    // the state in between.
    before = scene.VisualState();
    ghost->rect.anchoredPosition.y += 40;
    EXPECT_EQ(scene.VisualState(), before);
}

TEST(Scene, IdleSecondsIsTheTimeToTheNextTimerAndZeroWhileAnythingMoves) {
    Scene scene;
    struct Timer : Component {};
    GameObject* o = scene.CreateObject("Timer");
    auto* timer = o->AddComponent<Timer>();
    // A hidden component waiting for its Start does not keep the scene busy.
    std::vector<std::string> log;
    GameObject* hidden = scene.CreateObject("Hidden");
    hidden->SetActive(false);
    hidden->AddComponent<Recorder>()->log = &log;
    // With no timer, tween or touch there is nothing to wake up for, so the wait is unbounded.
    EXPECT_EQ(scene.IdleSeconds(), std::numeric_limits<double>::infinity());
    timer->InvokeRepeating("Produce", 2.0f, 2.0f, [] {});
    scene.Frame(kFrame);
    // One 25 ms frame of the 2 s has passed, which leaves 1.975 s.
    EXPECT_NEAR(scene.IdleSeconds(), 2.0 - kFrame, 1e-4);
    scene.time().timeScale = 2;
    // The answer is in real seconds: at time scale 2 the remaining 1.975 s of game time take
    // 0.9875 s.
    EXPECT_NEAR(scene.IdleSeconds(), (2.0 - kFrame) / 2, 1e-4);
    scene.time().timeScale = 1;
    scene.tweens().Scale(o, {2, 2}, 0.5f);
    EXPECT_EQ(scene.IdleSeconds(), 0);
    // 24 frames, enough to outlast the half-second tween, after which only the repeating timer is
    // left.
    RunSeconds(scene, 0.6);
    EXPECT_GT(scene.IdleSeconds(), 0);
    scene.events().PointerDown(0, {10, 10});
    // A finger that is down counts as activity even when nothing on the screen moves.
    EXPECT_EQ(scene.IdleSeconds(), 0);
}

TEST(GridLayout, PlacesChildrenBySiblingOrderOnlyWhileEnabled) {
    Scene scene;
    GameObject* grid = scene.CreateObject("grid");
    grid->rect.sizeDelta = {400, 400};
    auto* layout = grid->AddComponent<GridLayoutGroup>();
    layout->cellSize = {100, 100};
    layout->spacing = {10, 10};
    layout->columns = 2;
    GameObject* c0 = scene.CreateObject("c0", grid);
    GameObject* c1 = scene.CreateObject("c1", grid);
    GameObject* c2 = scene.CreateObject("c2", grid);
    scene.Frame(kFrame);
    // Cells are 100 wide with a gap of 10, so centres lie 110 apart starting at 50: the second
    // column is at 160. Rows go downwards with negative y, and the third child wraps to row two at
    // -160.
    EXPECT_EQ(c1->rect.anchoredPosition, (Vec2{160, -50}));
    EXPECT_EQ(c2->rect.anchoredPosition, (Vec2{50, -160}));
    layout->SetEnabled(false);
    c0->SetAsLastSibling();
    scene.Frame(kFrame);
    // The reorder is remembered but not applied yet; enabling the layout again puts this child in
    // third place.
    EXPECT_EQ(c0->rect.anchoredPosition, (Vec2{50, -50})) << "a disabled layout moves nothing";
    layout->SetEnabled(true);
    scene.Frame(kFrame);
    EXPECT_EQ(c0->rect.anchoredPosition, (Vec2{50, -160}));
    EXPECT_EQ(c1->rect.anchoredPosition, (Vec2{50, -50}));
}

// The end-of-frame pass skips a grid whose children and settings are as it last placed them; each
// of these changes must still move the children to their new places.
TEST(GridLayout, PlacesChildrenAgainAfterEveryChangeItReads) {
    struct Case {
        const char* change;
        std::function<void(GameObject& grid, GridLayoutGroup& layout)> apply;
        std::vector<std::pair<const char*, Vec2>> expected;  // where each child that is left ends up
    };
    // Child i goes to column i % columns and row i / columns, starting at 50 and -50 in steps of
    // cell size plus spacing. With three columns the last child sits at 50 + 2 * 110 = 270; with
    // no spacing the step shrinks to 100. A hidden child takes up no cell and keeps its old
    // position, so there c0 and c1 share one.
    const std::vector<Case> cases = {
        {"nothing",
         [](GameObject&, GridLayoutGroup&) {},
         {{"c0", {50, -50}}, {"c1", {160, -50}}, {"c2", {50, -160}}}},
        {"a child hidden",
         [](GameObject& g, GridLayoutGroup&) { g.child(0)->SetActive(false); },
         {{"c0", {50, -50}}, {"c1", {50, -50}}, {"c2", {160, -50}}}},
        {"a child reordered",
         [](GameObject& g, GridLayoutGroup&) { g.child(2)->SetAsFirstSibling(); },
         {{"c0", {160, -50}}, {"c1", {50, -160}}, {"c2", {50, -50}}}},
        {"a child added",
         [](GameObject& g, GridLayoutGroup&) { g.scene().CreateObject("c3", &g)->SetAsFirstSibling(); },
         {{"c3", {50, -50}}, {"c0", {160, -50}}, {"c1", {50, -160}}, {"c2", {160, -160}}}},
        {"a child moved away",
         [](GameObject& g, GridLayoutGroup&) { g.child(0)->SetParent(nullptr); },
         {{"c1", {50, -50}}, {"c2", {160, -50}}}},
        {"a child destroyed",
         [](GameObject& g, GridLayoutGroup&) { g.scene().Destroy(g.child(0)); },
         {{"c1", {50, -50}}, {"c2", {160, -50}}}},
        {"the columns",
         [](GameObject&, GridLayoutGroup& l) { l.columns = 3; },
         {{"c0", {50, -50}}, {"c1", {160, -50}}, {"c2", {270, -50}}}},
        {"the spacing",
         [](GameObject&, GridLayoutGroup& l) {
             l.spacing = {0, 0};
         },
         {{"c0", {50, -50}}, {"c1", {150, -50}}, {"c2", {50, -150}}}},
    };
    for (const Case& c : cases) {
        Scene scene;
        GameObject* grid = scene.CreateObject("grid");
        auto* layout = grid->AddComponent<GridLayoutGroup>();
        layout->cellSize = {100, 100};
        layout->spacing = {10, 10};
        layout->columns = 2;
        for (const char* name : {"c0", "c1", "c2"}) scene.CreateObject(name, grid);
        scene.Frame(kFrame);
        scene.Frame(kFrame);  // a frame with nothing changed
        c.apply(*grid, *layout);
        // Two frames: a destroyed child leaves at the end of the first.
        scene.Frame(kFrame);
        scene.Frame(kFrame);
        // Hidden children are still children and are listed in the expected places. The check is
        // fatal, so a wrong count stops the test before positions are compared.
        ASSERT_EQ(grid->childCount(), static_cast<int>(c.expected.size())) << c.change;
        for (const auto& [name, at] : c.expected) {
            GameObject* child = grid->Find(name);
            ASSERT_NE(child, nullptr) << c.change << ", " << name;
            EXPECT_EQ(child->rect.anchoredPosition, at) << c.change << ", " << name;
        }
    }
}

// A frame before every invoke's time runs none; one added later for an earlier time, or one
// added by a call in the same pass, is still run on time.
TEST(Scene, InvokesAddedForAnEarlierTimeOrDuringACallRunOnTime) {
    Scene scene;
    auto* c = scene.CreateObject("c")->AddComponent<Component>();
    std::vector<std::string> calls;
    c->Invoke("Late", 5.0f, [&] { calls.push_back("late"); });
    RunSeconds(scene, 1.0);
    c->Invoke("Early", 0.5f, [&] {
        calls.push_back("early");
        // Added from inside a running call, so the list of pending calls grows while it is being
        // worked through. Counted from 1.5 s, this one is due at 1.75 s and the real-time one at 2
        // s.
        c->Invoke("Chained", 0.25f, [&] { calls.push_back("chained"); });
        c->Invoke(
            "Real", 0.5f, [&] { calls.push_back("real"); }, true);
    });
    // Early was added at 1 s with a delay of half a second, so it is due at 1.5 s, well ahead of
    // Late, which was added first.
    RunSeconds(scene, 0.5);
    EXPECT_EQ(calls, (std::vector<std::string>{"early"}));
    RunSeconds(scene, 0.25);
    EXPECT_EQ(calls, (std::vector<std::string>{"early", "chained"}));
    RunSeconds(scene, 0.25);
    EXPECT_EQ(calls, (std::vector<std::string>{"early", "chained", "real"}));
    c->CancelInvoke("Late");
    c->InvokeRepeating("Tick", 0.1f, 0.1f, [&] { calls.push_back("tick"); });
    // 13 frames, one more than the third tick at 0.3 s needs and well short of a fourth at 0.4 s.
    RunSeconds(scene, 0.325);
    EXPECT_EQ(calls.size(), 6u) << "three ticks, and the cancelled call never";
    // Runs past 5 s in total, when the cancelled call would have been due.
    RunSeconds(scene, 5);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "late"), 0);
}

TEST(Tweens, MoveFadeAndSequenceCallbacksRunInOrder) {
    Scene scene;
    GameObject* o = Box(scene, "o", {0, 0});
    std::vector<std::string> log;
    auto seq = scene.tweens().Sequence(o);
    seq.Append(scene.tweens().MoveAnchoredY(o, 30, 1.0f).SetEase(Ease::Linear));
    // Join starts the fade together with the move just appended, not after it, so the sequence
    // lasts 1 s and not 1.5 s.
    seq.Join(scene.tweens().Fade(o, 0, 0.5f));
    seq.AppendCallback([&] { log.push_back("after move"); });
    seq.OnComplete([&] { log.push_back("complete"); });
    RunSeconds(scene, 0.5);
    // Half of a linear one-second move to 30 is 15, while the half-second fade has already
    // finished.
    EXPECT_NEAR(o->rect.anchoredPosition.y, 15, 0.5);
    EXPECT_NEAR(o->GetComponent<Image>()->color.a, 0, 1e-4);
    // Brings the total to 1.1 s, past the end of the move, so the appended callback has run and
    // then the completion.
    RunSeconds(scene, 0.6);
    EXPECT_FLOAT_EQ(o->rect.anchoredPosition.y, 30);
    EXPECT_EQ(log, (std::vector<std::string>{"after move", "complete"}));
    EXPECT_EQ(scene.tweens().ActiveCount(), 0);
}

TEST(Tweens, DieWithTheirTarget) {
    Scene scene;
    GameObject* o = Box(scene, "o", {0, 0});
    bool completed = false;
    scene.tweens().Scale(o, {2, 2}, 1.0f).OnComplete([&] { completed = true; });
    scene.Destroy(o);
    // Twice the tween's length, so a tween that survived its target would have completed by now.
    RunSeconds(scene, 2);
    EXPECT_FALSE(completed);
    EXPECT_EQ(scene.tweens().ActiveCount(), 0);
}

// A sequence's trailing callback that starts a new sequence gets one of the slots its finished
// children just left; ending the old sequence must not end the new one (the coin count of a
// pay-out started from the flight's last step).
TEST(Tweens, ASequenceStartedByAnotherSequencesLastStepRunsToItsEnd) {
    // Different frame lengths make the steps end at different points within a frame. At 0.2 s a
    // single frame is longer than a whole 0.1 s step.
    for (float frame : {kFrame, 0.013f, 0.031f, 0.2f}) {
        Scene scene;
        GameObject* o = Box(scene, "o", {0, 0});
        Tweens& tweens = scene.tweens();
        bool paid = false;
        TweenHandle flight = tweens.Sequence(o);
        flight.Append(tweens.Scale(o, {1, 1}, 0.1f));
        flight.Append(tweens.MoveAnchored(o, {0, 100}, 0.3f));
        flight.Append(tweens.Scale(o, {0, 0}, 0.1f));
        flight.AppendCallback([&] {
            // The handle is a local that goes away when the callback returns; the sequence itself
            // must carry on without it.
            TweenHandle count = tweens.Sequence(o);
            count.AppendInterval(0.2f);
            count.AppendCallback([&] { paid = true; });
        });
        // The flight takes 0.5 s and the follow-up 0.2 s. Even the shortest frame, 0.013 s, allows
        // 2.6 s in 200 rounds.
        for (int i = 0; i < 200 && !paid; ++i) scene.Frame(frame);
        EXPECT_TRUE(paid) << "frames of " << frame << " s";
        EXPECT_EQ(tweens.ActiveCount(), 0);
    }
}

// A sequence that goes with its target takes its children along instead of leaving them running
// for ever outside any sequence.
TEST(Tweens, ChildrenOfASequenceGoWhenItsTargetGoes) {
    Scene scene;
    GameObject* owner = Box(scene, "owner", {0, 0});
    GameObject* other = Box(scene, "other", {0, 0});
    TweenHandle seq = scene.tweens().Sequence(owner);
    // The children move an object that is not destroyed, so only the loss of the sequence's own
    // target can end them.
    seq.Append(scene.tweens().Fade(other, 0, 1.0f));
    seq.Append(scene.tweens().Scale(other, {2, 2}, 1.0f));
    scene.Frame(kFrame);
    scene.Destroy(owner);
    // Much shorter than either one-second child, so a count of zero cannot come from them simply
    // finishing.
    RunSeconds(scene, 0.2);
    EXPECT_EQ(scene.tweens().ActiveCount(), 0);
}

// A tween that a completion starts during the frame's tween pass first moves in the next frame,
// whichever free slot it takes: ahead of the pass or behind it (the coin count of a pay-out landed a
// frame early or late depending on how many coin pop-ups had come and gone before).
TEST(Tweens, OneStartedByACompletionFirstMovesInTheNextFrameWhicheverSlotItTakes) {
    for (int spare : {0, 1, 3}) {
        Scene scene;
        GameObject* o = Box(scene, "o", {0, 0});
        Tweens& tweens = scene.tweens();
        // Free slots behind the ending tween (spare 0) or ahead of it too.
        std::vector<TweenHandle> fillers;
        // Placeholders are created before and after the ending tween and then killed, which leaves
        // free slots on both sides of it for the new tween to take.
        for (int i = 0; i < spare; ++i) fillers.push_back(tweens.Scale(o, {1, 1}, 10.0f));
        // 0.05 s is two frames, so the completion fires in the second one.
        TweenHandle ending = tweens.Fade(o, 0, 0.05f);
        for (int i = 0; i < spare; ++i) fillers.push_back(tweens.Scale(o, {1, 1}, 10.0f));
        for (TweenHandle& f : fillers) f.Kill();
        float started = -1;
        ending.OnComplete([&] { tweens.Value(o, 0, 100, 1.0f, [&](float v) { started = v; }); });
        scene.Frame(kFrame);
        scene.Frame(kFrame);  // the fade ends and starts the value tween
        // Still at its starting value, so the new tween's setter has not been called in the frame
        // that created it.
        EXPECT_EQ(started, -1) << spare << " spare slots";
        scene.Frame(kFrame);
        // Exactly one frame of a one-second run from 0 to 100, which is 2.5.
        EXPECT_FLOAT_EQ(started, 100 * kFrame) << spare << " spare slots";
    }
}

TEST(Animator, RecordsTriggersAndKnowsClipLengths) {
    Scene scene;
    auto* anim = scene.CreateObject("a")->AddComponent<Animator>();
    int played = 0;
    // The callback stands for the clip's effect and runs directly inside SetTrigger; no frame is
    // stepped in this test.
    anim->AddClip("Start", 0.4f, [&](GameObject&) { ++played; });
    anim->SetTrigger("Start");
    // No clip has this name, so nothing plays, but the trigger is still recorded as the latest
    // one.
    anim->SetTrigger("Back");
    EXPECT_EQ(played, 1);
    EXPECT_FLOAT_EQ(anim->ClipLength("Start"), 0.4f);
    EXPECT_EQ(anim->LastTrigger(), "Back");
    EXPECT_EQ(anim->History(), (std::vector<std::string>{"Start", "Back"}));
}

}  // namespace
}  // namespace mf
