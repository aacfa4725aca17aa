/*
 * Builds the two panels a returning player sees and hands their parts to one WelcomeBack
 * component, which runs them. The first shows the time away and the coins earned, with a collect
 * button and a video button; the second shows the larger reward and has a collect button alone.
 * Art is registered first, then come the panels, then the coin flights that draw over them, and
 * last the links to the back key, the levels and the ads. Buttons and the video payer call back
 * into WelcomeBack through a checked Ref. The managers it links to must exist beforehand, or their
 * links are skipped.
 */
#include "game/scene/WelcomeBackScene.h"

#include "game/scene/SceneWidgets.h"

#include <string>

#include "engine/Animator.h"
#include "engine/Localization.h"
#include "engine/Scene.h"
#include "engine/Sprites.h"
#include "engine/UI.h"
#include "game/ads/AdsManager.h"
#include "game/ads/VideoButtonsState.h"
#include "game/ads/VideoNotAvailableBadge.h"
#include "game/board/UIManager.h"
#include "game/progression/LevelsManager.h"
#include "game/progression/WelcomeBack.h"
#include "game/scene/AdsScene.h"
#include "game/scene/WeaponArt.h"
#include "game/shell/ArrowCollect.h"
#include "game/shell/RewardEffect.h"

namespace mf {
namespace {

using namespace widgets;

// As a tint, white leaves a sprite's own colours unchanged.
const Color kWhite{1, 1, 1, 1};
// Used for both the clip's length and its tween, so the clip ends when the growth does.
constexpr float kOpenSeconds = 0.3f;
// The doubled panel's coin icon, from the centre of the screen (the panel's box is centred).
constexpr Vec2 kDoubledCoinIcon{-170, 40};

// The sprite ids shared by the builders below, registered once and passed along. The grey and
// coloured variants are pairs that a button can be switched between while the game runs.
struct Art {
    SpriteId box = 0;
    SpriteId collectGrey = 0;
    SpriteId collectGreen = 0;
    SpriteId watchColourful = 0;
    SpriteId watchGrey = 0;
    SpriteId coin = 0;
    SpriteId shine = 0;
};

// Must run before any panel is built, because the images take their ids from the result.
Art RegisterArt(SpriteRegistry& reg) {
    Art a;
    // The registry receives a function that draws the picture, not the picture. The colours are
    // captured by value, so the function does not depend on this helper's locals, which are gone
    // once it returns.
    auto square = [&reg](const char* name, std::uint32_t fill, std::uint32_t border) {
        Color f = Color::Hex(fill), b = Color::Hex(border);
        return reg.Add(name, [f, b] { return WeaponArt::RoundedSquare(f, b, 6); });
    };
    a.box = square("WelcomeBackBox", 0x2c3e50, 0x1a252f);
    a.collectGrey = square("WelcomeBackCollectGrey", 0x7f8c8d, 0x5d6d6e);
    a.collectGreen = square("WelcomeBackCollectGreen", 0x27ae60, 0x1e8449);
    a.watchColourful = square("WelcomeBackWatch", 0xe67e22, 0xb9651b);
    a.watchGrey = square("WelcomeBackWatchGrey", 0x95a5a6, 0x717d7e);
    // The main scene registers the coin; the same name gives the same picture.
    a.coin = reg.Add("Coin", [] { return WeaponArt::Disc(Color::Hex(0xffd23c), Color::Hex(0xc8961e)); });
    a.shine = reg.Add("Rays", [] { return WeaponArt::Burst(Color::Hex(0xffe680), 16); });
    return a;
}

// The "Open" clip of panels and the close button: a short pop from a smaller size.
void AddOpenClip(GameObject* o) {
    // Each play sets the scale back to 0.8 before growing to 1, so a panel can be opened again and
    // again with the same effect: a box 640 wide starts at 512. OutBack runs slightly past full
    // size and settles back, which gives the pop.
    o->AddComponent<Animator>()->AddClip("Open", kOpenSeconds, [](GameObject& target) {
        target.rect.scale = {0.8f, 0.8f};
        target.scene().tweens().Scale(&target, {1, 1}, kOpenSeconds).SetEase(Ease::OutBack);
    });
}

// A full-screen panel: a backdrop that takes every tap and a box in the middle.
GameObject* MakePanel(Scene& scene, const char* name, GameObject* parent, Vec2 boxSize, const Art& art,
                      GameObject*& box) {
    // Returns the outer object, which is what gets shown and hidden, and passes the box back
    // through the reference parameter. Content belongs in the box, so that its positions are
    // measured from the box and not from the screen.
    GameObject* panel = scene.CreateObject(name, parent);
    panel->rect.Stretch();
    // No sprite is given, so this is a plain black fill at 75% opacity. Taking taps keeps them
    // from reaching the screen behind the panel.
    AddImage(panel, 0, Color::Hex(0x000000, 0.75f), true);
    AddOpenClip(panel);
    box = Make(scene, "Box", panel, {0.5f, 0.5f}, {0, 0}, boxSize);
    AddImage(box, art.box, kWhite, true);
    return panel;
}

// Places the button from its parent's centre and adds no label; callers that want one attach it as
// a child. The action string names the handler that is bound with it.
Button* MakeButton(Scene& scene, const char* name, GameObject* parent, Vec2 pos, Vec2 size, SpriteId sprite,
                   const char* action, std::function<void()> onClick) {
    GameObject* o = Make(scene, name, parent, {0.5f, 0.5f}, pos, size);
    AddImage(o, sprite, kWhite, true);
    auto* button = o->AddComponent<Button>();
    button->Bind(action, std::move(onClick));
    return button;
}

// A coin flight from `start` to `end` (positions in the canvas) into the coin counter of the top bar.
RewardEffect* MakeRewardEffect(Scene& scene, const char* name, GameObject* parent, Vec2 start, Vec2 end,
                               const Art& art) {
    GameObject* root = scene.CreateObject(name, parent);
    // Stretched over the parent so that the centre-based start and end points below are measured
    // from the centre of the screen, as the panels' boxes are.
    root->rect.Stretch();
    auto* effect = root->AddComponent<RewardEffect>();
    GameObject* coin = Make(scene, "rewardCoinGO", root, {0.5f, 0.5f}, start, {90, 90});
    AddImage(coin, art.coin, kWhite, false);
    // Hidden from the start, so no coin shows on the screen before a flight begins.
    coin->SetActive(false);
    effect->rewardCoinGO = coin;
    // The two markers carry no image; they exist for their positions.
    effect->startPos = Make(scene, "startPos", root, {0.5f, 0.5f}, start, {1, 1});
    effect->endPos = Make(scene, "endPos", root, {0.5f, 0.5f}, end, {1, 1});
    // Read once, here. If the UI manager is built later, the effect is left without a coin counter
    // to refer to.
    effect->totalCoinsParent = UIManager::Instance ? UIManager::Instance->TotalCoinsGO : nullptr;
    return effect;
}

// Builds the first panel and stores in wb each part it will fill in or switch later. Texts near
// the top are anchored to the box's upper edge: in a box 960 high, an offset of -70 lies 410 above
// the centre. The coins and buttons are placed from the centre instead.
void BuildPanel(Scene& scene, GameObject* root, WelcomeBack* wb, const Art& art,
                const EffectsContent& effects) {
    GameObject* box = nullptr;
    GameObject* panel = MakePanel(scene, "Panel", root, {640, 960}, art, box);
    AddLabel(Make(scene, "Title", box, {0.5f, 1}, {0, -70}, {600, 80}), Localized(scene, "WELCOME BACK!"), 52)
        ->bold = true;
    AddLabel(Make(scene, "AwayText", box, {0.5f, 1}, {0, -150}, {600, 50}),
             Localized(scene, "You were away for"), 32);
    // Starts empty, because the time away is not known while the scene is being built.
    wb->TimePeriodText =
        AddLabel(Make(scene, "TimePeriodText", box, {0.5f, 1}, {0, -200}, {600, 60}), "", 40);
    // Shown when the time away is longer than the pay-out counts.
    GameObject* limit = Make(scene, "PaidTimeLimitText", box, {0.5f, 1}, {0, -248}, {600, 36});
    // The sentence is translated first and the number put in place of {0} afterwards, so a
    // translation can move the number. The limit is kept in seconds and shown in whole minutes.
    AddLabel(limit,
             Localization::WithValue(Localized(scene, "Coins are paid for at most {0} minutes away"),
                                     std::to_string(WelcomeBack::kMaxPaidSeconds / 60)),
             24, Color::Hex(0xf5c542));
    limit->SetActive(false);
    wb->PaidTimeLimitGO = limit;
    // Shown when part of the time away had double production.
    GameObject* boost = Make(scene, "AdBoost", box, {0.5f, 1}, {0, -315}, {600, 90});
    AddLabel(Make(scene, "AdBoostText", boost, {0.5f, 1}, {0, -20}, {600, 40}),
             Localized(scene, "With x2 production"), 28);
    wb->AdBoostTimeText = AddLabel(Make(scene, "AdBoostTimeText", boost, {0.5f, 1}, {0, -64}, {600, 48}), "",
                                   34, Color::Hex(0x36e05a));
    boost->SetActive(false);
    wb->AdBoostGO = boost;
    AddImage(Make(scene, "CoinIcon", box, {0.5f, 0.5f}, {-150, 60}, {80, 80}), art.coin, kWhite, false);
    wb->CoinsAmountText =
        AddLabel(Make(scene, "CoinsAmountText", box, {0.5f, 0.5f}, {40, 60}, {300, 80}), "0", 56);
    wb->CoinsAmountText->bold = true;

    // The arrow swings over its multiplier zones above the watch button.
    wb->arrowCollect = MakeMultiplierArrow(scene, box, {0.5f, 0.5f}, {0, -80}, 120, effects);
    wb->arrowCollect->gameObject().SetActive(false);
    wb->arrowMultiplierEnabled = effects.welcomeBackArrow;

    // The handlers below hold this handle and test it on each tap, so a tap after the component is
    // gone does nothing.
    Ref<WelcomeBack> self = wb;
    Button* watch = MakeButton(scene, "watchVideoBtn", box, {0, -230}, {480, 120}, art.watchColourful,
                               "WelcomeBack.OnClick_Double", [self] {
                                   if (WelcomeBack* w = self.Get()) w->OnClick_Double();
                               });
    // Sits at the button's left edge behind the multiplier, which has the same position and is
    // added later. Its name matters: the video button registration looks it up as "Shine".
    GameObject* shine = Make(scene, "Shine", &watch->gameObject(), {0, 0.5f}, {40, 0}, {90, 90});
    AddImage(shine, art.shine, kWhite, false);
    wb->multiplierTxt =
        AddLabel(Make(scene, "multiplierTxt", &watch->gameObject(), {0, 0.5f}, {40, 0}, {80, 60}), "x3", 38);
    wb->multiplierTxt->bold = true;
    // With the arrow, the button's "x3" follows the needle's zone.
    if (effects.welcomeBackArrow) wb->arrowCollect->echo = wb->multiplierTxt;
    wb->TripleCoinsAmountText =
        AddLabel(Make(scene, "TripleCoinsAmountText", &watch->gameObject(), {0.5f, 0.5f}, {40, 0}, {340, 70}),
                 "0", 42);
    wb->watchVideoBtn = watch;

    // Starts with the grey look; the green one is handed over below as collectGreenSprite for the
    // component to switch to.
    Button* collect = MakeButton(scene, "collectBtn", box, {0, -370}, {320, 100}, art.collectGrey,
                                 "WelcomeBack.OnClick_PlayCoinEffect", [self] {
                                     if (WelcomeBack* w = self.Get()) w->OnClick_PlayCoinEffect();
                                 });
    AddLabel(Make(scene, "Text", &collect->gameObject(), {0.5f, 0.5f}, {0, 18}, {300, 44}),
             Localized(scene, "Collect"), 32);
    wb->RewardEffectEarnedAmountText =
        AddLabel(Make(scene, "RewardEffectEarnedAmountText", &collect->gameObject(), {0.5f, 0.5f}, {0, -22},
                      {300, 40}),
                 "0", 28);
    wb->collectBtn = collect;
    wb->collectGreenSprite = art.collectGreen;

    Button* close = MakeButton(scene, "CloseButton", box, {0, 0}, {80, 80}, art.collectGrey,
                               "WelcomeBack.OnClick_Close", [self] {
                                   if (WelcomeBack* w = self.Get()) w->OnClick_Close();
                               });
    // The button was built at the box's centre, so it is moved to the upper right corner here. The
    // offset has to be set after the anchor, since -30, -30 is measured from that corner.
    close->gameObject().rect.SetAnchor({1, 1});
    close->gameObject().rect.anchoredPosition = {-30, -30};
    AddLabel(Make(scene, "Text", &close->gameObject(), {0.5f, 0.5f}, {}, {80, 80}), "X", 44)->bold = true;
    // It has an opening clip of its own because it starts hidden and can appear later than the
    // panel around it.
    AddOpenClip(&close->gameObject());
    close->gameObject().SetActive(false);
    wb->CloseButton = &close->gameObject();

    // The panel waits switched off until the component shows it.
    panel->SetActive(false);
    wb->Panel = panel;
}

// Builds the second panel, with one button that collects the multiplied reward. It has no close
// button, so the player leaves it by collecting.
void BuildDoubledPanel(Scene& scene, GameObject* root, WelcomeBack* wb, const Art& art) {
    GameObject* box = nullptr;
    GameObject* panel = MakePanel(scene, "DoubledPanel", root, {600, 560}, art, box);
    AddLabel(Make(scene, "Title", box, {0.5f, 1}, {0, -70}, {560, 80}), Localized(scene, "YOUR REWARD"), 48)
        ->bold = true;
    // Uses the same constant as the start of the second coin flight, so moving the icon moves the
    // take-off point with it.
    AddImage(Make(scene, "CoinIcon", box, {0.5f, 0.5f}, kDoubledCoinIcon, {90, 90}), art.coin, kWhite, false);
    wb->RewardEffectTripleAmountText = AddLabel(
        Make(scene, "RewardEffectTripleAmountText", box, {0.5f, 0.5f}, {30, 40}, {340, 90}), "0", 58);
    wb->RewardEffectTripleAmountText->bold = true;
    Ref<WelcomeBack> self = wb;
    Button* collect = MakeButton(scene, "collectTripleBtn", box, {0, -170}, {320, 100}, art.collectGreen,
                                 "WelcomeBack.OnClick_PlayTripleCoinEffect", [self] {
                                     if (WelcomeBack* w = self.Get()) w->OnClick_PlayTripleCoinEffect();
                                 });
    AddLabel(Make(scene, "Text", &collect->gameObject(), {0.5f, 0.5f}, {}, {300, 60}),
             Localized(scene, "Collect"), 34);
    panel->SetActive(false);
    wb->DoubledPanel = panel;
}

}  // namespace

// Creates the component first, since the panel builders write into its fields, and makes the links
// last, since they read those fields: the back actions need the panels and the video registration
// needs the watch button.
WelcomeBackObjects BuildWelcomeBackScene(Scene& scene, GameObject& canvas, const EffectsContent& effects) {
    SpriteRegistry& registry = widgets::SpritesOf(scene);
    Art art = RegisterArt(registry);

    WelcomeBackObjects out;
    GameObject* managers = scene.FindByName("Managers");
    out.welcomeBack = scene.CreateObject("WelcomeBack", managers)->AddComponent<WelcomeBack>();
    WelcomeBack* wb = out.welcomeBack;

    // Gathers both panels and both flights under one full-screen parent, where the order of
    // creation decides what is drawn on top.
    GameObject* root = scene.CreateObject("WelcomeBackPanels", &canvas);
    root->rect.Stretch();
    BuildPanel(scene, root, wb, art, effects);
    BuildDoubledPanel(scene, root, wb, art);
    // The flights draw over both panels and outlive them: a panel closes as its coin takes off.
    out.rewardEffect = MakeRewardEffect(scene, "rewardEffect", root, {0, -330}, {-170, 580}, art);
    // The doubled panel's coin takes off from the panel's coin icon.
    out.tripleRewardEffect =
        MakeRewardEffect(scene, "tripleRewardEffect", root, kDoubledCoinIcon, {-170, 580}, art);
    // WelcomeBack starts the flights itself, so it needs them as well as the caller.
    wb->rewardEffect = out.rewardEffect;
    wb->tripleRewardEffect = out.tripleRewardEffect;

    if (UIManager* ui = UIManager::Instance) {
        // Both panels join the shared list as well as getting a back action; the two are separate
        // registrations.
        ui->allPanels.push_back(wb->Panel);
        ui->allPanels.push_back(wb->DoubledPanel);
        // Back never throws a pay-out away: it collects what the panel's collect button would, once
        // that button is there to tap.
        ui->SetBackAction(
            wb->Panel, [wb] { wb->OnClick_PlayCoinEffect(); },
            [wb] { return wb->collectBtn && wb->collectBtn->IsClickable(); });
        // No readiness test is passed here, unlike for the first panel, so Back on this panel has
        // no such condition to meet.
        ui->SetBackAction(wb->DoubledPanel, [wb] { wb->OnClick_PlayTripleCoinEffect(); });
    }
    // The pointer is copied once, so the level-up panel must have been built before this runs.
    if (Levels::LevelsManager* levels = Levels::LevelsManager::Instance)
        wb->levelUpPanel = levels->levelUpPanel;

    // Passes the shine and both looks of the watch button, so that its appearance can follow
    // whether a video is available.
    if (Ads::VideoButtonsState* buttons = Ads::VideoButtonsState::Instance)
        buttons->Register(wb->watchVideoBtn, wb->watchVideoBtn->gameObject().Find("Shine"),
                          art.watchColourful, art.watchGrey);
    // Found by name, so it has to be in the scene already; otherwise the field is not set here.
    if (GameObject* badge = scene.FindByName("VideoNotAvailableBadge"))
        wb->VideoNotAvailableBadge = badge->GetComponent<Features::VideoNotAvailableBadge>();
    if (AdsManager* ads = AdsManager::Instance) {
        // A video ends long after this function has returned, so the payer keeps a checked handle;
        // if the component is gone by then, nothing is called.
        Ref<WelcomeBack> self = wb;
        ads->SetPayer(VideoType::WelcomeBack, [self] {
            if (WelcomeBack* w = self.Get()) w->OnVideoWatched();
        });
    }
    return out;
}

}  // namespace mf
