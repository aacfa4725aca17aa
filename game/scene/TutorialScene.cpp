/*
 * Builds the tutorial's screen parts and hands them to the objects that run them: messages, finger
 * and the welcome's Next go to `TutorialManager`, the sample pieces and flashes to
 * `TutorialAnimationPanel`. The messages, the finger and the film's panel start hidden, and the
 * motions are only registered as named animator clips, so nothing here starts a step.
 * `BuildTutorialScene` then finds other controls by name for the manager and for `SimpleVersion`,
 * so those must exist before it runs. The links are raw pointers, kept by the managers and
 * captured by the button handlers.
 */
#include "game/scene/TutorialScene.h"

#include "engine/Animator.h"
#include "engine/Scene.h"
#include "engine/Sprites.h"
#include "engine/Tween.h"
#include "engine/UI.h"
#include "game/board/MapSettings.h"
#include "game/board/MinionsManager.h"
#include "game/board/UIManager.h"
#include "game/boosts/UnlockCellForVideo.h"
#include "game/config/SimpleVersion.h"
#include "game/events/ExtendBonusForVideo.h"
#include "game/progression/LevelsManager.h"
#include "game/scene/SceneWidgets.h"
#include "game/scene/ShopWidgets.h"
#include "game/scene/WeaponArt.h"
#include "game/shell/TutorialAnimationPanel.h"
#include "game/shell/TutorialManager.h"

