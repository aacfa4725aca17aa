/*
 * Builds the upgrade shop: the tabbed panel with its rows, the button that opens it, three
 * shortcuts and two popups. `RegisterButtonSprites` has to run first, because other builders read
 * its pictures from the manager or look them up by name. The manager's `Upgrades` list drives the
 * content: rows and shortcuts are `UpgradeUIItem`s tied to its entries, and their buy buttons
 * register a hold with one shared `ClickOnHoldHelper`. The builders store the parts in the
 * managers, while the button handlers keep pointers or references back, so those objects must
 * outlive the interface.
 */
#include "game/scene/UpgradesPanel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Animator.h"
#include "engine/UI.h"
#include "game/board/MapSettings.h"
#include "game/board/UIManager.h"
#include "game/progression/BetterBoxes.h"
#include "game/progression/BuyingFactor.h"
#include "game/progression/ClickOnHold.h"
#include "game/progression/ClickOnHoldHelper.h"
#include "game/progression/FasterBoxes.h"
#include "game/progression/For_Coins/Profit.h"
#include "game/progression/OfflineProductionCurrentPercents.h"
#include "game/progression/SuperUpgrade.h"
#include "game/progression/SwitcherUI.h"
#include "game/progression/UpgradeBase.h"
#include "game/progression/UpgradeForVideoIfNotEnoughCoins.h"
#include "game/progression/UpgradeUIItem.h"
#include "game/progression/UpgradeWeaponsFingerHelper.h"
#include "game/progression/UpgradesManager.h"
#include "game/scene/ShopWidgets.h"
#include "game/scene/WeaponArt.h"

