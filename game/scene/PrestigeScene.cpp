/*
 * Builds the screens of three prestiges and connects them to their components: the video-paid
 * upgrade prestige, the gold prestige for gun parts and the star prestige that builds tanks.
 * BuildPrestigeScene reads the tank list, registers the shared pictures, then has each builder
 * create widgets, store them in the component's fields and bind taps to its methods.
 * UpgradePrestige and StarsPrestige must already exist, while GoldPrestige and the effect overlay
 * are created here. Gold and stars share one tabbed panel. The video wiring comes last because it
 * looks up a button inside the finished upgrade panel, and one payer serves both game versions.
 */
#include "game/scene/PrestigeScene.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>

#include "engine/Animator.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Sprites.h"
#include "engine/UI.h"
#include "game/ads/AdsManager.h"
#include "game/ads/VideoButtonsState.h"
#include "game/board/Clicker.h"
#include "game/board/MinionsManager.h"
#include "game/board/UIManager.h"
#include "game/config/SimpleVersion.h"
#include "game/progression/BetterBoxes.h"
#include "game/progression/FasterBoxes.h"
#include "game/progression/For_Coins/Profit.h"
#include "game/progression/GoldPrestige.h"
#include "game/progression/PrestigeEffect.h"
#include "game/progression/PrestigeSwitcherUI.h"
#include "game/progression/UpgradePrestige.h"
#include "game/scene/SceneWidgets.h"
#include "game/scene/ShopWidgets.h"
#include "game/scene/WeaponArt.h"

