/*
 * Builds the level progress bar, the level-up panel and the coin reward effect, and connects them
 * to one LevelsManager. The manager is created first, because the builders store their widgets in
 * its fields and bind button taps to its methods. BuildLevelsScene then registers the panel with
 * the UI manager, if there is one, and leaves the video wiring to a callback that runs once ads
 * are ready. That callback holds the manager through a Ref and checks it before use, since the
 * manager may be gone by then.
 */
#include "game/scene/LevelsScene.h"

#include "engine/Scene.h"
#include "engine/UI.h"
#include "game/ads/AdsManager.h"
#include "game/ads/VideoButtonsState.h"
#include "game/ads/VideoNotAvailableBadge.h"
#include "game/board/UIManager.h"
#include "game/progression/LevelSystem.h"
#include "game/progression/LevelsManager.h"
#include "game/scene/ShopWidgets.h"
#include "game/shell/ArrowCollect.h"
#include "game/shell/RewardEffect.h"

namespace mf {
namespace {

using namespace shopui;

const Color kWhite = Color::Hex(0xffffff);
const Color kGold = Color::Hex(0xf6c343);
const Color kBarBack = Color::Hex(0x1d2533, 0.9f);
const Color kBarFill = Color::Hex(0x3fb8f0);

// Position and size are in canvas units, measured from the anchor: {0.5, 1} is the middle of the
// top edge, so -170 lies below it.
void BuildMainScreenBar(Scene& scene, GameObject* canvas, Levels::LevelsManager* levels) {
    GameObject* group = Make(scene, "levelsOnMainScreen", canvas, {0.5f, 1}, {30, -170}, {460, 70});
    AddImage(group, kBarBack, true);
    group->AddComponent<Button>()->Bind("Levels.LevelsManager.OnClick_TapToLevelUp",
                                        [levels] { levels->OnClick_TapToLevelUp(); });
    // The fill is 448 by 58 inside a 460 by 70 group, which leaves a rim of 6 units of the
    // background on each side.
    GameObject* fill = Make(scene, "progressbar", group, {0.5f, 0.5f}, {0, 0}, {448, 58});
    levels->progressbar = AddImage(fill, kBarFill, false);
    levels->progressbar->fillMethod = Image::FillMethod::Horizontal;
    // The bar starts empty and its label blank; both are handed to the manager, which holds the
    // pointers for later updates.
    levels->progressbar->fillAmount = 0;
    GameObject* text = Make(scene, "levelText", group, {0.5f, 0.5f}, {0, 0}, {440, 58});
    levels->levelText = AddLabel(text, "", 32, kWhite);
    levels->levelText->bold = true;

    GameObject* badge = Make(scene, "badge", group, {0, 0.5f}, {-30, 0}, {84, 84});
    AddImage(badge, Color{}, false, CoinSprite(scene));
    // This badge shares the plain badge's position but is larger, 96 against 84, so only one of
    // the two should show at a time. It is switched off below and the plain one starts out
    // visible.
    GameObject* badgeAnim = Make(scene, "badgeAnimObj", group, {0, 0.5f}, {-30, 0}, {96, 96});
    AddImage(badgeAnim, Color::Hex(0xff7a2f), false, CoinSprite(scene));
    AddChildLabel(scene, badgeAnim, "UP", 28, kWhite)->bold = true;
    // The animated badge pulses for as long as it is shown.
    auto* pulse = badgeAnim->AddComponent<Animator>();
    // The scale reaches 1.15 in 0.3 seconds, half of the 0.6 second clip, which takes the 96-unit
    // badge to about 110.
    pulse->AddClip("Start", 0.6f, [](GameObject& g) {
        g.scene().tweens().Scale(&g, {1.15f, 1.15f}, 0.3f).SetLoops(-1, true);
    });
    badgeAnim->SetActive(false);
    levels->badge = badge;
    levels->badgeAnimObj = badgeAnim;

    // The hint looks like a button, so it is one: its tap opens the level-up panel as the bar's does.
    GameObject* finger = Make(scene, "fingerHelper", group, {0.5f, 0}, {0, -50}, {200, 50});
    AddImage(finger, Color::Hex(0xff7a2f, 0.9f), true);
    finger->AddComponent<Button>()->Bind("Levels.LevelsManager.OnClick_TapToLevelUp",
                                         [levels] { levels->OnClick_TapToLevelUp(); });
    AddChildLabel(scene, finger, Localized(scene, "TAP!"), 28, kWhite);
    finger->SetActive(false);
    levels->fingerHelper = finger;
    levels->levelsOnMainScreen = group;
    PlaceUnderPanels(group);
}

// The title and number hang from the top edge of the box and the buttons from the bottom edge, so
// a change of height moves them apart by itself and only the reward line needs a second position.
// With the arrow, measured from the middle of the box, the number is at 480 - 220 = 260, the
// reward at 110, the arrow at -75 and the video button at -480 + 230 = -250. Without it they are
// at 140, -30 and -130.
GameObject* BuildLevelUpPanel(Scene& scene, GameObject* canvas, Levels::LevelsManager* levels,
                              const EffectsContent& effects) {
    GameObject* panel = MakeStretched(scene, "levelUpPanel", canvas);
    AddImage(panel, Color::Hex(0x000000, 0.75f), true);
    // Taller with the arrow, which sits between the reward and the video button.
    float height = effects.levelUpArrow ? 960.0f : 720.0f;
    GameObject* box = Make(scene, "Box", panel, {0.5f, 0.5f}, {0, 0}, {620, height});
    AddImage(box, Color::Hex(0x2f3b52), true);
    GameObject* title = Make(scene, "Title", box, {0.5f, 1}, {0, -70}, {560, 80});
    AddLabel(title, Localized(scene, "LEVEL UP!"), 54, kGold)->bold = true;
    GameObject* number = Make(scene, "levelText2", box, {0.5f, 1}, {0, -220}, {300, 160});
    levels->levelText2 = AddLabel(number, "1", 130, kWhite);
    levels->levelText2->bold = true;
    AddStartPunch(number);

    GameObject* reward =
        Make(scene, "Reward", box, {0.5f, 0.5f}, {0, effects.levelUpArrow ? 110.0f : -30.0f}, {520, 90});
    GameObject* icon = Make(scene, "rewardIcon", reward, {0, 0.5f}, {60, 0}, {80, 80});
    AddImage(icon, Color{}, false, CoinSprite(scene));
    GameObject* amount = Make(scene, "coinsRewardText", reward, {0.5f, 0.5f}, {40, 0}, {400, 80});
    levels->coinsRewardText = AddLabel(amount, "", 48, kGold);
    levels->rewardIconSpr = CoinSprite(scene);

    GameObject* video = Make(scene, "videoBtn", box, {0.5f, 0}, {0, 230}, {340, 100});
    AddImage(video, Color::Hex(0x8e44ad), true);
    levels->videoBtn = video->AddComponent<Button>();
    levels->videoBtn->Bind("Levels.LevelsManager.OnClick_Watch", [levels] { levels->OnClick_Watch(); });
    // The fixed x3 is promised only when there is no multiplier arrow; with the arrow the label
    // names no factor.
    AddChildLabel(scene, video, Localized(scene, effects.levelUpArrow ? "VIDEO" : "x3 VIDEO"), 38, kWhite)
        ->bold = true;
    // The shine sweeps while a video is ready (the video buttons show and hide it).
    AddShineBand(scene, video, false, true);
    // The flag and the arrow pointer are set together, and without the arrow both keep the
    // manager's defaults.
    if (effects.levelUpArrow) {
        levels->arrowMultiplierEnabled = true;
        levels->arrowCollect = MakeMultiplierArrow(scene, box, {0.5f, 0.5f}, {0, -75}, 130, effects);
    }

    GameObject* collect = Make(scene, "collectBtnGO", box, {0.5f, 0}, {0, 95}, {300, 90});
    AddImage(collect, Color::Hex(0x27ae60), true);
    collect->AddComponent<Button>()->Bind("Levels.LevelsManager.OnClick_Collect",
                                          [levels] { levels->OnClick_Collect(); });
    GameObject* collectText = Make(scene, "buttonTextRect", collect, {0.5f, 0.5f}, {0, 0}, {300, 90});
    AddLabel(collectText, Localized(scene, "COLLECT"), 36, kWhite);
    levels->collectBtnGO = collect;
    levels->buttonTextRect = collectText;
    // Hiding the panel hides everything built under it, while the pointers stored in the manager
    // stay valid for filling in texts before it is shown.
    panel->SetActive(false);
    levels->levelUpPanel = panel;
    return panel;
}

}  // namespace

LevelsObjects BuildLevelsScene(Scene& scene, GameObject* canvas, const EffectsContent& effects) {
    // A null canvas is allowed: the widgets then hang directly under the scene root.
    if (!canvas) canvas = &scene.Root();
    LevelsObjects out;
    GameObject* managerGO = scene.CreateObject("LevelsManager");
    auto* levels = managerGO->AddComponent<Levels::LevelsManager>();
    out.levelsManager = levels;
    out.levelSystem = scene.CreateObject("LevelSystem")->AddComponent<LevelSystem>();

    BuildMainScreenBar(scene, canvas, levels);
    out.levelUpPanel = BuildLevelUpPanel(scene, canvas, levels, effects);
    // The coin flies from the reward line of the panel to the counter.
    out.coinsRewardEffect = BuildRewardEffect(scene, canvas, "coinsRewardEffect", {-150, -30}, {-250, 600});
    levels->coinsRewardEffect = out.coinsRewardEffect;
    // The flying coin carries the amount it pays.
    levels->coinsRewardEffectText =
        AddLabel(out.coinsRewardEffect->rewardCoinGO, "", 26, Color::Hex(0x5a3b00));

    // The UI manager has to be created earlier for the panel to be registered; without one, the
    // panel gets no back action here. Back runs the manager's own CloseLevelUpPanel.
    if (UIManager* ui = UIManager::Instance) {
        ui->allPanels.push_back(out.levelUpPanel);
        ui->SetBackAction(out.levelUpPanel, [levels] { levels->CloseLevelUpPanel(); });
    }
    Ref<Levels::LevelsManager> self = levels;
    // The callback may run after this function has returned, so it captures no locals by
    // reference. The scene is captured by reference and has to outlive it.
    WhenAdsReady(levels, [self, &scene] {
        Levels::LevelsManager* lm = self.Get();
        if (!lm) return;
        // The shine is looked up by its path under the button, so renaming ShineMask or shine
        // would break the lookup. A missing button passes null for the shine.
        if (Ads::VideoButtonsState* videoButtons = Ads::VideoButtonsState::Instance)
            videoButtons->Register(
                lm->videoBtn, lm->videoBtn ? lm->videoBtn->gameObject().Find("ShineMask/shine") : nullptr);
        // The badge is not among the objects built here, so the search starts at the scene root
        // and takes in the whole tree.
        lm->videoNotAvailableBadge =
            scene.Root().GetComponentInChildren<Features::VideoNotAvailableBadge>(true);
        // The level-up video pays its reward here, and an early close gives the panel its buttons back.
        if (AdsManager* ads = AdsManager::Instance) {
            // Both handlers are stored in the ads manager and can be called after the levels
            // manager is gone, so each tests its Ref first and then does nothing.
            ads->SetPayer(VideoType::LevelUp, [self] {
                if (self) self->OnVideoWatched();
            });
            ads->onLevelUpVideoCanceled = [self] {
                if (self) self->OnVideoCanceled();
            };
        }
    });
    return out;
}

}  // namespace mf
