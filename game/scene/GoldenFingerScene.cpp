/*
 * Builds the golden finger: its start and end panels, the clock of the free trial, the finger and
 * the idle hint on the drop bar, and the spawner of the golden boxes. The GoldenFinger component
 * is made first, because the helpers fill its fields and their buttons call back into it. The drop
 * bar and the UI manager are found through their Instance pointers, so they have to be built
 * earlier; if one is missing, its part is skipped. The buttons hold bare component pointers, so
 * those components must last as long as the buttons do.
 */
#include "game/scene/ScreenBonusesScene.h"

#include "game/scene/SceneWidgets.h"

#include "engine/Animator.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "game/board/Clicker.h"
#include "game/board/UIManager.h"
#include "game/boosts/GoldenFinger.h"
#include "game/scene/ScreenBonusesArt.h"
#include "game/scene/ShopWidgets.h"
#include "game/shell/FingerHelper.h"
#include "game/shell/StickyFingerAnimations.h"
#include "game/shell/StickyFingerBoxButton.h"
#include "game/shell/StickyFingerBoxSpawner.h"

namespace mf {

using namespace widgets;

namespace {

const Color kWhite{1, 1, 1, 1};
const Color kGold = Color::Hex(0xf6c343);
// The pointing hand, as the font draws it.
constexpr const char* kFinger = "\xe2\x98\x9d";

// A clip that pops the object in from nothing.
Animator* AddPop(GameObject* o, const char* trigger) {
    auto* anim = o->AddComponent<Animator>();
    anim->AddClip(trigger, 0.35f, [](GameObject& g) {
        // The scale starts from 0.2 on each play, so the pop looks the same when a panel opens
        // again.
        g.rect.scale = {0.2f, 0.2f};
        g.scene().tweens().Scale(&g, {1, 1}, 0.35f).SetEase(Ease::OutBack);
    });
    return anim;
}

// The square's side equals the font size, and the position counts from the parent's centre.
// Callers that need the object itself, to hide or animate it, reach it through the label.
Label* AddFinger(Scene& scene, GameObject* parent, const char* name, Vec2 position, float size, Color color) {
    return AddLabel(Make(scene, name, parent, {0.5f, 0.5f}, position, {size, size}), kFinger, size, color);
}

// The demonstration on the start panel: a small bar that a finger fills in ten taps.
void BuildDemo(Scene& scene, GameObject* box) {
    GameObject* demo = Make(scene, "StickyFingerAnimations", box, {0.5f, 0.5f}, {0, -60}, {400, 160});
    auto* anim = demo->AddComponent<StickyFingerAnimations>();
    GameObject* bar = Make(scene, "Bar", demo, {0.5f, 0.5f}, {0, -10}, {300, 40});
    AddImage(bar, Color::Hex(0x1a252f), false);
    // The fill is 290 by 30 inside a bar of 300 by 40, which leaves a dark rim of 5 units on each
    // side.
    GameObject* fill = Make(scene, "ClickerImg", bar, {0.5f, 0.5f}, {}, {290, 30});
    anim->ClickerImg = AddImage(fill, Color::Hex(0xff9420), false);
    anim->ClickerImg->fillMethod = Image::FillMethod::Horizontal;
    // The bar starts empty; StickyFingerAnimations gets the image so that it can fill it.
    anim->ClickerImg->fillAmount = 0;
    auto* boxAnim = bar->AddComponent<Animator>();
    boxAnim->AddClip("Start", 0.12f, [](GameObject& g) {
        g.scene().tweens().PunchScale(&g, {0.05f, 0.1f}, 0.12f, 4);
    });
    // An empty clip of no length: it gives the animator a "Stop" trigger that moves nothing by
    // itself.
    boxAnim->AddClip("Stop", 0);
    anim->boxAnimator = boxAnim;
    Label* finger = AddFinger(scene, demo, "Finger", {60, -60}, 64, kGold);
    auto* fingerAnim = finger->gameObject().AddComponent<Animator>();
    fingerAnim->AddClip("Start", 0.15f, [](GameObject& g) {
        // One "Start" sets off eleven loops of 0.15 seconds, about 1.65 seconds of dipping, so the
        // tween runs well past the length of its clip.
        g.scene().tweens().PunchPosition(&g, {0, 12}, 0.15f, 2).SetLoops(11);
    });
    anim->fingerAnimator = fingerAnim;
    anim->TimerText =
        AddLabel(Make(scene, "TimerText", demo, {0.5f, 0.5f}, {-100, 40}, {80, 50}), "", 40, kWhite);
    GameObject* tapLabel = Make(scene, "TapGO", demo, {0.5f, 0.5f}, {60, 40}, {120, 50});
    AddLabel(tapLabel, Localized(scene, "TAP!"), 36, kGold)->bold = true;
    tapLabel->SetActive(false);
    anim->TapGO = tapLabel;
}

// Makes either panel from one layout. The start flag adds the demonstration, moves the text up to
// make room for it, and decides which set of the finger's fields receives the panel and its
// animators. Passing the wrong flag would overwrite the other panel's fields.
GameObject* BuildPanel(Scene& scene, GameObject& canvas, const char* name, const char* text,
                       const char* buttonText, const char* action, std::function<void()> onClick,
                       GoldenFinger* finger, bool start) {
    GameObject* panel = MakeStretched(scene, name, &canvas);
    // The dim sheet takes taps itself, so a tap beside the box does not fall through to the screen
    // below.
    AddImage(panel, Color::Hex(0x000000, 0.75f), true);
    GameObject* box = Make(scene, "Box", panel, {0.5f, 0.5f}, {0, 0}, {620, 720});
    AddImage(box, bonusart::PanelBox(scene, 620, 720), kWhite, true);
    auto* panelAnim = AddPop(box, "Open");
    GameObject* title = Make(scene, "Title", box, {0.5f, 1}, {0, -70}, {560, 80});
    AddLabel(title, Localized(scene, "GOLDEN FINGER"), 52, kGold)->bold = true;
    auto* titleAnim = AddPop(title, "Start");
    Label* icon = AddFinger(scene, box, "Icon", {0, 190}, 90, kGold);
    auto* iconAnim = AddPop(&icon->gameObject(), "Start");
    // The text sits at 120 on the start panel, above the demonstration centred at -60, and at 20
    // on the end panel, which has nothing below it but the button.
    AddLabel(Make(scene, "Text", box, {0.5f, 0.5f}, {0, start ? 120.0f : 20.0f}, {540, 120}),
             Localized(scene, text), 32, kWhite);
    if (start) BuildDemo(scene, box);
    GameObject* button = Make(scene, "Button", box, {0.5f, 0}, {0, 100}, {340, 100});
    AddImage(button, bonusart::ButtonFace(scene, "bonus_green_340x100", 0x27ae60, 340, 100), kWhite, true);
    button->AddComponent<Button>()->Bind(action, std::move(onClick));
    AddLabel(MakeStretched(scene, "Text", button), Localized(scene, buttonText), 38, kWhite)->bold = true;
    // Hidden only after all its parts are attached; it stays so until something activates it.
    panel->SetActive(false);
    if (start) {
        finger->StartPanel = panel;
        finger->StartPanelAnimator = panelAnim;
        finger->StartTitleAnimator = titleAnim;
        finger->IconStartAnimator = iconAnim;
    } else {
        finger->EndPanel = panel;
        finger->EndPanelAnimator = panelAnim;
        finger->EndTitleAnimator = titleAnim;
        finger->IconEndAnimator = iconAnim;
    }
    return panel;
}

// The clock of the trial in the right column: the whole plate is the stop control, for a player who
// wants the bar to himself.
void BuildClock(Scene& scene, GameObject& canvas, GoldenFinger* finger) {
    GameObject* clock = MakeInSlot(scene, canvas, "GoldenFingerTimerText", slots::RightColumn4);
    AddImage(clock, bonusart::PanelBox(scene, 72, 104), Color{1, 1, 1, 0.95f}, true);
    clock->AddComponent<Button>()->Bind("GoldenFinger.OnClick_EndGoldenFinger",
                                        [finger] { finger->OnClick_EndGoldenFinger(); });
    // The label is put on the plate object itself rather than on a child, so TimerText's object is
    // the whole clock, stop button included.
    finger->TimerText = AddLabel(clock, "", 20, kGold);
    finger->TimerText->bold = true;
    AddFinger(scene, clock, "Icon", {0, 32}, 36, kGold);
    AddLabel(Make(scene, "StopMark", clock, {1, 1}, {-12, -12}, {20, 20}), "x", 18, kWhite)->bold = true;
    clock->SetActive(false);
}

// The drop bar takes taps, and carries the golden finger and the idle hint.
void DressDropBar(Scene& scene, GoldenFinger* finger, FingerHelper* hint) {
    // Without a drop bar the function leaves early, and both GoldenFingerOnClicker and FingerGO
    // stay unset.
    Clicker* clicker = Clicker::Instance;
    if (!clicker) {
        Log::Line("golden finger: the scene has no drop bar; nothing for the finger to tap");
        return;
    }
    GameObject& bar = clicker->gameObject();
    // The button gets its taps through the image, so the image must be a tap target; a bar without
    // an image is left as it is.
    if (auto* image = bar.GetComponent<Image>()) image->raycastTarget = true;
    bar.AddComponent<Button>()->Bind("Clicker.OnClick_Tap", [clicker] { clicker->OnClick_Tap(); });

    Label* golden = AddFinger(scene, &bar, "GoldenFingerOnClicker", {150, -14}, 60, kGold);
    auto* tap = golden->gameObject().AddComponent<Animator>();
    // The finger draws its own dip; the clip only marks the tap.
    tap->AddClip("Tap", GoldenFinger::kTapEverySeconds);
    golden->gameObject().SetActive(false);
    finger->GoldenFingerOnClicker = &golden->gameObject();
    // Just under the bar's middle, pointing up at it.
    Label* idle = AddFinger(scene, &bar, "FingerGO", {0, -22}, 50, kWhite);
    // From its resting height of -22 the hint rises to -12 in half a second and comes back,
    // without end. The tween is set up once here, not each time the hint is shown.
    scene.tweens().MoveAnchoredY(&idle->gameObject(), -12, 0.5f).SetLoops(-1, true).SetEase(Ease::InOutSine);
    idle->gameObject().SetActive(false);
    hint->FingerGO = &idle->gameObject();
}

}  // namespace

void BuildGoldenFinger(Scene& scene, GameObject& canvas, const ScreenBonusesSettings& settings,
                       ScreenBonusesObjects& out) {
    GameObject* root = scene.CreateObject("GoldenFinger");
    auto* finger = root->AddComponent<GoldenFinger>();
    finger->ActivateFromSurvey = settings.activateFromSurvey;
    auto* hint = scene.CreateObject("FingerHelper")->AddComponent<FingerHelper>();
    // Runs before the panels are built, and needs both components, as it hands each of them its
    // finger on the bar.
    DressDropBar(scene, finger, hint);
    BuildClock(scene, canvas, finger);

    GameObject* startPanel = BuildPanel(
        scene, canvas, "GoldenFingerStartPanel", "It taps the drop bar for you. Try it for free!",
        "TRY FOR FREE", "GoldenFinger.OnClick_TryForFree", [finger] { finger->OnClick_TryForFree(); }, finger,
        true);
    GameObject* endPanel = BuildPanel(
        scene, canvas, "GoldenFingerEndPanel", "The free golden finger is over.", "OK",
        "GoldenFinger.OnClick_CloseEndPanel", [finger] { finger->OnClick_CloseEndPanel(); }, finger, false);
    // Registering the panels lets the back key act on them. Without a UI manager their own buttons
    // still work.
    if (UIManager* ui = UIManager::Instance) {
        ui->allPanels.push_back(startPanel);
        ui->allPanels.push_back(endPanel);
        // Back never throws the free trial away: it starts it, as the panel's one button does.
        ui->SetBackAction(startPanel, [finger] { finger->OnClick_TryForFree(); });
        ui->SetBackAction(endPanel, [finger] { finger->OnClick_CloseEndPanel(); });
    }
    GameObject* spawnerGO = scene.CreateObject("StickyFingerBoxSpawner");
    auto* spawner = spawnerGO->AddComponent<StickyFinger::BoxSpawner>();
    spawner->fromTier = settings.stickyFingerFromTier;
    spawner->afterSeconds = settings.stickyFingerAfterSeconds;
    // Fetched once and captured by value below, so all boxes share one sprite.
    SpriteId boxSprite = bonusart::GoldenBox(scene);
    // The spawner calls this later, with the cell that is to hold the box. The scene is captured
    // by reference and must outlive the spawner, which lives in it; the settings are not captured,
    // so they may be gone by then.
    spawner->BoxTemplate = [&scene, boxSprite](GameObject* cell) {
        GameObject* box = Make(scene, GoldenFinger::kBoxName, cell, {0.5f, 0.5f}, {}, {104, 104});
        shopui::AddImage(box, Color{}, true, boxSprite);
        AddFinger(scene, box, "Finger", {0, -6}, 72, Color::Hex(0x3a2500));
        auto* button = box->AddComponent<StickyFinger::BoxButton>();
        box->AddComponent<Button>()->Bind("StickyFinger.BoxButton.OnClick_Box",
                                          [button] { button->OnClick_Box(); });
        return box;
    };
    // Plain pointers into the scene, of use only while it stands.
    out.goldenFinger = finger;
    out.stickyFingerSpawner = spawner;
    out.fingerHelper = hint;
}

}  // namespace mf