namespace mf {
namespace {

using namespace widgets;
using nlohmann::json;
using Prestige::GoldPrestige;
using Prestige::PrestigeEffect;
using Prestige::StarsPrestige;
using Prestige::TankPrestige;
using Upgrades::UpgradePrestige;

const Color kWhite{1, 1, 1, 1};
const Color kGold = Color::Hex(0xf6c343);
const Color kBox = Color::Hex(0x1d2533);
constexpr std::uint32_t kPurple = 0x8e44ad;
constexpr std::uint32_t kGreen = 0x27ae60;
constexpr std::uint32_t kRed = 0xc0392b;
constexpr std::uint32_t kGrey = 0x5d6d7e;
constexpr std::uint32_t kTab = 0x27313f;

// The tanks when content gives none: each costs more gun parts than the last and multiplies
// production further.
const std::vector<TankPrestige> kBuiltInTanks = {{50, 2},   {150, 3},   {400, 4},    {1000, 6},
                                                 {2500, 8}, {6000, 11}, {15000, 15}, {40000, 20}};

// Sprite ids shared by the builders, filled once by RegisterArt and passed along by const
// reference.
struct Art {
    SpriteId guns = 0, tank = 0, rays = 0, circle = 0;
};

Art RegisterArt(Scene& scene) {
    SpriteRegistry& reg = widgets::SpritesOf(scene);
    Art a;
    a.guns = reg.Add("PrestigeGuns", [] { return WeaponArt::Weapon(20); });
    a.tank = reg.Add("PrestigeTank", [] { return WeaponArt::Tank(Color::Hex(0x6b8e23)); });
    // The main scene registers the rays and the circle; the same names give the same pictures.
    a.rays = reg.Add("Rays", [] { return WeaponArt::Burst(Color::Hex(0xffe680), 16); });
    a.circle = reg.Add("Circle", [] { return WeaponArt::Disc(Color::Hex(0x2d4a6a), Color::Hex(0x5d8ab8)); });
    return a;
}

// The rounded picture of a colour at an object's size, as the main screen's buttons have.
Image* AddRoundedPicture(Scene& scene, GameObject* o, std::uint32_t rgb) {
    // The picture is drawn at the object's own size, cut to whole pixels, so the size must be set
    // before this is called. Colour and size are both part of the name, which keeps different
    // buttons apart: a purple 380 by 110 button uses "PrestigeButton_8e44ad_380x110", and a second
    // one like it reuses that name.
    int w = static_cast<int>(o->rect.sizeDelta.x), h = static_cast<int>(o->rect.sizeDelta.y);
    char name[48];
    std::snprintf(name, sizeof name, "PrestigeButton_%06x_%dx%d", static_cast<unsigned>(rgb), w, h);
    return AddImage(o, shopui::ButtonSprite(scene, name, rgb, w, h), kWhite, true);
}

// Returns the label so callers can keep it in a component field or adjust it; the object around it
// is reachable through gameObject().
Label* Text(Scene& scene, const char* name, GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 size,
            std::string_view text, float fontSize, Color color = kWhite) {
    return AddLabel(Make(scene, name, parent, anchor, pos, size), text, fontSize, color);
}

// A rounded button of one colour (drawn at its size) with a bold caption, bound to `action`. Its
// picture stays white-tinted, so a button the prestige turns off can be tinted grey over it.
Button* MakeButton(Scene& scene, const char* name, GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 size,
                   std::uint32_t rgb, std::string_view caption, float fontSize, std::string action,
                   std::function<void()> fn) {
    GameObject* o = Make(scene, name, parent, anchor, pos, size);
    // Needs the size given to Make on the line above. MakeButton callers that want the picture
    // later fetch the Image component this adds.
    AddRoundedPicture(scene, o, rgb);
    // The caption stretches over the button as a child named "Text"; an empty caption creates no
    // child at all.
    if (!caption.empty()) AddLabel(MakeStretched(scene, "Text", o), caption, fontSize, kWhite)->bold = true;
    auto* b = o->AddComponent<Button>();
    b->Bind(std::move(action), std::move(fn));
    return b;
}

// A full-screen panel: a dimmed backdrop that takes every tap, and a box in the middle. Hidden.
GameObject* MakePopup(Scene& scene, GameObject& canvas, const char* name, Vec2 boxSize, GameObject*& box) {
    GameObject* panel = MakeStretched(scene, name, &canvas);
    AddImage(panel, Color::Hex(0x000000, 0.75f), true);
    // Handed back through the reference parameter, so callers hang their widgets on the box while
    // they show, hide and register the returned panel.
    box = Make(scene, "Box", panel, {0.5f, 0.5f}, {0, 0}, boxSize);
    AddImage(box, kBox, true);
    // Hidden before the caller fills it, so everything put in the box later is built under an
    // inactive parent.
    panel->SetActive(false);
    return panel;
}

// Clips that pop a part in (`in`) and out ("Back") by its scale.
Animator* PopAnimator(GameObject* o, const char* in, float seconds) {
    // Each part gets its own name for the entry clip but shares the name "Back" for the exit, so
    // every part can be sent out with the same call.
    auto* anim = o->AddComponent<Animator>();
    anim->AddClip(in, seconds, [seconds](GameObject& g) {
        // The part must start from nothing each time, whatever scale an earlier "Back" or an
        // interrupted entry left. OutBack then overshoots full size slightly before settling at 1.
        g.rect.scale = {0, 0};
        g.scene().tweens().Scale(&g, {1, 1}, seconds).SetEase(Ease::OutBack);
    });
    anim->AddClip("Back", PrestigeEffect::kBackSeconds, [](GameObject& g) {
        // Stops an entry that is still running, and the endless turn of the rays, so that only the
        // shrinking tween drives the object. Both the clip and the tween last kBackSeconds, the
        // constant PrestigeEffect itself owns, so changing it there keeps them in step.
        g.scene().tweens().Kill(&g);
        g.scene().tweens().Scale(&g, {0, 0}, PrestigeEffect::kBackSeconds).SetEase(Ease::InBack);
    });
    return anim;
}

// Without a UIManager the panel still works through its own buttons; it just has no back action
// registered.
void Register(UIManager* ui, GameObject* panel, std::function<void()> onBack) {
    if (ui) ui->AddPanel(panel, std::move(onBack));
}

// Builds the celebration overlay, fills the effect's fields and returns it hidden. The caller
// registers the panel and sets autoHideWeaponsElement, which lies outside this overlay.
PrestigeEffect* BuildEffect(Scene& scene, GameObject& canvas, const Art& art) {
    GameObject* panel = MakeStretched(scene, "PrestigeEffect", &canvas);
    AddImage(panel, Color::Hex(0x000000, 0.85f), true);
    auto* effect = panel->AddComponent<PrestigeEffect>();
    // The button sits on the full-screen panel itself, so a tap anywhere closes the effect. The
    // parts above it are added as images that take no taps, which lets those taps through.
    panel->AddComponent<Button>()->Bind("Prestige.PrestigeEffect.OnClick_Close",
                                        [effect] { effect->OnClick_Close(); });
    effect->effectPanel = panel;
    effect->gunsSpr = art.guns;
    effect->tankSpr = art.tank;

    GameObject* rays = Make(scene, "raysAnim", panel, {0.5f, 0.5f}, {0, 60}, {720, 720});
    AddImage(rays, art.rays, kWhite, false);
    // The rays pop in as the other parts do and keep turning until they pop out.
    effect->raysAnim = PopAnimator(rays, "Forward", 0.5f);
    // The scale finishes in half a second while the rotation goes on, one full turn every 12
    // seconds. It starts from the current angle and uses linear easing, so there is no jump at the
    // start and no change of speed where one loop meets the next. Nothing here stops it but the
    // Kill in "Back".
    effect->raysAnim->AddClip("Forward", 0.5f, [](GameObject& o) {
        o.rect.scale = {0, 0};
        o.scene().tweens().Scale(&o, {1, 1}, 0.5f);
        o.scene().tweens().Rotate(&o, o.rect.rotation - 360, 12).SetEase(Ease::Linear).SetLoops(-1);
    });
    GameObject* medium = Make(scene, "mediumCircleAnim", panel, {0.5f, 0.5f}, {0, 60}, {420, 420});
    AddImage(medium, art.circle, kWhite, false);
    effect->mediumCircleAnim = PopAnimator(medium, "Medium", 0.5f);
    GameObject* small = Make(scene, "smallCircleAnim", panel, {0.5f, 0.5f}, {0, 60}, {300, 300});
    AddImage(small, art.circle, kWhite, false);
    effect->smallCircleAnim = PopAnimator(small, "Forward", 0.5f);
    GameObject* image = Make(scene, "imageAnim", panel, {0.5f, 0.5f}, {0, 60}, {300, 300});
    // The gun picture is only the starting one. The image keeps its proportions, so another sprite
    // put here is fitted into the 300 by 300 area without stretching.
    effect->prestigeTypeImage = AddImage(image, art.guns, kWhite, false);
    effect->prestigeTypeImage->preserveAspect = true;
    effect->imageAnim = PopAnimator(image, "Start", 0.5f);

    GameObject* title = Make(scene, "titleAnim", panel, {0.5f, 0.5f}, {0, 420}, {680, 90});
    AddLabel(title, Localized(scene, "PRESTIGE!"), 64, kGold)->bold = true;
    effect->titleAnim = PopAnimator(title, "Start", 0.4f);
    GameObject* name = Make(scene, "nameAnim", panel, {0.5f, 0.5f}, {0, -180}, {680, 70});
    effect->nameText = AddLabel(name, "", 48, kWhite);
    effect->nameText->bold = true;
    effect->nameAnim = PopAnimator(name, "Start", 0.4f);
    effect->descriptionText =
        Text(scene, "descriptionText", panel, {0.5f, 0.5f}, {0, -260}, {680, 60}, "", 38, kGold);
    // The arrow binds before the ampersand, so this takes the address of the label's game object,
    // not of the label.
    GameObject* hint = &Text(scene, "tapToCloseHint", panel, {0.5f, 0.5f}, {0, -420}, {680, 50},
                             Localized(scene, "TAP TO CONTINUE"), 30, kWhite)
                            ->gameObject();
    // Hidden separately from the panel, so showing the panel does not bring the hint with it; it
    // has to be switched on through tapToCloseHint.
    hint->SetActive(false);
    effect->tapToCloseHint = hint;
    panel->SetActive(false);
    return effect;
}

// A prestige button in its slot beside the board: its title over a picture.
GameObject* MakePrestigeButton(Scene& scene, GameObject& canvas, const char* name, std::uint32_t rgb,
                               SpriteId picture, std::string action, std::function<void()> fn) {
    // Both prestige buttons are made here and land in the same slot, so at most one of them may be
    // visible at a time. The slot also sets the size that the rounded picture is drawn at.
    GameObject* b = MakeInSlot(scene, canvas, name, slots::RightColumn2);
    AddRoundedPicture(scene, b, rgb);
    b->AddComponent<Button>()->Bind(std::move(action), std::move(fn));
    Label* title = Text(scene, "Title", b, {0.5f, 1}, {0, -17}, {68, 20}, Localized(scene, "PRESTIGE"), 12);
    title->bold = true;
    // The title has only 68 units of width, so a longer translation is shrunk instead of running
    // over the edge.
    title->shrinkToFit = true;
    AddImage(Make(scene, "Icon", b, {0.5f, 0.5f}, {0, 4}, {60, 50}), picture, kWhite, false)->preserveAspect =
        true;
    // Starts hidden: the prestige that owns the button has to show it.
    b->SetActive(false);
    return b;
}

// Fills in a component that already exists. The button handlers capture it by reference, so it
// must live as long as the widgets built here.
void BuildUpgradePrestige(Scene& scene, GameObject& canvas, UpgradePrestige& prestige, const Art& art,
                          PrestigeObjects& out) {
    GameObject* b =
        MakePrestigeButton(scene, canvas, "UpgradePrestigeButton", kPurple, art.guns,
                           "Upgrades.UpgradePrestige.OpenPanel", [&prestige] { prestige.OpenPanel(); });
    // The time the offer has left, under the picture.
    prestige.buttonTimerText =
        Text(scene, "buttonTimerText", b, {0.5f, 0}, {0, 14}, {72, 24}, "10:00", 19, Color::Hex(0x7dff7a));
    // The "10:00" it was created with is only a starting text; the prestige reaches the label
    // through this field.
    prestige.buttonTimerText->bold = true;
    prestige.sceneButton = b;
    out.upgradePrestigeButton = b;

    // The income factor earned, part of the top bar: under the coin counter it multiplies.
    GameObject* bar = scene.FindByPath("Canvas/TopBar");
    constexpr Vec2 kFactorSize{150, 26};
    // Falls back to the canvas when the scene has no top bar, so the factor label exists either
    // way and the field is never null.
    GameObject* factor = Make(scene, "IncomeFactor", bar ? bar : &canvas, {0, 0}, {112, 15}, kFactorSize);
    AddImage(factor, Color::Hex(0x1a252f), false);
    // The text area is 142 by 24 inside the 150 by 26 plate, which leaves a margin of 4 at each
    // side and 1 above and below.
    Vec2 inside{kFactorSize.x - 8, kFactorSize.y - 2};
    prestige.incomeFactorText =
        Text(scene, "incomeFactorText", factor, {0.5f, 0.5f}, {}, inside, "", 22, kGold);
    prestige.incomeFactorText->bold = true;
    prestige.incomeFactorText->shrinkToFit = true;
    // The plate and its text are hidden together through their parent, which is why the prestige
    // gets both the group and the label.
    factor->SetActive(false);
    prestige.incomeFactorGO = factor;

    GameObject* box = nullptr;
    GameObject* panel = MakePopup(scene, canvas, "UpgradePrestigePanel", {620, 760}, box);
    Text(scene, "Title", box, {0.5f, 1}, {0, -70}, {560, 80}, Localized(scene, "PRESTIGE"), 56, kGold)->bold =
        true;
    GameObject* icon = Make(scene, "Icon", box, {0.5f, 1}, {0, -220}, {200, 200});
    AddImage(icon, art.guns, kWhite, false)->preserveAspect = true;
    // This text and the one below start empty, because what they say depends on the prestige's
    // state and not on the build.
    prestige.description = Text(scene, "description", box, {0.5f, 0.5f}, {0, -40}, {580, 120}, "", 32);
    prestige.resetAndKeptText = Text(scene, "resetAndKeptText", box, {0.5f, 0.5f}, {0, -150}, {580, 80}, "",
                                     22, Color::Hex(0xb8c4d6));
    // BuildPrestigeScene finds this button again by the path "Box/WatchButton" to register it as a
    // video button. Renaming it or moving it out of the box means changing that path too.
    Button* watch = MakeButton(scene, "WatchButton", box, {0.5f, 0}, {0, 110}, {380, 110}, kPurple,
                               Localized(scene, "WATCH"), 40, "Upgrades.UpgradePrestige.OnClick_Prestige",
                               [&prestige] { prestige.OnClick_Prestige(); });
    // A play mark on the left of the caption.
    Text(scene, "PlayMark", &watch->gameObject(), {0, 0.5f}, {55, 0}, {60, 60}, ">", 48)->bold = true;
    MakeButton(scene, "CloseButton", box, {1, 1}, {-40, -40}, {70, 70}, kRed, "X", 36,
               "Upgrades.UpgradePrestige.OnClick_ClosePanel", [&prestige] { prestige.OnClick_ClosePanel(); });
    prestige.panel = panel;
    out.upgradePrestigePanel = panel;
    // The device's back action closes the panel through the same handler as the X button.
    Register(UIManager::Instance, panel, [&prestige] { prestige.OnClick_ClosePanel(); });

    // These are links to objects and labels other builders own. They are copied once, so those
    // builders must have run and set their labels already; a link whose owner is absent is not
    // assigned.
    prestige.clicker = Clicker::Instance;
    if (FasterBoxes::Instance) prestige.fasterBoxesText = FasterBoxes::Instance->simpleVersionLevelText;
    if (BetterBoxes::Instance) prestige.betterBoxesText = BetterBoxes::Instance->simpleVersionLevelText;
    if (Upgrades::For_Coins::Profit::Instance)
        prestige.profitText = Upgrades::For_Coins::Profit::Instance->simpleVersionProfitText;
    if (UIManager::Instance) prestige.totalCoinsText = UIManager::Instance->TotalCoinsText;
}

// The gun tab: the reward, the way to the confirmation, the ticket variant.
void BuildGunsView(Scene& scene, GameObject* view, GoldPrestige& gold) {
    // Fills the gun tab's view. Both buttons only open a further panel, built later in
    // BuildGoldAndTanks; the handlers that carry out the prestige are bound there.
    Text(scene, "Text", view, {0.5f, 1}, {0, -60}, {560, 90},
         Localized(scene, "DESTROY YOUR WEAPONS FOR GUN PARTS"), 30);
    Text(scene, "RewardTitle", view, {0.5f, 1}, {0, -150}, {560, 50}, Localized(scene, "YOUR REWARD"), 30,
         kGold);
    // Shows "0" until the gold prestige writes the real reward through this field.
    gold.rewardText = Text(scene, "rewardText", view, {0.5f, 1}, {0, -215}, {560, 80}, "0", 64, kGold);
    gold.rewardText->bold = true;
    Text(scene, "Hint", view, {0.5f, 1}, {0, -280}, {560, 40},
         Localized(scene, "+1% INCOME FOR EACH GUN PART"), 24);
    // Kept in a field, as is the ticket button below, so the prestige can reach the button itself
    // and not just its caption.
    gold.destroyButton = MakeButton(scene, "DestroyButton", view, {0.5f, 0}, {0, 210}, {420, 100}, kRed,
                                    Localized(scene, "DESTROY WEAPONS"), 34,
                                    "Prestige.GoldPrestige.OnClick_OpenAreYouSurePanel",
                                    [&gold] { gold.OnClick_OpenAreYouSurePanel(); });
    gold.premiumButton = MakeButton(scene, "PremiumButton", view, {0.5f, 0}, {0, 90}, {420, 90}, kGreen,
                                    Localized(scene, "GET THEM FOR 50 TICKETS"), 28,
                                    "Prestige.GoldPrestige.OnClick_OpenPremiumPrestigePanel",
                                    [&gold] { gold.OnClick_OpenPremiumPrestigePanel(); });
}

// The star tab: the next tank's cost and factor, and the button that builds it.
void BuildStarsView(Scene& scene, GameObject* view, StarsPrestige& stars, const Art& art) {
    // Fills the star tab's view from the top down, with the build button anchored to the bottom
    // edge.
    GameObject* tank = Make(scene, "Tank", view, {0.5f, 1}, {0, -130}, {200, 200});
    AddImage(tank, art.tank, kWhite, false)->preserveAspect = true;
    Text(scene, "CostTitle", view, {0.5f, 1}, {0, -260}, {560, 44}, Localized(scene, "NEXT TANK COSTS"), 28,
         kGold);
    // Cost and factor start empty. They depend on which tank comes next in tankPrestigesList,
    // which is read from content before any widget is built.
    stars.costText = Text(scene, "costText", view, {0.5f, 1}, {0, -310}, {560, 60}, "", 48, kGold);
    stars.costText->bold = true;
    Text(scene, "FactorTitle", view, {0.5f, 1}, {0, -370}, {560, 44}, Localized(scene, "INCOME WITH IT"), 28);
    stars.factorText = Text(scene, "factorText", view, {0.5f, 1}, {0, -420}, {560, 60}, "", 48);
    // Runs the star prestige's handler directly; the confirmation panel built later is wired to
    // the gold prestige.
    stars.buildButton = MakeButton(scene, "BuildButton", view, {0.5f, 0}, {0, 100}, {420, 100}, kGreen,
                                   Localized(scene, "BUILD A TANK"), 34,
                                   "Prestige.StarsPrestige.OnClick_CompletelyRestartGame",
                                   [&stars] { stars.OnClick_CompletelyRestartGame(); });
}

// Builds the gold button, the tabbed panel shared by gold and stars, and the three gold panels
// that follow from it: confirmation, ticket purchase and success. Both components are captured by
// reference in the handlers and must outlive the widgets.
void BuildGoldAndTanks(Scene& scene, GameObject& canvas, GoldPrestige& gold, StarsPrestige& stars,
                       const Art& art, PrestigeObjects& out) {
    UIManager* ui = UIManager::Instance;
    // The full version's button takes the same slot: the simple version's never shows there.
    GameObject* b = MakePrestigeButton(scene, canvas, "GoldPrestigeButton", kRed, art.guns,
                                       "Prestige.GoldPrestige.OnClick_OpenPrestigePanel",
                                       [&gold] { gold.OnClick_OpenPrestigePanel(); });
    // On the picture's corner, under the title, so it never covers the title's end ("PRESTI").
    GameObject* mark = Make(scene, "exclamation", b, {1, 0.5f}, {-10, 2}, {24, 24});
    AddImage(mark, Color::Hex(0xe74c3c), false);
    Text(scene, "Text", mark, {0.5f, 0.5f}, {}, {24, 24}, "!", 18)->bold = true;
    // The mark is a child of the button with its own visibility, so it can be turned on and off
    // while the button stays shown.
    mark->SetActive(false);
    gold.prestigeButton = b;
    gold.exclamation = mark;
    out.goldPrestigeButton = b;

    GameObject* box = nullptr;
    GameObject* panel = MakePopup(scene, canvas, "PrestigePanel", {660, 900}, box);
    Text(scene, "Title", box, {0.5f, 1}, {0, -55}, {560, 70}, Localized(scene, "PRESTIGE"), 52, kGold)->bold =
        true;
    MakeButton(scene, "CloseButton", box, {1, 1}, {-40, -40}, {70, 70}, kRed, "X", 36,
               "Prestige.GoldPrestige.OnClick_ClosePrestigePanel",
               [&gold] { gold.OnClick_ClosePrestigePanel(); });
    // Created before the table below, which stores the addresses of this component's image and
    // view fields.
    auto* tabs = panel->AddComponent<Prestige::PrestigeSwitcherUI>();
    using Tab = Prestige::PrestigeSwitcherUI::UpgradeSwithState;
    // One row for each tab. The last two members point at the switcher's own pointer fields, so
    // the loop can store what it creates straight into the component.
    struct TabLook {
        const char* name;
        const char* viewName;
        const char* term;
        Tab state;
        float x;
        Image** image;
        GameObject** view;
    };
    // The tabs are 200 wide with centres 210 apart, leaving a gap of 10. Together they span -310
    // to 310, inside the 660 wide box.
    const TabLook looks[] = {
        {"GunsTab", "gunsView", "GUN PARTS", Tab::Coins, -210, &tabs->gunsImg, &tabs->coinsUpgradesView},
        {"StarsTab", "starsView", "TANKS", Tab::Gems, 0, &tabs->starsImg, &tabs->gemsUpgradesView},
        {"ComingSoonTab", "comingSoonView", "SOON", Tab::ComingSoon, 210, &tabs->comingSoonImg,
         &tabs->comingSoonView}};
    // One active and one idle picture serve all three tabs, though the switcher has a separate
    // field for each. The size matches the 200 by 70 buttons.
    tabs->gunsActiveSpr = tabs->starActiveSpr = tabs->comingSoonActiveSpr =
        shopui::ButtonSprite(scene, "PrestigeTabActive", 0x3d5a80, 200, 70);
    tabs->gunsUnactiveSpr = tabs->starUnactiveSpr = tabs->comingSoonUnactiveSpr =
        shopui::ButtonSprite(scene, "PrestigeTabIdle", kTab, 200, 70);
    // The view starts exactly where the tabs end. In a box 900 high the tabs are centred at 450 -
    // 135 = 315 and reach down to 280; the view is centred at -85 with a height of 730, so it runs
    // from 280 to -450, the box's bottom edge. The handler copies the tab's state because the
    // table is gone once this function returns.
    for (const TabLook& t : looks) {
        Button* tab = MakeButton(scene, t.name, box, {0.5f, 1}, {t.x, -135}, {200, 70}, kTab,
                                 Localized(scene, t.term), 26, "Prestige.PrestigeSwitcherUI.OnClick_Switch",
                                 [tabs, s = t.state] { tabs->OnClick_Switch(s); });
        *t.image = tab->gameObject().GetComponent<Image>();
        *t.view = Make(scene, t.viewName, box, {0.5f, 0.5f}, {0, -85}, {640, 730});
    }
    // The views exist only after the loop has filled these fields, so the tab contents must be
    // built after it.
    BuildGunsView(scene, tabs->coinsUpgradesView, gold);
    BuildStarsView(scene, tabs->gemsUpgradesView, stars, art);
    Text(scene, "Text", tabs->comingSoonView, {0.5f, 0.5f}, {0, 0}, {560, 80},
         Localized(scene, "COMING SOON"), 44, kGold);
    // Sets the starting tab through the same call a tap makes. It comes after the pictures, images
    // and views are all assigned, since the switcher works on those fields.
    tabs->OnClick_Switch(Tab::Coins);
    // Gold and stars hold the same panel, but it is registered once, with the gold prestige's
    // close handler as its back action.
    gold.prestigePanel = panel;
    stars.panel = panel;
    out.prestigePanel = panel;
    Register(ui, panel, [&gold] { gold.OnClick_ClosePrestigePanel(); });

    GameObject* sureBox = nullptr;
    GameObject* sure = MakePopup(scene, canvas, "areYouSurePanel", {600, 560}, sureBox);
    Text(scene, "Text", sureBox, {0.5f, 1}, {0, -110}, {540, 140},
         Localized(scene, "ARE YOU SURE? EVERY WEAPON ON THE BOARD WILL BE DESTROYED"), 32);
    // The three buttons are stacked from the bottom at 290, 180 and 70. At 90 high each, that
    // leaves 20 between them.
    MakeButton(scene, "DestroyButton", sureBox, {0.5f, 0}, {0, 290}, {420, 90}, kRed,
               Localized(scene, "DESTROY"), 34, "Prestige.GoldPrestige.OnClick_Prestige",
               [&gold] { gold.OnClick_Prestige(); });
    // It asks for a video when one is ready and destroys at once either way, so it is no video
    // button that greys out.
    gold.destroyWithVideoButton = MakeButton(scene, "DestroyWithVideoButton", sureBox, {0.5f, 0}, {0, 180},
                                             {420, 90}, kPurple, Localized(scene, "WATCH & DESTROY"), 32,
                                             "Prestige.GoldPrestige.OnClick_DestroyWeaponsWithBoost",
                                             [&gold] { gold.OnClick_DestroyWeaponsWithBoost(); });
    MakeButton(scene, "CancelButton", sureBox, {0.5f, 0}, {0, 70}, {420, 90}, kGrey,
               Localized(scene, "CANCEL"), 32, "Prestige.GoldPrestige.OnClick_CloseAreYouSurePanel",
               [&gold] { gold.OnClick_CloseAreYouSurePanel(); });
    gold.areYouSurePanel = sure;
    // Going back counts as CANCEL: the confirmation closes and the destroy handlers are not
    // called.
    Register(ui, sure, [&gold] { gold.OnClick_CloseAreYouSurePanel(); });

    GameObject* premiumBox = nullptr;
    GameObject* premium = MakePopup(scene, canvas, "premiumPrestigePanel", {600, 560}, premiumBox);
    Text(scene, "Text", premiumBox, {0.5f, 1}, {0, -90}, {540, 100},
         Localized(scene, "YOUR GUN PARTS WITHOUT DESTROYING A WEAPON"), 30);
    gold.preminumGunsPartsText =
        Text(scene, "preminumGunsPartsText", premiumBox, {0.5f, 0.5f}, {0, 30}, {540, 90}, "0", 64, kGold);
    // Both looks are drawn at the button's own 420 by 100, so exchanging them changes the colour
    // and nothing else.
    SpriteId active = shopui::ButtonSprite(scene, "PremiumActive", kGreen, 420, 100);
    SpriteId inactive = shopui::ButtonSprite(scene, "PremiumInactive", kGrey, 420, 100);
    Button* spend =
        MakeButton(scene, "spentTicketsBtn", premiumBox, {0.5f, 0}, {0, 100}, {420, 100}, kGreen,
                   Localized(scene, "50 TICKETS"), 34, "Prestige.GoldPrestige.OnClick_PremiumPrestige",
                   [&gold] { gold.OnClick_PremiumPrestige(); });
    gold.spentTicketsBtnImage = spend->gameObject().GetComponent<Image>();
    // MakeButton has just given the button its green picture. It is replaced at once, so the
    // button looks unavailable until the gold prestige puts the active sprite in.
    gold.spentTicketsBtnImage->sprite = inactive;
    gold.spentTicketsActiveSpr = active;
    gold.spentTicketsUnactiveSpr = inactive;
    MakeButton(scene, "CloseButton", premiumBox, {1, 1}, {-40, -40}, {70, 70}, kRed, "X", 36,
               "Prestige.GoldPrestige.OnClick_ClosePremiumPrestigePanel",
               [&gold] { gold.OnClick_ClosePremiumPrestigePanel(); });
    gold.premiumPrestigePanel = premium;
    Register(ui, premium, [&gold] { gold.OnClick_ClosePremiumPrestigePanel(); });

    GameObject* successBox = nullptr;
    GameObject* success = MakePopup(scene, canvas, "successPremiumPrestigePanel", {560, 460}, successBox);
    // Starts empty and is given to the prestige, because the amount is known only after the
    // purchase.
    gold.successPremiumPrestigeGunsPartsText = Text(scene, "successPremiumPrestigeGunsPartsText", successBox,
                                                    {0.5f, 0.5f}, {0, 60}, {520, 160}, "", 40, kGold);
    MakeButton(scene, "OkButton", successBox, {0.5f, 0}, {0, 90}, {300, 90}, kGreen, Localized(scene, "OK"),
               36, "Prestige.GoldPrestige.OnClick_SuccessPremiumPrestige",
               [&gold] { gold.OnClick_SuccessPremiumPrestige(); });
    gold.successPremiumPrestigePanel = success;
    // OK and back share one handler, so whatever it does on success happens whichever way the
    // player leaves.
    Register(ui, success, [&gold] { gold.OnClick_SuccessPremiumPrestige(); });
}

// Registers the watch button and sets who is paid for a prestige video. The work waits for the ad
// objects, so this can be called before they exist.
void WireVideos(Component& owner, GameObject* watchButton) {
    // The callback may run long after this function returns, when the button could be gone. The
    // Ref is tested again at that point, which also covers a null button passed in.
    Ref<GameObject> watch = watchButton;
    WhenAdsReady(&owner, [watch] {
        if (Ads::VideoButtonsState* buttons = Ads::VideoButtonsState::Instance; buttons && watch)
            buttons->Register(watch->GetComponent<Button>());
        AdsManager* ads = AdsManager::Instance;
        if (!ads) return;
        // Which prestige a watched prestige video pays is decided when it pays.
        ads->SetPayer(VideoType::PrestigeBoost, [] {
            // A single payer handles this video type for both versions of the game. In the simple
            // version only UpgradePrestige can be paid; if it is missing, the video does not fall
            // through to GoldPrestige. The instances are looked up at payment time, so no pointer
            // is kept between the wiring and the video.
            if (SimpleVersion::IsEnabled()) {
                if (UpgradePrestige::Instance) UpgradePrestige::Instance->OnVideoWatched();
            } else if (GoldPrestige::Instance) {
                GoldPrestige::Instance->OnVideoWatched();
            }
        });
    });
}

}  // namespace

// Takes the tank list from content as a whole or not at all. A missing key gives the built-in
// tanks silently, while a list with even one bad row is logged and dropped, so built-in and
// content tanks are never mixed.
std::vector<TankPrestige> ReadTankPrestiges(const json& content) {
    auto it = content.is_object() ? content.find("tankPrestigesList") : content.end();
    if (!content.is_object() || it == content.end()) return kBuiltInTanks;
    std::vector<TankPrestige> tanks;
    // An empty list counts as bad, so the result has at least one tank.
    bool ok = it->is_array() && !it->empty();
    // Testing ok in the condition stops the loop at the first bad row.
    for (std::size_t i = 0; ok && i < it->size(); ++i) {
        const json& row = (*it)[i];
        // The order of the tests matters: a key is looked up only once it is known to exist, and
        // read only once its type is known. The cost must be written as an integer, so 50.0 is
        // refused. It is compared as long long, so 3000000000 is rejected as above INT32_MAX
        // instead of wrapping to a negative cost. A cost of 0 passes, but a factor of 0 does not.
        ok = row.is_object() && row.contains("GunsPartCost") && row["GunsPartCost"].is_number_integer() &&
             row["GunsPartCost"].get<long long>() >= 0 && row["GunsPartCost"].get<long long>() <= INT32_MAX &&
             row.contains("Xfactor") && row["Xfactor"].is_number() &&
             std::isfinite(row["Xfactor"].get<double>()) && row["Xfactor"].get<double>() > 0;
        // A row {"GunsPartCost": 50, "Xfactor": 2} becomes {50, 2.0}. Rows keep their order from
        // the file; they are not sorted by cost.
        if (ok) tanks.push_back({row["GunsPartCost"].get<std::int32_t>(), row["Xfactor"].get<double>()});
    }
    if (!ok) {
        Log::Line(
            "prestige content: \"tankPrestigesList\" is not a list of {GunsPartCost, Xfactor}; the built-in "
            "tanks are used");
        return kBuiltInTanks;
    }
    return tanks;
}

PrestigeObjects BuildPrestigeScene(Scene& scene, GameObject& canvas,
                                   const std::filesystem::path& contentDir) {
    PrestigeObjects out;
    UpgradePrestige* upgrade = UpgradePrestige::Instance;
    StarsPrestige* stars = StarsPrestige::Instance;
    // Checked before anything is created, so a scene lacking either component is left unchanged
    // and the caller gets a result with nothing filled in.
    if (!upgrade || !stars) {
        Log::Line("prestige: the scene has no UpgradePrestige or StarsPrestige; the prestiges are not built");
        return out;
    }
    json content = json::object();
    std::filesystem::path file = contentDir / "prestige.json";
    // The file is parsed without exceptions. Text that is not valid JSON comes back discarded, and
    // valid JSON such as a bare list is refused too; both are replaced by an empty object, which
    // makes ReadTankPrestiges return the built-in tanks.
    if (std::ifstream in(file); in) {
        content = json::parse(in, nullptr, false);
        if (content.is_discarded() || !content.is_object()) {
            Log::Line("prestige content: prestige.json is not a JSON object; the built-in values are used");
            content = json::object();
        }
    } else {
        Log::Write("prestige content: ", file.string(), " cannot be read; the built-in values are used");
    }
    // Assigned in every case, so it replaces any list the component already had.
    stars->tankPrestigesList = ReadTankPrestiges(content);

    Art art = RegisterArt(scene);
    GameObject* managers = scene.FindByName("Managers");
    // Unlike the other two prestiges, this one is not expected in the scene and is created here,
    // before the builders that need a reference to it.
    auto* gold = scene.CreateObject("GoldPrestige", managers)->AddComponent<GoldPrestige>();
    if (UIManager::Instance) gold->totalCoinsText = UIManager::Instance->TotalCoinsText;
    if (MinionsManager::Instance) MinionsManager::Instance->goldPrestige = gold;

    // Sets upgrade->panel, which the video wiring below reads, so it has to run first.
    BuildUpgradePrestige(scene, canvas, *upgrade, art, out);
    BuildGoldAndTanks(scene, canvas, *gold, *stars, art, out);
    PrestigeEffect* effect = BuildEffect(scene, canvas, art);
    // Set here and not in BuildEffect because it belongs to another part of the scene, found by
    // name.
    effect->autoHideWeaponsElement = scene.FindByName("UpgradeShortcuts");
    Register(UIManager::Instance, effect->effectPanel, [effect] { effect->OnClick_Close(); });
    // The path starts at the panel, whose child "Box" holds the button. If the panel is missing,
    // null is passed and the payer is still set, just without a button to register.
    WireVideos(*gold, upgrade->panel ? upgrade->panel->Find("Box/WatchButton") : nullptr);

    // The builders have already put the buttons and panels into the result; the components are
    // added last.
    out.upgradePrestige = upgrade;
    out.goldPrestige = gold;
    out.starsPrestige = stars;
    out.effect = effect;
    return out;
}

}  // namespace mf