namespace mf::upgradesui {
namespace {

using namespace shopui;

constexpr float kRowWidth = 680;
constexpr float kRowHeight = 150;
constexpr float kRowSpacing = 12;

const Color kWhite = Color::Hex(0xffffff);
const Color kGold = Color::Hex(0xf6c343);
const Color kDim = Color::Hex(0xb8c4d6);
const Color kPanel = Color::Hex(0x1d2533);
const Color kRow = Color::Hex(0x2f3b52);
const Color kVideo = Color::Hex(0x8e44ad);
const Color kRed = Color::Hex(0xe74c3c);

SpriteId Sprite(Scene& scene, const char* name) {
    SpriteRegistry* sprites = scene.services().sprites;
    return sprites ? sprites->Find(name) : 0;
}

SpriteId GemSprite(Scene& scene) {
    SpriteRegistry* sprites = scene.services().sprites;
    if (!sprites) return 0;
    return sprites->Add("Gem", [] { return WeaponArt::Disc(Color::Hex(0x3ce0e0), Color::Hex(0x1e8c96)); });
}

Label* Text(Scene& scene, const char* name, GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 size,
            std::string_view text, float fontSize, Color color, Label::Align align = Label::Align::Center) {
    Label* l = AddLabel(Make(scene, name, parent, anchor, pos, size), text, fontSize, color);
    l->align = align;
    return l;
}

// A button with a flat colour or a picture and a centred text.
Button* MakeButton(Scene& scene, const char* name, GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 size,
                   SpriteId sprite, Color color, std::string_view text, float fontSize) {
    GameObject* o = Make(scene, name, parent, anchor, pos, size);
    // A sprite of 0 means none, and `color` fills the button; with a sprite, `color` is ignored.
    // An empty text makes no child label, which lets the caller add one and keep a pointer to it,
    // as the super-upgrade button does.
    AddImage(o, sprite ? Color{} : color, true, 0)->sprite = sprite;
    if (!text.empty()) AddChildLabel(scene, o, text, fontSize, kWhite)->bold = true;
    return o->AddComponent<Button>();
}

// An "Appear" clip on `o` that pops `target` (o itself, or a popup's box) up from a smaller scale.
void AddAppearClip(GameObject* o, GameObject* target, float fromScale, float seconds) {
    // The clip belongs to `o` but the scaling to `target`, so a popup's dim backdrop keeps its
    // full size while its box grows. The `Ref` is tested when the clip plays, so a target
    // destroyed by then makes the clip do nothing.
    Ref<GameObject> popped = target;
    o->AddComponent<Animator>()->AddClip("Appear", seconds, [popped, fromScale, seconds](GameObject& g) {
        if (!popped) return;
        popped->rect.scale = {fromScale, fromScale};
        g.scene().tweens().Scale(popped.Get(), {1, 1}, seconds).SetEase(Ease::OutBack);
    });
}

// A full-screen popup: a dimmed backdrop that takes every tap and a box in the middle. Hidden.
GameObject* MakePopup(Scene& scene, GameObject* canvas, const char* name, Vec2 boxSize, GameObject*& box) {
    GameObject* panel = MakeStretched(scene, name, canvas);
    AddImage(panel, Color::Hex(0x000000, 0.7f), true);
    box = Make(scene, "Box", panel, {0.5f, 0.5f}, {0, 0}, boxSize);
    AddImage(box, kRow, true);
    panel->SetActive(false);
    return panel;
}

// A hold-to-buy button of a row or a shortcut: the picture, the button for touches and scripts,
// the hold, and the currency icon beside the price.
void MakeBuyButton(Scene& scene, GameObject* button, UpgradeUIItem* item, UpgradesManager& manager,
                   ClickOnHoldHelper& holds, float fontSize) {
    Image* img = AddImage(button, Color{}, true, 0);
    // The gray coins picture is only the starting state, for gem buttons as well. It is read from
    // the manager, so the sprites must be registered before this call.
    img->sprite = manager.CoinsGrayBuyBtn;
    auto* b = button->AddComponent<Button>();
    // The purchase happens on the finger's release, through the hold; the click itself adds nothing.
    b->Bind("UpgradeUIItem.OnClick_Upgrade", [] {});
    auto* hold = button->AddComponent<ClickOnHold>();
    hold->upgrade = item;
    hold->button = img;
    hold->clickOnHoldHelper = &holds;
    // Rows and shortcuts all end up in this one list. It holds raw pointers, so destroying a
    // button means taking its hold out of the list as well.
    holds.clickOnHoldObjectsList.push_back(hold);
    item->buyButtonImg = img;
    item->buyButton = b;
    // The button's height decides how icon and price share its width. For a button of 192 by 80
    // the side is 40: the icon covers 12 to 52 from the left edge, and the price, 132 wide and
    // centred at 120, covers 54 to 186.
    float side = button->rect.sizeDelta.y * 0.5f;
    GameObject* icon = Make(scene, "CurrencyIcon", button, {0, 0.5f}, {side * 0.5f + 12, 0}, {side, side});
    // The picture is chosen here once, so callers set `item->currency` before they call.
    AddImage(icon, Color{}, false, item->currency == Currency::Gems ? GemSprite(scene) : CoinSprite(scene));
    Vec2 size = button->rect.sizeDelta;
    item->priceText = Text(scene, "priceText", button, {0.5f, 0.5f}, {side * 0.5f + 4, 0},
                           {size.x - side - 20, size.y}, "", fontSize, kWhite);
    item->priceText->bold = true;
}

// The picture is taken from `upgrade->Icon` now, so the upgrade's icon must be set before its row
// is built. The glyph is a child label over it and scales with it: a side of 104 gives a font size
// of about 39.5.
void MakeIcon(Scene& scene, GameObject* parent, Vec2 anchor, Vec2 pos, float side, UpgradeUIItem* item,
              UpgradeBase* upgrade, const RowLook& look) {
    GameObject* icon = Make(scene, "iconImg", parent, anchor, pos, {side, side});
    item->iconImg = AddImage(icon, Color{}, false, upgrade->Icon);
    AddLabel(Make(scene, "Glyph", icon, {0.5f, 0.5f}, {}, {side, side}), look.glyph, side * 0.38f, kWhite)
        ->bold = true;
}

// `position` is the upgrade's index in the manager's list and names the row; `slot` is its place
// within the tab. They differ as soon as an upgrade of the other currency, or one that is not
// offered, has been skipped.
UpgradeUIItem* BuildRow(Scene& scene, GameObject* content, int position, int slot, UpgradesManager& manager,
                        const RowLook& look, ClickOnHoldHelper& holds) {
    UpgradeBase* upgrade = manager.Upgrades[static_cast<std::size_t>(position)];
    // The y offset puts the row's centre below the content's top edge: slot 0 gives -75, slot 2
    // gives -2 * 162 - 75 = -399.
    GameObject* row = Make(scene, "UpgradeUIItem_" + std::to_string(position), content, {0.5f, 1},
                           {0, -slot * (kRowHeight + kRowSpacing) - kRowHeight / 2}, {kRowWidth, kRowHeight});
    // The row takes touches, so a drag on it scrolls the list.
    AddImage(row, kRow, true);
    auto* item = row->AddComponent<UpgradeUIItem>();
    item->currency = upgrade->Currency;
    item->upgrade = upgrade;
    // The link goes both ways. Only the list row becomes the upgrade's `UIItem`; a shortcut for
    // the same upgrade goes into the manager's `extraItems` instead.
    upgrade->UIItem = item;

    MakeIcon(scene, row, {0, 0.5f}, {72, 0}, 104, item, upgrade, look);
    item->titleText = Text(scene, "titleText", row, {0, 0.5f}, {300, 44}, {320, 44}, upgrade->Name, 30,
                           kWhite, Label::Align::Left);
    item->titleText->bold = true;
    item->descriptionText = Text(scene, "descriptionText", row, {0, 0.5f}, {300, 2}, {320, 44},
                                 upgrade->Description, 21, kDim, Label::Align::Left);
    item->levelText =
        Text(scene, "levelText", row, {0, 0.5f}, {200, -46}, {120, 36}, "", 26, kGold, Label::Align::Left);
    item->levelText->bold = true;
    // The offline row has a second label on the level's line. Measured from the row's left edge,
    // the level covers 140 to 260 and the percents 265 to 465, just short of the buy button at
    // 476.
    if (position == UpgradesManager::kCoinsOfflineProduction) {
        item->isOfflineProduction = true;
        Label* percents = Text(scene, "percentsText", row, {0, 0.5f}, {365, -46}, {200, 36}, "", 24,
                               Color::Hex(0x7dff7a), Label::Align::Left);
        item->offlinePercents = percents->gameObject().AddComponent<OfflineProductionCurrentPercents>();
        item->offlinePercents->percentsText = percents;
    }

    // A row with a super upgrade lifts its buy button by 22 to make room. Around the row's middle
    // it then covers -18 to 62, and the video button below it covers -66 to -22.
    GameObject* buy =
        Make(scene, "BuyButton", row, {1, 0.5f}, {-108, look.superUpgrade ? 22.0f : 0.0f}, {192, 80});
    MakeBuyButton(scene, buy, item, manager, holds, 28);
    item->plusOneParent = Make(scene, "plusOneParent", row, {1, 0.5f}, {-108, 64}, {10, 10});

    if (look.superUpgrade) {
        Button* super =
            MakeButton(scene, "SuperUpgradeButton", row, {1, 0.5f}, {-108, -44}, {192, 44}, 0, kVideo, "", 0);
        super->Bind("UpgradeUIItem.OnClick_WatchVideoSuperUpgrade",
                    [item] { item->OnClick_WatchVideoSuperUpgrade(); });
        // The power is read once, while the row is built; without a `SuperUpgrade` it is 10 and
        // the button ends in "+10". The translated caption is stored apart from the number, so the
        // text can be put together again with another power.
        int power = SuperUpgrade::Instance ? SuperUpgrade::Instance->Power : 10;
        item->superUpgradeCaption = Localized(scene, "VIDEO");
        item->superUpgradePowerText =
            AddChildLabel(scene, &super->gameObject(),
                          item->superUpgradeCaption + " +" + std::to_string(power), 24, kWhite);
        item->superUpgradePowerText->bold = true;
        item->superUpgradeButton = &super->gameObject();
    }
    return item;
}

// One tab's scrolling list of the rows of one currency, in list order.
GameObject* BuildView(Scene& scene, GameObject* parent, const char* name, Currency currency, float top,
                      float bottom, UpgradesManager& manager, const std::vector<RowLook>& looks,
                      ClickOnHoldHelper& holds) {
    GameObject* view = scene.CreateObject(name, parent);
    // The view stretches with its parent, inset by `top` and `bottom`. A size change is split
    // evenly between both ends, so the shift corrects the split. Insets of 262 and 114, for
    // example, shrink the view by 376 and lower it by 74: that leaves 188 + 74 = 262 free above
    // and 188 - 74 = 114 below.
    view->rect.anchorMin = {0, 0};
    view->rect.anchorMax = {1, 1};
    view->rect.sizeDelta = {-20, -(top + bottom)};
    view->rect.anchoredPosition = {0, (bottom - top) * 0.5f};
    AddImage(view, Color::Hex(0x000000, 0.15f), true);
    auto* scroll = view->AddComponent<ScrollView>();
    GameObject* content = scene.CreateObject("Content", view);
    // Anchored and pivoted at its top edge, the content grows downwards when its height is set,
    // which matches the rows' negative offsets.
    content->rect.anchorMin = {0, 1};
    content->rect.anchorMax = {1, 1};
    content->rect.pivot = {0.5f, 1};
    scroll->content = content;
    int slot = 0;
    // `slot` advances only when a row is built, so skipped upgrades leave no gap. `looks` is
    // indexed by the same position as `Upgrades` and needs an entry for each row that is built.
    for (int position = 0; position < static_cast<int>(manager.Upgrades.size()); ++position) {
        UpgradeBase* u = manager.Upgrades[static_cast<std::size_t>(position)];
        // A level nothing reads in this version is not sold; the upgrade keeps its stored level.
        if (!u || u->Currency != currency || !u->IsOffered()) continue;
        BuildRow(scene, content, position, slot++, manager, looks[static_cast<std::size_t>(position)], holds);
    }
    // Three rows make 3 * 162 + 12 = 498, and the last row ends at 474, so 24 units stay free
    // below it. With no rows the height is 12.
    content->rect.sizeDelta = {0, slot * (kRowHeight + kRowSpacing) + kRowSpacing};
    return view;
}

}  // namespace

// The eight buy-button states go into the manager's fields. The others are registered for their
// names alone, which `BuildUpgradesPanel` looks up, so the names in both places must match.
void RegisterButtonSprites(Scene& scene, UpgradesManager& m) {
    m.CoinsGreenBuyBtn = ButtonSprite(scene, "CoinsGreenBuyBtn", 0x27ae60);
    m.CoinsGrayBuyBtn = ButtonSprite(scene, "CoinsGrayBuyBtn", 0x6f7b88);
    m.GemsGreenBuyBtn = ButtonSprite(scene, "GemsGreenBuyBtn", 0x16a085);
    m.GemGrayBuyBtn = ButtonSprite(scene, "GemGrayBuyBtn", 0x5f6f80);
    m.CoinsGreenDarkBuyBtn = ButtonSprite(scene, "CoinsGreenDarkBuyBtn", 0x1b7a43);
    m.GemsGreenDarkBuyBtn = ButtonSprite(scene, "GemsGreenDarkBuyBtn", 0x0e6b59);
    m.CoinsGrayPressedBtn = ButtonSprite(scene, "CoinsGrayPressedBtn", 0x4a535d);
    m.GemsGrayPressedBtn = ButtonSprite(scene, "GemsGrayPressedBtn", 0x404b57);
    ButtonSprite(scene, "gunsActiveSpr", 0xe67e22, 300, 80);
    ButtonSprite(scene, "gunsUnactiveSpr", 0x3d4a60, 300, 80);
    ButtonSprite(scene, "starActiveSpr", 0x16a2b8, 300, 80);
    ButtonSprite(scene, "starUnactiveSpr", 0x3d4a60, 300, 80);
    ButtonSprite(scene, "x1PressedSpr", 0xf6c343, 120, 60);
    ButtonSprite(scene, "x1NormalSpr", 0x3d4a60, 120, 60);
    ButtonSprite(scene, "maxPressedSpr", 0xf6c343, 120, 60);
    ButtonSprite(scene, "maxNormalSpr", 0x3d4a60, 120, 60);
}

// The rim is the fill darkened to 60 percent and made opaque: a channel of 0.5 becomes 0.3. Both
// colours are captured by value, so the drawing function does not depend on this call's locals.
SpriteId IconSprite(Scene& scene, const std::string& name, Color fill) {
    SpriteRegistry* sprites = scene.services().sprites;
    if (!sprites) return 0;
    Color rim{fill.r * 0.6f, fill.g * 0.6f, fill.b * 0.6f, 1};
    return sprites->Add(name, [fill, rim] { return WeaponArt::Disc(fill, rim); });
}

GameObject* BuildUpgradesPanel(Scene& scene, GameObject* canvas, UpgradesManager& manager,
                               const std::vector<RowLook>& looks, ClickOnHoldHelper& holds) {
    // The top bar stays in sight above the panel, so the wallet shows while buying.
    GameObject* topBar = scene.FindByName("TopBar");
    float top = topBar ? topBar->rect.sizeDelta.y : 120;
    GameObject* panel = MakeStretched(scene, "UpgradesPanel", canvas);
    GameObject* backdrop = MakeStretched(scene, "Backdrop", panel);
    // The backdrop loses `top` units of height and moves down by half of that, so its lower edge
    // stays put and its upper edge drops by exactly `top`. The panel around it has no picture of
    // its own, so nothing is drawn over the top bar.
    backdrop->rect.sizeDelta = {0, -top};
    backdrop->rect.anchoredPosition = {0, -top * 0.5f};
    AddImage(backdrop, kPanel, true);

    Text(scene, "Title", backdrop, {0.5f, 1}, {0, -50}, {460, 70}, Localized(scene, "UPGRADES"), 48, kGold)
        ->bold = true;
    MakeButton(scene, "CloseButton", backdrop, {1, 1}, {-56, -50}, {84, 76}, 0, Color::Hex(0xc0392b), "X", 40)
        ->Bind("UpgradesManager.OnClick_CloseUpgradesPanel",
               [&manager] { manager.OnClick_CloseUpgradesPanel(); });

    auto* switcher = panel->AddComponent<SwitcherUI>();
    switcher->gunsActiveSpr = Sprite(scene, "gunsActiveSpr");
    switcher->gunsUnactiveSpr = Sprite(scene, "gunsUnactiveSpr");
    switcher->starActiveSpr = Sprite(scene, "starActiveSpr");
    switcher->starUnactiveSpr = Sprite(scene, "starUnactiveSpr");
    struct Tab {
        const char* name;
        const char* term;
        float x;
        SwitcherUI::UpgradeSwithState state;
    };
    // Both tabs start with the same unselected picture. The click handler copies the state instead
    // of referring to `t`, because `t` is gone once the loop ends.
    for (const Tab& t : {Tab{"CoinsTab", "COINS", -160, SwitcherUI::UpgradeSwithState::Coins},
                         Tab{"GemsTab", "GEMS", 160, SwitcherUI::UpgradeSwithState::Gems}}) {
        Button* b = MakeButton(scene, t.name, backdrop, {0.5f, 1}, {t.x, -135}, {300, 76},
                               Sprite(scene, "gunsUnactiveSpr"), kRow, Localized(scene, t.term), 32);
        b->Bind("SwitcherUI.OnClick_Switch", [switcher, s = t.state] { switcher->OnClick_Switch(s); });
        Image* img = b->gameObject().GetComponent<Image>();
        (t.state == SwitcherUI::UpgradeSwithState::Coins ? switcher->gunsImg : switcher->starsImg) = img;
    }

    GameObject* factorGO = Make(scene, "BuyingFactor", backdrop, {0.5f, 1}, {0, -222}, {680, 64});
    auto* factor = factorGO->AddComponent<BuyingFactor>();
    factor->x1NormalSpr = Sprite(scene, "x1NormalSpr");
    factor->x1PressedSpr = Sprite(scene, "x1PressedSpr");
    factor->maxNormalSpr = Sprite(scene, "maxNormalSpr");
    factor->maxPressedSpr = Sprite(scene, "maxPressedSpr");
    Text(scene, "BuyLabel", factorGO, {0, 0.5f}, {170, 0}, {320, 60}, Localized(scene, "BUY AT ONCE"), 28,
         kDim, Label::Align::Left);
    struct Half {
        const char* name;
        const char* text;
        float x;
        int index;
    };
    // `h.x - 70` counts from the strip's middle and gives 130 and 260, so the two buttons, 120
    // wide, cover 70 to 190 and 200 to 320. The label beside them ends at -10. `index` is the
    // value passed to the factor's switch.
    for (const Half& h : {Half{"x1Button", "x1", 200, 0}, Half{"MaxButton", "MAX", 330, 1}}) {
        Button* b = MakeButton(scene, h.name, factorGO, {0.5f, 0.5f}, {h.x - 70, 0}, {120, 60},
                               Sprite(scene, "x1NormalSpr"), kRow, h.text, 30);
        b->Bind("BuyingFactor.OnClick_Switch", [factor, i = h.index] { factor->OnClick_Switch(i); });
        (h.index == 0 ? factor->x1Image : factor->maxImage) = b->gameObject().GetComponent<Image>();
    }
    // This comes after the pictures and both images are assigned, so the first refresh has them to
    // work with.
    factor->UpdateUI();
    manager.BuyingFactor = factor;

    // The lists end above the banner strip, so the banner never hides the last rows.
    constexpr float kListTop = 262, kListBottom = 14 + widgets::kBannerHeight;
    switcher->coinsUpgradesView = BuildView(scene, backdrop, "coinsUpgradesView", Currency::Coins, kListTop,
                                            kListBottom, manager, looks, holds);
    switcher->gemsUpgradesView = BuildView(scene, backdrop, "gemsUpgradesView", Currency::Gems, kListTop,
                                           kListBottom, manager, looks, holds);
    // The first switch comes after the tab images and both views are assigned, so the coins tab is
    // chosen with its parts in place, before the panel is first opened.
    switcher->OnClick_Switch(SwitcherUI::UpgradeSwithState::Coins);
    manager.upgradesPanel = panel;
    panel->SetActive(false);
    return panel;
}

GameObject* BuildUpgradesButton(Scene& scene, GameObject* canvas, UpgradesManager& manager) {
    GameObject* o = widgets::MakeInSlot(scene, *canvas, "UpgradesButton", widgets::slots::UpgradesButton);
    const Rect& area = widgets::slots::UpgradesButton.rect;
    AddImage(o, Color{}, true,
             ButtonSprite(scene, "UpgradesButtonSpr", 0x2980b9, static_cast<int>(area.w),
                          static_cast<int>(area.h)));
    AddChildLabel(scene, o, Localized(scene, "UPGRADES"), 21, kWhite)->bold = true;
    o->AddComponent<Button>()->Bind("UpgradesManager.OnClick_OpenUpgradesPanel",
                                    [&manager] { manager.OnClick_OpenUpgradesPanel(); });
    return o;
}

// A shortcut is a column of the bar: its level label over its hold-to-buy button, both placed from
// the column's middle at the heights the tablet layout gives them (MapSettings), and the column
// lowered so the button's lower edge meets the bar's.
constexpr float kShortcutGap = 8;
constexpr float kShortcutWidth = (widgets::slots::UpgradeShortcuts.rect.w - 2 * kShortcutGap) / 3;
constexpr float kShortcutDetailsHeight = 30;
constexpr float kShortcutButtonHeight = 77.4f;
// A button's centre sits at `kShortcutButtonY` in its column. Lowering the column by this amount
// leaves that centre half a button's height above the bar's lower edge, so the two edges meet.
constexpr float kShortcutDrop =
    widgets::slots::UpgradeShortcuts.rect.h / 2 + MapSettings::kShortcutButtonY - kShortcutButtonHeight / 2;
// `kShortcutDetailsY` is the label's lower edge, because the label's pivot is at its bottom, so
// the button's upper edge can be compared with it directly.
static_assert(MapSettings::kShortcutButtonY + kShortcutButtonHeight / 2 <= MapSettings::kShortcutDetailsY,
              "a shortcut's button reaches into its level label");
static_assert(MapSettings::kShortcutDetailsY + kShortcutDetailsHeight - kShortcutDrop <=
                  widgets::slots::UpgradeShortcuts.rect.h / 2,
              "a shortcut's level label reaches out of the bar");

std::vector<UpgradeUIItem*> BuildShortcuts(Scene& scene, GameObject* canvas, UpgradesManager& manager,
                                           ClickOnHoldHelper& holds) {
    GameObject* bar =
        widgets::MakeInSlot(scene, *canvas, "UpgradeShortcuts", widgets::slots::UpgradeShortcuts);
    const float pitch = kShortcutWidth + kShortcutGap;
    struct Shortcut {
        const char* group;
        const char* details;
        const char* button;
        const char* marker;
        const char* term;
        int position;
        float x;
        Image** buttonField;
        GameObject** markerField;
    };
    // The order matters: the columns run from left to right, and the code after the loop picks
    // parts by number, with 1 for the weapon column. If the table is reordered, those indexes have
    // to change with it. The last two members point at manager fields that the loop fills in.
    const Shortcut shortcuts[] = {
        {"fasterWeapons", "fasterWeaponsDetailsRT", "fasterBoxesLevelButton", "speedNotification", "SPEED",
         UpgradesManager::kFasterBoxes, -pitch, &manager.fasterBoxesLevelButton, &manager.speedNotification},
        {"weaponsUpgrade", "weaponsUpgradeDetailsRT", "upgradeWeaponLevelButton", "weaponNotification",
         "WEAPON", UpgradesManager::kBetterBoxes, 0, &manager.upgradeWeaponLevelButton,
         &manager.weaponNotification},
        {"profit", "profitDetailsRT", "profitLevelButton", "profitNotification", "PROFIT",
         UpgradesManager::kProfit, pitch, &manager.profitLevelButton, &manager.profitNotification},
    };
    std::vector<UpgradeUIItem*> items;
    GameObject* parts[3][2] = {};
    for (const Shortcut& s : shortcuts) {
        UpgradeBase* upgrade = manager.Upgrades[static_cast<std::size_t>(s.position)];
        GameObject* group = Make(scene, s.group, bar, {0.5f, 0.5f}, {s.x, -kShortcutDrop},
                                 {kShortcutWidth, widgets::slots::UpgradeShortcuts.rect.h});
        auto* item = group->AddComponent<UpgradeUIItem>();
        item->currency = upgrade->Currency;
        item->upgrade = upgrade;

        GameObject* details = Make(scene, s.details, group, {0.5f, 0.5f}, {0, MapSettings::kShortcutDetailsY},
                                   {kShortcutWidth, kShortcutDetailsHeight});
        details->rect.pivot = {0.5f, 0};
        AddImage(details, Color::Hex(0x142030, 0.85f), false);
        Text(scene, "Title", details, {0, 0.5f}, {57, 0}, {102, 30}, Localized(scene, s.term), 17, kWhite,
             Label::Align::Left)
            ->bold = true;
        Label* level = Text(scene, "simpleVersionLevelText", details, {1, 0.5f}, {-39, 0}, {66, 30}, "", 18,
                            kGold, Label::Align::Right);
        level->bold = true;
        // The level label is handed to the upgrade by its concrete type. A cast that does not
        // match gives null and is skipped, so one loop body serves all three columns.
        if (auto* faster = dynamic_cast<FasterBoxes*>(upgrade)) faster->simpleVersionLevelText = level;
        if (auto* better = dynamic_cast<BetterBoxes*>(upgrade)) better->simpleVersionLevelText = level;
        if (auto* profit = dynamic_cast<Upgrades::For_Coins::Profit*>(upgrade))
            profit->simpleVersionProfitText = level;

        GameObject* button = Make(scene, s.button, group, {0.5f, 0.5f}, {0, MapSettings::kShortcutButtonY},
                                  {kShortcutWidth, kShortcutButtonHeight});
        MakeBuyButton(scene, button, item, manager, holds, 20);
        // Only the shortcuts carry a notification marker, so only their holds get this flag.
        button->GetComponent<ClickOnHold>()->updateNotificationIcon = true;
        item->plusOneParent = Make(scene, "plusOneParent", group, {0.5f, 0.5f}, {0, 70}, {10, 10});

        GameObject* marker = Make(scene, s.marker, button, {1, 1}, {-6, -6}, {34, 34});
        AddImage(marker, kRed, false);
        Text(scene, "Text", marker, {0.5f, 0.5f}, {}, {34, 34}, "!", 24, kWhite)->bold = true;
        marker->SetActive(false);

        *s.buttonField = button->GetComponent<Image>();
        *s.markerField = marker;
        // The profit shortcut sells what its row sells, so it goes where the row is not offered.
        if (!upgrade->IsOffered()) group->SetActive(false);
        // A hidden column is recorded all the same, so the indexes stay in step with the table and
        // the returned list holds all three items.
        parts[items.size()][0] = details;
        parts[items.size()][1] = button;
        items.push_back(item);
        manager.extraItems.push_back(item);
    }
    if (MapSettings* layout = MapSettings::Instance) {
        layout->fasterWeaponsDetailsRT = parts[0][0];
        layout->fasterWeaponsButtonRT = parts[0][1];
        layout->weaponsUpgradeDetailsRT = parts[1][0];
        layout->weaponsUpgradeButtonRT = parts[1][1];
        layout->profitDetailsRT = parts[2][0];
        layout->profitButtonRT = parts[2][1];
    }

    // The pointing hand over the weapon-tier shortcut: drawn over its level label while it shows.
    GameObject* weapon = &items[1]->gameObject();
    // The hand has the label's size, and its centre lies half a label's height above the label's
    // lower edge, so it covers the label exactly. It is added to the same column after the label,
    // which places it later among the children.
    GameObject* finger = Make(scene, "upgradeWeaponsFinger", weapon, {0.5f, 0.5f},
                              {0, MapSettings::kShortcutDetailsY + kShortcutDetailsHeight / 2},
                              {kShortcutWidth, kShortcutDetailsHeight});
    AddImage(finger, Color::Hex(0xff7a2f), false);
    AddChildLabel(scene, finger, Localized(scene, "TAP!"), 20, kWhite)->bold = true;
    finger->SetActive(false);
    // The helper sits on the column, not on the hand, which starts inactive. The manager gets a
    // pointer to it, and so does the weapon upgrade if it is a `BetterBoxes`.
    auto* hint = weapon->AddComponent<UpgradeWeaponsFingerHelper>();
    hint->finger = finger;
    manager.upgradeWeaponsFingerHelper = hint;
    if (auto* better = dynamic_cast<BetterBoxes*>(items[1]->upgrade))
        better->upgradeWeaponsFingerHelper = hint;
    return items;
}

GameObject* BuildOfferPanel(Scene& scene, GameObject* canvas, UpgradeForVideoIfNotEnoughCoins& offer) {
    GameObject* box = nullptr;
    GameObject* panel = MakePopup(scene, canvas, "UpgradeForVideoPanel", {600, 560}, box);
    AddAppearClip(panel, box, 0.6f, 0.3f);
    GameObject* coin = Make(scene, "CoinIcon", box, {0.5f, 1}, {0, -110}, {130, 130});
    AddImage(coin, Color{}, false, CoinSprite(scene));
    // The text starts empty and `offer` keeps the label, so the wording can be set when an offer
    // is made.
    offer.description = Text(scene, "description", box, {0.5f, 0.5f}, {0, 10}, {520, 150}, "", 36, kWhite);
    offer.description->bold = true;
    MakeButton(scene, "WatchButton", box, {0.5f, 0}, {0, 95}, {340, 100}, 0, kVideo,
               Localized(scene, "WATCH VIDEO"), 34)
        ->Bind("UpgradeForVideoIfNotEnoughCoins.OnClick_WatchVideo",
               [&offer] { offer.OnClick_WatchVideo(); });
    MakeButton(scene, "CloseButton", box, {1, 1}, {-40, -40}, {64, 64}, 0, Color::Hex(0xc0392b), "X", 32)
        ->Bind("UpgradeForVideoIfNotEnoughCoins.OnCloseUpgradesPanel",
               [&offer] { offer.OnCloseUpgradesPanel(); });
    offer.panel = panel;
    return panel;
}

GameObject* BuildSuperUpgradePanel(Scene& scene, GameObject* canvas, SuperUpgrade& super) {
    GameObject* box = nullptr;
    GameObject* panel = MakePopup(scene, canvas, "SuperUpgradeReward", {560, 600}, box);
    Text(scene, "Title", box, {0.5f, 1}, {0, -60}, {500, 70}, Localized(scene, "SUPER UPGRADE!"), 46, kGold)
        ->bold = true;
    GameObject* icon = Make(scene, "iconImage", box, {0.5f, 0.5f}, {0, 50}, {200, 200});
    super.iconImage = AddImage(icon, Color{}, false);
    // The picture and the amount each have their own clip that grows from scale 0, so they can be
    // popped separately. The popup's box has none and appears at full size.
    AddAppearClip(icon, icon, 0, 0.4f);
    GameObject* text = Make(scene, "rewardText", box, {0.5f, 0.5f}, {0, -110}, {400, 90});
    super.rewardText = AddLabel(text, "", 72, Color::Hex(0x7dff7a));
    super.rewardText->bold = true;
    AddAppearClip(text, text, 0, 0.4f);
    MakeButton(scene, "GetRewardButton", box, {0.5f, 0}, {0, 80}, {280, 90}, 0, Color::Hex(0x27ae60),
               Localized(scene, "GET"), 36)
        ->Bind("SuperUpgrade.OnClick_GetReward", [&super] { super.OnClick_GetReward(); });
    super.reward = panel;
    return panel;
}

// Each call makes a new label in the middle of `parent`. It is not stored, animated or removed
// here; the returned object leaves that to the caller.
GameObject* MakePlusOne(Scene& scene, GameObject* parent) {
    GameObject* o = Make(scene, "PlusOne", parent, {0.5f, 0.5f}, {0, 0}, {120, 60});
    AddLabel(o, "+1", 48, Color::Hex(0x7dff7a))->bold = true;
    return o;
}

}  // namespace mf::upgradesui