namespace mf {
namespace {

using namespace widgets;

const Color kWhite{1, 1, 1, 1};
const Color kGold = Color::Hex(0xffd23c);
constexpr const char* kFinger = "\xe2\x98\x9d";
constexpr float kSpeechSeconds = 0.3f;
constexpr float kSlideSeconds = 0.5f;
constexpr float kPanelSeconds = 0.5f;

struct Art {
    SpriteId speech = 0;
    SpriteId button = 0;
    SpriteId box = 0;
    SpriteId flash = 0;
};

Art RegisterArt(SpriteRegistry& reg) {
    Art a;
    a.speech = reg.Add("TutorialSpeech", [] {
        return WeaponArt::RoundedSquare(Color::Hex(0xfdf6e3), Color::Hex(0x2c3e50), 5);
    });
    a.button = reg.Add("TutorialNext", [] {
        return WeaponArt::RoundedSquare(Color::Hex(0x27ae60), Color::Hex(0x1e8449), 6);
    });
    a.box = reg.Add("TutorialBox",
                    [] { return WeaponArt::RoundedSquare(Color::Hex(0x2c3e50), Color::Hex(0x1a252f), 6); });
    a.flash = reg.Add("Rays", [] { return WeaponArt::Burst(Color::Hex(0xffe680), 16); });
    return a;
}

// The pop the step messages make when they speak.
void AddSpeechClip(GameObject* o) {
    // Clip and tween share one length, so the clip ends as the pop does. The scale is set to 0.85
    // first, so a replay starts small again instead of from the 1 that the last one left.
    o->AddComponent<Animator>()->AddClip("ShowSpeech", kSpeechSeconds, [](GameObject& g) {
        g.rect.scale = {0.85f, 0.85f};
        g.scene().tweens().Scale(&g, {1, 1}, kSpeechSeconds).SetEase(Ease::OutBack);
    });
}

Button* MakeNext(Scene& scene, GameObject* parent, Vec2 position, const Art& art, const char* action,
                 std::function<void()> onClick) {
    GameObject* o = Make(scene, "NextButton", parent, {0.5f, 0.5f}, position, {220, 76});
    AddImage(o, art.button, kWhite, true);
    auto* button = o->AddComponent<Button>();
    button->Bind(action, std::move(onClick));
    AddLabel(MakeStretched(scene, "Text", o), Localized(scene, "NEXT"), 36, kWhite)->bold = true;
    return button;
}

// One step message: a speech box over the top of the screen with its text.
GameObject* MakeMessage(Scene& scene, GameObject* root, const char* name, const char* title, const char* text,
                        const Art& art, float height) {
    // The anchor is the middle of the root's top edge, and the offset keeps a gap of 20 above the
    // box whatever its height: at 260 the centre lies 150 down and the box covers 20 to 280.
    GameObject* box = Make(scene, name, root, {0.5f, 1}, {0, -20 - height / 2}, {680, height});
    AddImage(box, art.speech, kWhite, true);
    AddSpeechClip(box);
    const Color ink = Color::Hex(0x2c3e50);
    // A null `title` picks the layout with one text filling the box. With a title the two lines
    // stand at fixed offsets that reach 140 below the box's top, so such a box has to be taller
    // than that.
    if (title) {
        AddLabel(Make(scene, "Title", box, {0.5f, 1}, {0, -45}, {640, 60}), Localized(scene, title), 40, ink)
            ->bold = true;
        AddLabel(Make(scene, "Text", box, {0.5f, 1}, {0, -110}, {640, 60}), Localized(scene, text), 30, ink);
    } else {
        AddLabel(Make(scene, "Text", box, {0.5f, 0.5f}, {}, {640, height - 20}), Localized(scene, text), 32,
                 ink)
            ->bold = true;
    }
    box->SetActive(false);
    return box;
}

// Gives `o` a new animator with one slide. The target is worked out when the clip plays, from
// where the piece is then, so slides played in turn add up and a replay starts from wherever the
// piece was left.
void AddMoveClip(GameObject* o, const char* trigger, Vec2 by) {
    o->AddComponent<Animator>()->AddClip(trigger, kSlideSeconds, [by](GameObject& g) {
        g.scene()
            .tweens()
            .MoveAnchored(&g, g.rect.anchoredPosition + by, kSlideSeconds)
            .SetEase(Ease::InOutQuad);
    });
}

// Needed for a piece with a second clip: `AddMoveClip` has already given it an animator, and both
// clips belong on that one.
Animator* AnimatorOf(GameObject* o) {
    Animator* a = o->GetComponent<Animator>();
    return a ? a : o->AddComponent<Animator>();
}

void BuildAnimationPanel(Scene& scene, GameObject& canvas, TutorialAnimationPanel* film, const Art& art) {
    GameObject* panel = scene.CreateObject("AnimationPanel", &canvas);
    panel->rect.Stretch();
    AddImage(panel, 0, Color::Hex(0x000000, 0.7f), true);
    auto* anim = panel->AddComponent<Animator>();
    anim->AddClip("Open", kPanelSeconds, [](GameObject& g) {
        g.rect.scale = {0.8f, 0.8f};
        g.scene().tweens().Scale(&g, {1, 1}, kPanelSeconds).SetEase(Ease::OutBack);
    });
    // This clip only shrinks the panel; it neither hides it nor restores its scale. `Open` sets
    // its own starting scale, so the panel can be shown again after a close.
    anim->AddClip("Close", kPanelSeconds, [](GameObject& g) {
        g.scene().tweens().Scale(&g, {0.8f, 0.8f}, kPanelSeconds).SetEase(Ease::InBack);
    });
    GameObject* box = Make(scene, "Box", panel, {0.5f, 0.5f}, {0, 0}, {640, 760});
    AddImage(box, art.box, kWhite, true);
    AddLabel(Make(scene, "Title", box, {0.5f, 1}, {0, -60}, {600, 70}), Localized(scene, "HOW TO MERGE"), 44,
             kGold)
        ->bold = true;

    // Pieces 1 and 2 (tier 1) meet in the middle of the top row and flash into piece 3 (tier 2),
    // which slides down to the left, meets piece 4 and flashes into piece 5 (tier 3).
    const std::vector<SpriteId>* weapons =
        MinionsManager::Instance ? &MinionsManager::Instance->Sprites : nullptr;
    // Sprite 0 is used when there is no minions manager or its list is too short, so the film can
    // still be built. The pictures are picked now, so the list has to be filled before this runs.
    auto weapon = [&](std::size_t tier) -> SpriteId {
        return weapons && tier < weapons->size() ? (*weapons)[tier] : 0;
    };
    struct Piece {
        const char* name;
        std::size_t tier;
        Vec2 at;
    };
    // The places are offsets from the box's middle and fit the slides below. Pieces 1 and 2 go
    // from x -150 and 150 to -20 and 20, either side of the first flash. Piece 3 goes from (0,
    // 160) to (-150, -40), then to (-20, -40), while piece 4 comes to (20, -40), either side of
    // the second flash.
    const Piece pieces[5] = {{"Minion1", 0, {-150, 160}},
                             {"Minion2", 0, {150, 160}},
                             {"Minion3", 1, {0, 160}},
                             {"Minion4", 1, {150, -40}},
                             {"Minion5", 2, {0, -40}}};
    for (std::size_t i = 0; i < 5; ++i) {
        GameObject* m = Make(scene, pieces[i].name, box, {0.5f, 0.5f}, pieces[i].at, {150, 150});
        AddImage(m, weapon(pieces[i].tier), kWhite, false);
        m->SetActive(false);
        film->Minions[i] = m;
    }
    AddMoveClip(film->Minions[0], "MoveRight", {130, 0});
    AddMoveClip(film->Minions[1], "MoveLeft", {-130, 0});
    AddMoveClip(film->Minions[2], "MoveLeftBottom", {-150, -200});
    // The second leg of piece 3, meant to follow `MoveLeftBottom`: it adds 130 to x and keeps the
    // height the first leg reached. It sets no ease, so the tween's default applies.
    AnimatorOf(film->Minions[2])->AddClip("MoveRight", kSlideSeconds, [](GameObject& g) {
        g.scene().tweens().MoveAnchored(&g, g.rect.anchoredPosition + Vec2{130, 0}, kSlideSeconds);
    });
    AddMoveClip(film->Minions[3], "MoveLeft", {-130, 0});
    const Vec2 flashes[2] = {{0, 160}, {0, -40}};
    GameObject* fusion[2] = {nullptr, nullptr};
    // Both flashes are moved to child index 1, just after the title. The second one therefore
    // pushes the first to index 2, and both stay ahead of the five pieces.
    for (int i = 0; i < 2; ++i) {
        fusion[i] = Make(scene, i == 0 ? "Fusion1" : "Fusion2", box, {0.5f, 0.5f}, flashes[i], {260, 260});
        AddImage(fusion[i], art.flash, kWhite, false);
        fusion[i]->SetActive(false);
        // The flash sits behind the piece it makes.
        fusion[i]->SetSiblingIndex(1);
    }
    film->Fusion1 = fusion[0];
    film->Fusion2 = fusion[1];
    GameObject* text = Make(scene, "TextGO", box, {0.5f, 0}, {0, 210}, {600, 100});
    AddLabel(text, Localized(scene, "Two of a kind make a stronger weapon!"), 32, kWhite)->bold = true;
    text->SetActive(false);
    film->TextGO = text;
    film->NextButton = MakeNext(scene, box, {0, -300}, art, "TutorialAnimationPanel.OnClick_Next",
                                [film] { film->OnClick_Next(); });
    // The button is hidden on its own, apart from the panel, so showing the panel does not bring
    // Next up with it.
    film->NextButton->gameObject().SetActive(false);
    film->AnimationPanel = panel;
    panel->SetActive(false);
    // The back key does what Next does, once Next shows; before that the film keeps the key.
    if (UIManager* ui = UIManager::Instance) {
        ui->allPanels.push_back(panel);
        ui->SetBackAction(
            panel, [film] { film->OnClick_Next(); }, [film] { return film->NextShown(); });
    }
}

}  // namespace

void BuildTutorialScene(Scene& scene, GameObject& canvas) {
    TutorialManager* tutorial = TutorialManager::Instance;
    // Without a tutorial manager nothing is built, and the simple version's links further down are
    // not made either.
    if (!tutorial) return;
    SpriteRegistry& registry = widgets::SpritesOf(scene);
    Art art = RegisterArt(registry);

    GameObject* root = MakeStretched(scene, "Tutorial", &canvas);
    // The messages take no taps outside their boxes: the board under them stays playable.
    tutorial->stepsGO[0] = MakeMessage(scene, root, "WelcomeMessage", "Welcome, Commander!",
                                       "Merge weapons to build your arsenal.", art, 260);
    tutorial->NextButton = MakeNext(scene, tutorial->stepsGO[0], {200, -80}, art,
                                    "TutorialManager.OnClick_Next", [tutorial] { tutorial->OnClick_Next(); });
    tutorial->stepsGO[2] =
        MakeMessage(scene, root, "AgainMessage", nullptr, "Tap the crate again!", art, 130);
    tutorial->stepsGO[3] =
        MakeMessage(scene, root, "MergeMessage", nullptr, "Drag a weapon onto its twin!", art, 130);
    tutorial->stepsGO[4] =
        MakeMessage(scene, root, "TapMessage", nullptr, "Tap the bar to drop crates faster!", art, 130);
    tutorial->stepsGO[5] = MakeMessage(scene, root, "ShopMessage", nullptr, "Open the shop!", art, 130);
    tutorial->stepsGO[6] =
        MakeMessage(scene, root, "CoinsMessage", nullptr, "Spend your coins on a new weapon!", art, 130);

    GameObject* finger = Make(scene, "MergeFinger", &canvas, {0.5f, 0.5f}, {}, {110, 110});
    AddLabel(finger, kFinger, 110, kGold);
    // Its pivot lies just above the fingertip of the glyph, so the tip touches the piece's body.
    finger->rect.pivot = {0.42f, 1.1f};
    finger->SetActive(false);
    // Under the full-screen panels: the "New weapon!" panel covers it.
    PlaceUnderPanels(finger);
    tutorial->MergeFinger = finger;

    // The film component sits on the manager's object, not on its panel, so hiding the panel does
    // not deactivate it.
    auto* film = tutorial->gameObject().AddComponent<TutorialAnimationPanel>();
    BuildAnimationPanel(scene, canvas, film, art);
    tutorial->animationPanel = film;
    tutorial->TopUI = scene.FindByName("TopBar");
    // The coin storm's bar counts only for a finished game.
    if (GameObject* storm = scene.FindByName("StormBar")) tutorial->HiddenUntilHandOver.push_back(storm);
    tutorial->unlockCellForVideo = Features::UnlockCellForVideo::Instance;
    tutorial->mapSettings = MapSettings::Instance;

    // These pointers are taken once. A missing manager leaves null in the fields it would fill,
    // and controls made later are not picked up.
    if (SimpleVersion* simple = SimpleVersion::Instance) {
        simple->level =
            Levels::LevelsManager::Instance ? Levels::LevelsManager::Instance->levelsOnMainScreen : nullptr;
        simple->topCoins = UIManager::Instance ? UIManager::Instance->TotalCoinsGO : nullptr;
        simple->coinsBoostX2 = scene.FindByName("DoubleCoinsProductionButton");
        simple->collection = UIManager::Instance ? UIManager::Instance->MinionsCollectionButton : nullptr;
        simple->upgrade = scene.FindByName("weaponsUpgrade");
        simple->upgradeDetails = scene.FindByName("weaponsUpgradeDetailsRT");
        simple->speed = scene.FindByName("fasterWeapons");
        simple->speedDetails = scene.FindByName("fasterWeaponsDetailsRT");
        simple->profit = scene.FindByName("profit");
        simple->profitDetails = scene.FindByName("profitDetailsRT");
        simple->settings = scene.FindByName("SettingsButton");
        simple->top = tutorial->TopUI;
        simple->unlockCellForVideo = Features::UnlockCellForVideo::Instance;
        // The offer is found by its type, not by a name. The walk does not stop at a match, so
        // with several offers the last one visited is kept.
        scene.ForEachComponent([simple](Component& c) {
            if (auto* offer = dynamic_cast<ExtendBonusForVideo*>(&c)) simple->extendBonusForVideo = offer;
        });
    }
}

}  // namespace mf
