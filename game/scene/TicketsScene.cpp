/*
 * Builds the tickets feature: the entry button, the events bar, the tickets panel with its rows
 * and the panels that go with it. BuildTicketsScene puts the components on one holder object,
 * links them to one another and to the board's singletons, and then passes them to the builders,
 * which store the labels, images and pictures they make in the components' fields. After that the
 * panels are slid under earlier ones, listed with the UI manager and given back actions, and two
 * kinds of video get their payers. Singletons are read during the build, so what exists at that
 * moment decides which links are made.
 */
#include "game/scene/TicketsScene.h"

#include <algorithm>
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
#include "game/board/MapSettings.h"
#include "game/board/MinionsManager.h"
#include "game/board/UIManager.h"
#include "game/boosts/DoubleCoinsProduction.h"
#include "game/events/BoostedProduction.h"
#include "game/events/ClaimTicketsEffect.h"
#include "game/events/DropWeaponBox.h"
#include "game/events/EventsOrderUI.h"
#include "game/events/ExtendBonusForVideo.h"
#include "game/events/FastForwardTime.h"
#include "game/events/FasterWeaponDrop.h"
#include "game/events/MagnetMerge.h"
#include "game/events/TicketActivated.h"
#include "game/events/TicketForVideo.h"
#include "game/events/Tickets.h"
#include "game/events/WeaponBoxManager.h"
#include "game/progression/UpgradesManager.h"
#include "game/scene/SceneWidgets.h"
#include "game/scene/ShopWidgets.h"
#include "game/scene/WeaponArt.h"

namespace mf {
namespace {

using json = nlohmann::json;
using namespace widgets;
namespace slots = widgets::slots;

const Color kWhite{1, 1, 1, 1};
const Color kGold = Color::Hex(0xf6c343);
const Color kPale = Color::Hex(0xc8d6e5);
const Color kActive = Color::Hex(0x7dff7a);
// Side of an icon of the events bar, the width of its column.
constexpr float kEventIconSide = 72;

// Sprite ids shared by the builders below, filled once by RegisterArt and then passed along as
// const. An id of 0 means no picture.
struct Art {
    SpriteId box = 0, row = 0, rowGray = 0, plate = 0, bannerPlate = 0, red = 0;
    // Buttons of the rows (164 x 80) and the wide ones of the panels (300 x 96).
    SpriteId green = 0, gray = 0, orange = 0, greenWide = 0, grayWide = 0, orangeWide = 0;
    SpriteId ticket = 0, magnet = 0, bolt = 0, forward = 0, play = 0, x3 = 0, crate = 0, coin = 0, rays = 0,
             dot = 0;
};

// Registers the feature's pictures, or picks up those already known by the same name, and returns
// their ids. It must run before any builder, and after the builder that registers "crate" if the
// real crate picture is wanted.
Art RegisterArt(Scene& scene) {
    SpriteRegistry& reg = widgets::SpritesOf(scene);
    // Pictures are drawn at the size they are shown at, so corners and rims stay even.
    auto rounded = [&reg](const char* name, std::uint32_t fill, std::uint32_t rim, int w, int h) {
        // The colours are turned into values here and captured by copy, so the maker needs nothing
        // from this call when it runs. Corners have radius 14 and the rim is 3 wide at any size.
        Color f = Color::Hex(fill), r = Color::Hex(rim);
        return reg.Add(name, [f, r, w, h] { return WeaponArt::RoundedRect(w, h, f, r, 14, 3, false); });
    };
    // Large plates are flat: they fill their whole rect.
    auto flat = [&reg](const char* name, std::uint32_t fill) {
        Color c = Color::Hex(fill);
        return reg.Add(name, [c] {
            // A 4 x 4 picture in one colour: 16 pixels of 4 channels each. A single colour looks
            // the same at any stretch, so a tiny picture serves a panel of any size.
            SpritePixels px;
            px.width = px.height = 4;
            for (int i = 0; i < 16; ++i)
                for (float v : {c.r, c.g, c.b, c.a}) px.rgba.push_back(static_cast<std::uint8_t>(v * 255));
            return px;
        });
    };
    Art a;
    a.box = flat("TicketsPanelBox", 0x2c3e50);
    a.row = flat("TicketsRow", 0x3b5369);
    a.rowGray = flat("TicketsRowGray", 0x4a5158);
    // The sizes given from here on repeat the rects used by the builders: 72 for an events bar
    // icon, 196 x 96 for the running boost's plate, 84 for a row icon. Change a rect and its size
    // here together, or the rim and corners get stretched.
    a.plate = rounded("TicketsEventPlate", 0x1a252f, 0x0e151b, 72, 72);
    a.bannerPlate = rounded("TicketsBannerPlate", 0x1a252f, 0x0e151b, 196, 96);
    a.x3 = rounded("TicketsX3", 0x8e44ad, 0x6c3483, 84, 84);
    a.red = shopui::ButtonSprite(scene, "TicketsCloseButton", 0xc0392b, 72, 72);
    a.green = shopui::ButtonSprite(scene, "TicketsButtonGreen", 0x27ae60, 164, 80);
    a.gray = shopui::ButtonSprite(scene, "TicketsButtonGray", 0x95a5a6, 164, 80);
    a.orange = shopui::ButtonSprite(scene, "TicketsButtonOrange", 0xe67e22, 164, 80);
    a.greenWide = shopui::ButtonSprite(scene, "TicketsButtonGreenWide", 0x27ae60, 300, 96);
    a.grayWide = shopui::ButtonSprite(scene, "TicketsButtonGrayWide", 0x95a5a6, 300, 96);
    a.orangeWide = shopui::ButtonSprite(scene, "TicketsButtonOrangeWide", 0xe67e22, 300, 96);
    a.ticket =
        reg.Add("Ticket", [] { return WeaponArt::Ticket(Color::Hex(0xf39c12), Color::Hex(0xa04000)); });
    a.magnet =
        reg.Add("Magnet", [] { return WeaponArt::Magnet(Color::Hex(0xe74c3c), Color::Hex(0xecf0f1)); });
    a.bolt = reg.Add("Bolt", [] { return WeaponArt::Bolt(Color::Hex(0xf1c40f)); });
    a.forward = reg.Add("FastForward", [] { return WeaponArt::Arrows(Color::Hex(0x5dade2), 2); });
    a.play = reg.Add("PlayMark", [] { return WeaponArt::Arrows(Color::Hex(0xffffff), 1); });
    a.dot = reg.Add("NotificationDot",
                    [] { return WeaponArt::Disc(Color::Hex(0xe74c3c), Color::Hex(0xffffff)); });
    // Shared pictures: the same name gives the same picture as the other builders'.
    a.coin = shopui::CoinSprite(scene);
    a.rays = reg.Add("Rays", [] { return WeaponArt::Burst(Color::Hex(0xffe680), 16); });
    // The crate is just looked up, not drawn here. If no earlier builder registered it, the orange
    // button picture stands in, so the delivery row and its panel still show something.
    a.crate = reg.Find("crate");
    if (a.crate == 0) a.crate = a.orange;
    return a;
}

// Makes an object that shows a picture and reacts to taps. The image is the raycast target the tap
// lands on, and callers later fetch it with GetComponent<Image> to swap its picture. `action` is
// the name the handler is bound under.
Button* MakeButton(Scene& scene, const char* name, GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 size,
                   SpriteId sprite, std::string action, std::function<void()> onClick) {
    GameObject* o = Make(scene, name, parent, anchor, pos, size);
    AddImage(o, sprite, kWhite, true);
    auto* button = o->AddComponent<Button>();
    button->Bind(std::move(action), std::move(onClick));
    return button;
}

Label* MakeText(Scene& scene, const char* name, GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 size,
                std::string_view text, float font, Color color, Label::Align align = Label::Align::Center) {
    Label* label = AddLabel(Make(scene, name, parent, anchor, pos, size), text, font, color);
    label->align = align;
    return label;
}

// Pictures do not take taps, so one laid on a button lets the tap through to the button. The
// proportions are kept, so the rect is a limit and not the exact size.
GameObject* MakePicture(Scene& scene, const char* name, GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 size,
                        SpriteId sprite) {
    GameObject* o = Make(scene, name, parent, anchor, pos, size);
    AddImage(o, sprite, kWhite, false)->preserveAspect = true;
    return o;
}

// A full-screen panel: a backdrop that takes every tap and a box in the middle.
GameObject* MakePanel(Scene& scene, const char* name, GameObject& canvas, Vec2 boxSize, const Art& art,
                      GameObject*& box) {
    GameObject* panel = MakeStretched(scene, name, &canvas);
    AddImage(panel, Color::Hex(0x000000, 0.75f), true);
    box = Make(scene, "Box", panel, {0.5f, 0.5f}, {0, 0}, boxSize);
    AddImage(box, art.box, kWhite, true);
    panel->SetActive(false);
    return panel;
}

void AddCloseButton(Scene& scene, GameObject* box, const Art& art, std::string action,
                    std::function<void()> fn) {
    // The button is 72 wide and its centre lies 42 in from the box's top right corner, which
    // leaves a margin of 6 on both sides.
    Button* close = MakeButton(scene, "CloseButton", box, {1, 1}, {-42, -42}, {72, 72}, art.red,
                               std::move(action), std::move(fn));
    AddLabel(MakeStretched(scene, "Text", &close->gameObject()), "X", 40, kWhite)->bold = true;
}

// A pop-in from nothing, for panels' parts.
void AddAppearClip(Animator* anim, Vec2 restPosition) {
    anim->AddClip("Appear", 0.35f, [restPosition](GameObject& o) {
        // The object may come from another clip, such as MoveToTop, that left it moved and shrunk
        // or is still running. Old tweens are stopped and the position is put back first,
        // otherwise a second showing would start from where the first one ended.
        o.scene().tweens().Kill(&o);
        o.rect.anchoredPosition = restPosition;
        o.rect.scale = {0.2f, 0.2f};
        o.scene().tweens().Scale(&o, {1, 1}, 0.35f).SetEase(Ease::OutBack);
    });
}

// A row of the tickets panel: its picture, title and description on a plate.
struct Row {
    GameObject* root = nullptr;
    Label* description = nullptr;
    Image* plate = nullptr;
};

// Where the tickets panel's rows go: the first row's centre below the box's top, the step between
// rows and a row's height.
constexpr float kFirstRowY = -232, kRowStep = 124, kRowHeight = 112;

// The box's height for a number of rows, with a margin under the last one.
float TicketsBoxHeight(int rows) {
    // Distance to the first row's centre, the steps to the last row, half a row and a margin of
    // 24. For 7 rows that is 232 + 744 + 56 + 24 = 1056, and for 6 rows 932.
    return -kFirstRowY + kRowStep * static_cast<float>(rows - 1) + kRowHeight / 2 + 24;
}

// Builds the common part of a row; the caller adds the button on the right. `slot` counts from 0,
// so slot 6 has its centre at -232 - 6 * 124 = -976. With a height of 112 and a step of 124,
// neighbours stay 12 apart.
Row MakeRow(Scene& scene, GameObject* box, const char* name, int slot, SpriteId icon, const Art& art,
            std::string_view title, std::string_view description) {
    Row row;
    row.root = Make(scene, name, box, {0.5f, 1}, {0, kFirstRowY - kRowStep * static_cast<float>(slot)},
                    {620, kRowHeight});
    row.plate = AddImage(row.root, art.row, kWhite, false);
    MakePicture(scene, "Icon", row.root, {0, 0.5f}, {58, 0}, {84, 84}, icon);
    Label* titleText = MakeText(scene, "Title", row.root, {0, 0.5f}, {270, 26}, {290, 40}, title, 28, kWhite,
                                Label::Align::Left);
    titleText->bold = true;
    // One line, so a long title ("WEAPONS DELIVERY") never runs into the description under it.
    titleText->shrinkToFit = true;
    // Title, description and timer share the left part as three lines. The description covers 9
    // above to 21 below the row's middle and the timer of MakeRowTimer starts 20 below, so a
    // larger font or height here runs into it.
    row.description = MakeText(scene, "Description", row.root, {0, 0.5f}, {270, -6}, {290, 30}, description,
                               19, kPale, Label::Align::Left);
    return row;
}

// The price button on the right of a row: a ticket and the price; grey while the balance does not
// cover the price.
Button* MakePriceButton(Scene& scene, GameObject* row, const char* name, const Art& art, std::string action,
                        std::function<void()> fn, TicketsBoost* boost, Tickets* tickets) {
    Button* b = MakeButton(scene, name, row, {1, 0.5f}, {-92, 0}, {164, 80}, art.green, std::move(action),
                           std::move(fn));
    MakePicture(scene, "Ticket", &b->gameObject(), {0, 0.5f}, {46, 0}, {62, 50}, art.ticket);
    boost->costText =
        MakeText(scene, "costText", &b->gameObject(), {0.5f, 0.5f}, {26, 0}, {80, 60}, "1", 38, kWhite);
    boost->costText->bold = true;
    boost->priceButton = b->gameObject().GetComponent<Image>();
    boost->priceColorfulSpr = art.green;
    boost->priceGraySpr = art.gray;
    // Joining this list is what makes the balance reach the price button. A boost left out would
    // keep the green picture it starts with, whatever the balance. A null `tickets` skips the
    // step.
    if (tickets) tickets->pricedBoosts.push_back(boost);
    return b;
}

// The row's timer, under the description, in green.
Label* MakeRowTimer(Scene& scene, GameObject* row) {
    // Returned empty and visible; the caller stores it in the component that writes the time into
    // it.
    Label* timer = MakeText(scene, "timerText", row, {0, 0.5f}, {270, -34}, {290, 28}, "", 22, kActive,
                            Label::Align::Left);
    timer->bold = true;
    return timer;
}

// --- the main screen ------------------------------------------------------------------------------

GameObject* BuildEntry(Scene& scene, GameObject& canvas, Tickets* tickets, const Art& art) {
    // Builds the tickets button of the main screen with the balance written on the ticket. It
    // starts hidden, with its dot hidden too, and Tickets gets both objects to show them when they
    // are due.
    GameObject* o = MakeInSlot(scene, canvas, "ticketsButton", slots::LevelRowRight);
    AddImage(o, art.ticket, kWhite, true)->preserveAspect = true;
    o->AddComponent<Button>()->Bind("Tickets.OnClick_Open", [tickets] { tickets->OnClick_Open(); });
    tickets->ticketsCountText2 = MakeText(scene, "ticketsCountText2", o, {0.5f, 0.5f}, {-6, 0}, {56, 40}, "0",
                                          28, Color::Hex(0x5a2a00));
    tickets->ticketsCountText2->bold = true;
    // The dot sits inside the slot's top-right corner.
    GameObject* dot = MakePicture(scene, "notificationIcon", o, {1, 1}, {-11, -11}, {22, 22}, art.dot);
    dot->SetActive(false);
    tickets->notificationIcon = dot;
    o->SetActive(false);
    tickets->ticketsButton = o;
    return o;
}

// One icon of the events bar: a plate with a picture and the time left under it.
GameObject* MakeEventIcon(Scene& scene, GameObject* bar, const char* name, SpriteId icon, const Art& art,
                          EventsOrderUI* order, Label*& timerLabel) {
    // The position is left at zero because the bar's grid places the icon. Inside the 72 units the
    // picture covers 4 to 44 from the top and the timer 46 to 70, so the two do not touch.
    GameObject* o = Make(scene, name, bar, {0, 1}, {}, {kEventIconSide, kEventIconSide});
    AddImage(o, art.plate, kWhite, false);
    MakePicture(scene, "Icon", o, {0.5f, 1}, {0, -24}, {40, 40}, icon);
    timerLabel = MakeText(scene, "eventTimer", o, {0.5f, 0}, {0, 14}, {70, 24}, "00:00", 19, kActive);
    timerLabel->bold = true;
    // The signal gets its order component before the icon is switched off, so it is linked by the
    // time the icon is first shown.
    o->AddComponent<EventEnableSignal>()->eventsOrderUI = order;
    o->SetActive(false);
    return o;
}

// The events bar: the column left of the board, icons from its top edge down.
GameObject* BuildEventsBar(Scene& scene, GameObject& canvas, Tickets* tickets, MagnetMerge* magnet,
                           FasterWeaponDrop* faster, const Art& art) {
    GameObject* bar = MakeInSlot(scene, canvas, "eventsUI", slots::LeftColumn);
    auto* grid = bar->AddComponent<GridLayoutGroup>();
    // One column of 72-unit cells with gaps of 8, so the second icon starts 80 below the first.
    grid->cellSize = {kEventIconSide, kEventIconSide};
    grid->spacing = {0, 8};
    grid->columns = 1;
    auto* order = bar->AddComponent<EventsOrderUI>();
    // The one call fills two fields of the event: the returned object becomes its indicator and
    // the label lands in eventTimer. Both icons report to the same order component on the bar.
    magnet->magnetTimerIndicator =
        MakeEventIcon(scene, bar, "magnetTimerIndicator", art.magnet, art, order, magnet->eventTimer);
    faster->eventIcon =
        MakeEventIcon(scene, bar, "FasterWeaponDropIcon", art.bolt, art, order, faster->eventTimer);
    bar->SetActive(false);
    tickets->eventsUI = bar;
    // The board's layout puts the bar at its device's height.
    if (MapSettings::Instance) MapSettings::Instance->eventsRT = bar;
    return bar;
}

// --- the tickets panel ----------------------------------------------------------------------------

void BuildClaimRow(Scene& scene, GameObject* box, Tickets* tickets, Tickets::Timer* cooldown,
                   const Art& art) {
    Row row = MakeRow(scene, box, "ClaimRow", 0, art.ticket, art, Localized(scene, "FREE TICKETS"), "");
    // The row is made with an empty description because this label serves as the cooldown's own
    // text line.
    cooldown->nextTicketIn = row.description;
    cooldown->timerText = MakeRowTimer(scene, row.root);
    Button* claim =
        MakeButton(scene, "claimTicketButton", row.root, {1, 0.5f}, {-92, 0}, {164, 80}, art.green,
                   "Tickets.Timer.OnClick_Claim", [cooldown] { cooldown->OnClick_Claim(); });
    GameObject* o = &claim->gameObject();
    cooldown->claimTicketButton = o->GetComponent<Image>();
    cooldown->claimTicketColorfulSpr = art.green;
    cooldown->claimTicketGraySpr = art.gray;
    tickets->claimTicketIcon =
        MakePicture(scene, "claimTicketIcon", o, {0, 0.5f}, {40, 0}, {52, 42}, art.ticket);
    tickets->ClaimTicketsText =
        MakeText(scene, "ClaimTicketsText", o, {0.5f, 0.5f}, {22, 0}, {100, 60}, "+5", 38, kWhite);
    tickets->ClaimTicketsText->bold = true;
    GameObject* mark = MakePicture(scene, "exclamation", o, {1, 1}, {-4, -4}, {34, 34}, art.dot);
    AddLabel(MakeStretched(scene, "Text", mark), "!", 24, kWhite)->bold = true;
    tickets->exclamation = mark;
    // While a claim is due the button rocks gently.
    auto* anim = o->AddComponent<Animator>();
    // Starts at -4 degrees and swings to 4 and back without end. Setting the start angle first
    // keeps the swing even when the clip is played while the button stands at another angle.
    anim->AddClip("StartRotate", 0.4f, [](GameObject& g) {
        g.scene().tweens().Kill(&g);
        g.rect.rotation = -4;
        g.scene().tweens().Rotate(&g, 4, 0.4f).SetLoops(-1, true).SetEase(Ease::InOutSine);
    });
    // The rocking never finishes by itself, so the tween has to be stopped here before the angle
    // is set back; otherwise the next step of the tween would turn the button again.
    anim->AddClip("StopRotate", 0, [](GameObject& g) {
        g.scene().tweens().Kill(&g);
        g.rect.rotation = 0;
    });
    tickets->claimButtonAnimator = anim;
}

void BuildVideoRow(Scene& scene, GameObject* box, TicketForVideo* video, const Art& art) {
    Row row = MakeRow(scene, box, "TicketForVideoRow", 1, art.play, art, Localized(scene, "+1 TICKET"),
                      Localized(scene, "for a video"));
    // Despite its name, watchButtonImg is the plate of the whole row, and greenSpr and graySpr are
    // the two plate pictures. The button's own orange and grey pictures are given to the video
    // buttons further down.
    video->watchButtonImg = row.plate;
    video->greenSpr = art.row;
    video->graySpr = art.rowGray;
    // The picture and the description go with the videos left; the lock shows its clock instead.
    GameObject* icon = row.root->Find("Icon");
    // Once the description is a child of the icon, switching the icon off hides both with one
    // call. The row's timer stays on the row itself and can still show.
    row.description->gameObject().SetParent(icon);
    video->icon = icon;
    // The count sits on a dot at the upper right of the icon, on an object of its own, so it can
    // be hidden apart from the icon.
    GameObject* marker = MakePicture(scene, "ticketsCount", row.root, {0, 0.5f}, {96, 30}, {36, 36}, art.dot);
    video->ticketsCountText = AddLabel(MakeStretched(scene, "Text", marker), "5", 22, kWhite);
    video->ticketsCountText->bold = true;
    video->ticketsCount = marker;
    video->timerText = MakeRowTimer(scene, row.root);
    Button* watch = MakeButton(scene, "watchButton", row.root, {1, 0.5f}, {-92, 0}, {164, 80}, art.orange,
                               "TicketForVideo.OnClick_Watch", [video] { video->OnClick_Watch(); });
    AddLabel(MakeStretched(scene, "Text", &watch->gameObject()), Localized(scene, "WATCH"), 30, kWhite)
        ->bold = true;
    video->watchButton = &watch->gameObject();
    // The singleton is looked up once, here. Video buttons created after this build do not get to
    // know this button, so they have to be in the scene first.
    if (Ads::VideoButtonsState* buttons = Ads::VideoButtonsState::Instance)
        buttons->Register(watch, nullptr, art.orange, art.gray);
}

// The row of a boost that runs for a while, bought on the spot: its price button and its timer.
Row MakeTimedBoostRow(Scene& scene, GameObject* box, const char* name, int slot, SpriteId icon,
                      const Art& art, std::string_view title, std::string_view description,
                      const char* buttonName, std::string action, TimedTicketBoost* boost, Tickets* tickets) {
    Row row = MakeRow(scene, box, name, slot, icon, art, title, description);
    MakePriceButton(
        scene, row.root, buttonName, art, std::move(action), [boost] { boost->OnClick_Activate(); }, boost,
        tickets);
    boost->timerText = MakeRowTimer(scene, row.root);
    return row;
}

// Builds rows 2 to 6. The slots are fixed numbers that follow the claim row (0) and the video row
// (1), so a new row needs a free slot and a matching row count in BuildTicketsPanel.
void BuildBoostRows(Scene& scene, GameObject* box, const TicketsObjects& t, TicketActivated* banner,
                    const Art& art) {
    MakeTimedBoostRow(scene, box, "MagnetRow", 2, art.magnet, art, Localized(scene, "MAGNET MERGE"),
                      Localized(scene, "Equal weapons merge alone"), "MagnetMergeButton",
                      "MagnetMerge.OnClick_Activate", t.magnet, t.tickets);
    Row f = MakeTimedBoostRow(scene, box, "FasterWeaponDropRow", 3, art.bolt, art,
                              Localized(scene, "FASTER DROPS"),
                              Localized(scene, "Weapons drop twice as fast"), "FasterWeaponDropButton",
                              "FasterWeaponDrop.OnClick_Activate", t.fasterDrop, t.tickets);
    // The drop boost gets the icon object of its row, found by the child name that MakeRow gives
    // it. The coin boost below stores a sprite id in its own field of the same name.
    t.fasterDrop->icon = f.root->Find("Icon");

    BoostedProduction* x3 = t.boostedProduction;
    Row p = MakeRow(scene, box, "BoostedProductionRow", 4, art.x3, art, Localized(scene, "X3 COINS"),
                    Localized(scene, "Triple coins for 5 minutes"));
    // The x3 picture is a plain rounded square, so the words are laid over it as a label.
    AddLabel(MakeStretched(scene, "Text", p.root->Find("Icon")), "x3", 34, kWhite)->bold = true;
    Button* use = MakePriceButton(
        scene, p.root, "useTicketButton", art, "BoostedProduction.OnClick_Activate",
        [x3] { x3->OnClick_Activate(); }, x3, t.tickets);
    banner->useTicketButton = &use->gameObject();
    // The plate of the running boost lies over the place of the price button: it reaches from 204
    // to 8 left of the row's edge, the button from 174 to 10. The banner holds both objects so it
    // can swap them, and the plate starts hidden.
    GameObject* active = Make(scene, "activeTicketObject", p.root, {1, 0.5f}, {-106, 0}, {196, 96});
    AddImage(active, art.bannerPlate, kWhite, false);
    banner->iconImage =
        AddImage(Make(scene, "iconImage", active, {0, 0.5f}, {26, -12}, {32, 32}), art.x3, kWhite, false);
    banner->nameText = MakeText(scene, "nameText", active, {0.5f, 0.5f}, {0, 24}, {190, 26}, "", 15, kGold);
    banner->timerText =
        MakeText(scene, "timerText", active, {0.5f, 0.5f}, {14, -12}, {150, 40}, "", 32, kActive);
    banner->timerText->bold = true;
    active->SetActive(false);
    banner->activeTicketObject = active;
    x3->ticketActivated = banner;
    x3->icon = art.x3;

    FastForwardTime* forward = t.fastForward;
    Row ff = MakeRow(scene, box, "FastForwardRow", 5, art.forward, art, Localized(scene, "FAST FORWARD"),
                     Localized(scene, "12 hours of coins at once"));
    // The price button opens the spend panel; the panel's own button, made in BuildSpendPanel, is
    // what activates the boost.
    MakePriceButton(
        scene, ff.root, "FastForwardButton", art, "FastForwardTime.OnSpentTicketsPanelOpen",
        [forward] { forward->OnSpentTicketsPanelOpen(); }, forward, t.tickets);

    DropWeaponBox* delivery = t.weaponBox;
    Row wb = MakeRow(scene, box, "DropWeaponBoxRow", 6, art.crate, art, Localized(scene, "WEAPONS DELIVERY"),
                     Localized(scene, "Weapons drop on the board"));
    MakePriceButton(
        scene, wb.root, "DropWeaponBoxButton", art, "DropWeaponBox.OnSpentTicketsPanelOpen",
        [delivery] { delivery->OnSpentTicketsPanelOpen(); }, delivery, t.tickets);
    // Shown once the weapons delivery is in the scene.
    wb.root->SetActive(false);
    // The delivery component keeps the row so it can bring it up. It takes the last slot, so
    // leaving it hidden makes no gap among the other rows.
    delivery->offerRow = wb.root;
}

GameObject* BuildTicketsPanel(Scene& scene, GameObject& canvas, const TicketsObjects& t,
                              Tickets::Timer* cooldown, TicketActivated* banner, const Art& art) {
    Tickets* tickets = t.tickets;
    GameObject* box = nullptr;
    // The weapons delivery's row shows only with the delivery in the scene (built before the tickets).
    int rows = WeaponBoxManager::Instance ? 7 : 6;
    GameObject* panel = MakePanel(scene, "TicketsPanel", canvas, {660, TicketsBoxHeight(rows)}, art, box);
    MakeText(scene, "Title", box, {0.5f, 1}, {0, -58}, {480, 70}, Localized(scene, "TICKETS"), 52, kGold)
        ->bold = true;
    AddCloseButton(scene, box, art, "Tickets.OnClick_Close", [tickets] { tickets->OnClick_Close(); });
    MakePicture(scene, "Ticket", box, {0.5f, 1}, {-70, -132}, {80, 64}, art.ticket);
    // Tickets shows its balance in three places: this label, the number on the main screen's
    // button and the one in the fast forward panel.
    tickets->ticketsCountText1 = MakeText(scene, "ticketsCountText1", box, {0.5f, 1}, {60, -132}, {160, 64},
                                          "0", 48, kWhite, Label::Align::Left);
    tickets->ticketsCountText1->bold = true;
    BuildClaimRow(scene, box, tickets, cooldown, art);
    BuildVideoRow(scene, box, t.ticketForVideo, art);
    BuildBoostRows(scene, box, t, banner, art);
    tickets->ticketsPanel = panel;
    return panel;
}

// --- the other panels -----------------------------------------------------------------------------

GameObject* BuildSpendPanel(Scene& scene, GameObject& canvas, SpendPanelBoost* boost, const char* name,
                            SpriteId icon, std::string_view title, std::string_view description,
                            const std::string& buyAction, std::function<void()> buy,
                            const std::string& closeAction, const Art& art) {
    GameObject* box = nullptr;
    GameObject* panel = MakePanel(scene, name, canvas, {580, 640}, art, box);
    MakeText(scene, "Title", box, {0.5f, 1}, {0, -64}, {460, 64}, title, 44, kGold)->bold = true;
    AddCloseButton(scene, box, art, closeAction, [boost] { boost->OnClick_Close(); });
    MakePicture(scene, "Icon", box, {0.5f, 1}, {0, -190}, {150, 150}, icon);
    MakeText(scene, "Description", box, {0.5f, 0.5f}, {0, -10}, {500, 60}, description, 28, kWhite);
    Button* b = MakeButton(scene, "buyButton", box, {0.5f, 0}, {0, 90}, {300, 96}, art.greenWide, buyAction,
                           std::move(buy));
    MakePicture(scene, "Ticket", &b->gameObject(), {0, 0.5f}, {56, 0}, {70, 56}, art.ticket);
    MakeText(scene, "Text", &b->gameObject(), {0.5f, 0.5f}, {10, 0}, {150, 70}, Localized(scene, "SPEND"), 34,
             kWhite)
        ->bold = true;
    // The ticket, the word and the price share one button of 300: the picture is placed from the
    // left edge, the word from the middle and the price from the right edge, so the price keeps
    // its place whatever the word's length.
    boost->panelCostText =
        MakeText(scene, "panelCostText", &b->gameObject(), {1, 0.5f}, {-38, 0}, {60, 70}, "1", 38, kWhite);
    boost->panelCostText->bold = true;
    boost->buyButton = b->gameObject().GetComponent<Image>();
    boost->buyColorfulSpr = art.greenWide;
    boost->buyGraySpr = art.grayWide;
    boost->spentTicketsPanel = panel;
    return panel;
}

// Builds the confirm panel and the result panel of fast forward. The first is returned and the
// second comes back through `result`, as the caller needs both for the panel order and the back
// key.
GameObject* BuildFastForwardPanels(Scene& scene, GameObject& canvas, Tickets* tickets,
                                   FastForwardTime* forward, const Art& art, GameObject*& result) {
    GameObject* spend = BuildSpendPanel(
        scene, canvas, forward, "FastForwardSpendPanel", art.forward, Localized(scene, "FAST FORWARD"),
        Localized(scene, "Collect 12 hours of coins at once:"), "FastForwardTime.OnClick_Activate",
        [forward] { forward->OnClick_Activate(); }, "FastForwardTime.OnClick_Close", art);
    // The coin preview and the balance are additions to the shared panel, so the box is fetched by
    // the name MakePanel gives it.
    GameObject* box = spend->Find("Box");
    MakePicture(scene, "Coin", box, {0.5f, 0.5f}, {-150, -70}, {50, 50}, art.coin);
    forward->previewText = MakeText(scene, "previewText", box, {0.5f, 0.5f}, {30, -70}, {320, 60}, "", 40,
                                    kGold, Label::Align::Left);
    forward->previewText->bold = true;
    MakeText(scene, "YouHave", box, {0.5f, 0}, {-50, 180}, {240, 40}, Localized(scene, "YOU HAVE"), 26, kPale,
             Label::Align::Right);
    MakePicture(scene, "Ticket", box, {0.5f, 0}, {104, 180}, {50, 40}, art.ticket);
    tickets->ticketsCountText3 = MakeText(scene, "ticketsCountText3", box, {0.5f, 0}, {200, 180}, {120, 40},
                                          "0", 30, kWhite, Label::Align::Left);
    tickets->ticketsCountText3->bold = true;

    GameObject* resultBox = nullptr;
    result = MakePanel(scene, "FastForwardResultPanel", canvas, {580, 560}, art, resultBox);
    MakeText(scene, "Title", resultBox, {0.5f, 1}, {0, -64}, {460, 64}, Localized(scene, "FAST FORWARD!"), 44,
             kGold)
        ->bold = true;
    GameObject* rays = MakePicture(scene, "Rays", resultBox, {0.5f, 0.5f}, {0, 40}, {320, 320}, art.rays);
    // One full turn in 8 seconds without end, at an even speed so no hitch shows where a turn
    // meets the next. It is started once here and not when the panel opens.
    scene.tweens().Rotate(rays, -360, 8).SetEase(Ease::Linear).SetLoops(-1);
    MakePicture(scene, "Coin", resultBox, {0.5f, 0.5f}, {0, 60}, {130, 130}, art.coin);
    forward->resultAmountText =
        MakeText(scene, "resultAmountText", resultBox, {0.5f, 0.5f}, {0, -60}, {500, 70}, "", 54, kGold);
    forward->resultAmountText->bold = true;
    Button* nice =
        MakeButton(scene, "NiceButton", resultBox, {0.5f, 0}, {0, 80}, {300, 96}, art.greenWide,
                   "FastForwardTime.OnClick_CloseResult", [forward] { forward->OnClick_CloseResult(); });
    AddLabel(MakeStretched(scene, "Text", &nice->gameObject()), Localized(scene, "Nice"), 40, kWhite)->bold =
        true;
    forward->resultPanel = result;
    return spend;
}

// This panel has no box: its parts stand straight on a darker backdrop, which takes the taps. The
// icon and the count have an animator each, so ClaimTicketsEffect can play their clips apart from
// one another.
GameObject* BuildWonTicketsPanel(Scene& scene, GameObject& canvas, ClaimTicketsEffect* effect,
                                 const Art& art) {
    GameObject* panel = MakeStretched(scene, "watchedPanelResult", &canvas);
    AddImage(panel, Color::Hex(0x000000, 0.8f), true);
    MakeText(scene, "Title", panel, {0.5f, 0.5f}, {0, 330}, {640, 80}, Localized(scene, "YOU GOT TICKETS!"),
             52, kGold)
        ->bold = true;
    GameObject* rays = MakePicture(scene, "Rays", panel, {0.5f, 0.5f}, {0, 80}, {520, 520}, art.rays);
    scene.tweens().Rotate(rays, -360, 10).SetEase(Ease::Linear).SetLoops(-1);
    // The resting place is used twice, for the object as built and for its Appear clip. Keeping it
    // in one constant stops the icon from jumping when the clip starts.
    constexpr Vec2 kIconRest{0, 90};
    GameObject* icon = MakePicture(scene, "Icon", panel, {0.5f, 0.5f}, kIconRest, {240, 190}, art.ticket);
    auto* iconAnim = icon->AddComponent<Animator>();
    AddAppearClip(iconAnim, kIconRest);
    // The ticket flies up to the balance and shrinks away.
    iconAnim->AddClip("MoveToTop", ClaimTicketsEffect::kFlySeconds, [](GameObject& o) {
        o.scene().tweens().MoveAnchoredY(&o, 520, ClaimTicketsEffect::kFlySeconds).SetEase(Ease::InQuad);
        o.scene().tweens().Scale(&o, {0.3f, 0.3f}, ClaimTicketsEffect::kFlySeconds);
    });
    effect->iconAnimator = iconAnim;
    constexpr Vec2 kCountRest{0, -110};
    effect->ticketsCountText =
        MakeText(scene, "ticketsCountText", panel, {0.5f, 0.5f}, kCountRest, {400, 110}, "+5", 96, kWhite);
    effect->ticketsCountText->bold = true;
    auto* countAnim = effect->ticketsCountText->gameObject().AddComponent<Animator>();
    AddAppearClip(countAnim, kCountRest);
    effect->ticketsCountAnimator = countAnim;
    Button* nice = MakeButton(scene, "NiceButton", panel, {0.5f, 0.5f}, {0, -300}, {300, 96}, art.greenWide,
                              "ClaimTicketsEffect.OnClick_Nice", [effect] { effect->OnClick_Nice(); });
    AddLabel(MakeStretched(scene, "Text", &nice->gameObject()), Localized(scene, "Nice"), 44, kWhite)->bold =
        true;
    panel->SetActive(false);
    effect->watchedPanelResult = panel;
    return panel;
}

GameObject* BuildExtendOffer(Scene& scene, GameObject& canvas, ExtendBonusForVideo* offer, const Art& art) {
    GameObject* box = nullptr;
    GameObject* panel = MakePanel(scene, "ExtendBonusPanel", canvas, {600, 460}, art, box);
    auto* anim = panel->AddComponent<Animator>();
    // The clip is on the panel but scales the box inside it; scaling the panel would shrink the
    // backdrop too and bare the screen's edges.
    anim->AddClip("Appear", 0.3f, [](GameObject& o) {
        if (GameObject* b = o.Find("Box")) {
            b->rect.scale = {0.8f, 0.8f};
            o.scene().tweens().Scale(b, {1, 1}, 0.3f).SetEase(Ease::OutBack);
        }
    });
    AddCloseButton(scene, box, art, "ExtendBonusForVideo.OnClick_Close", [offer] { offer->OnClick_Close(); });
    // Moved 20 to the left to stay clear of the close button: the title ends 200 right of the
    // middle, and the button starts at 222.
    MakeText(scene, "Title", box, {0.5f, 1}, {-20, -60}, {440, 60}, Localized(scene, "EXTEND THE BOOST"), 36,
             kGold)
        ->bold = true;
    // Starts with the magnet just to have a picture. The offer holds the pictures for the three
    // boosts further down and can swap this one.
    offer->iconImage =
        AddImage(Make(scene, "iconImage", box, {0.5f, 1}, {0, -160}, {110, 110}), art.magnet, kWhite, false);
    offer->descriptionText =
        MakeText(scene, "descriptionText", box, {0.5f, 0.5f}, {0, -40}, {540, 80}, "", 28, kWhite);
    // Room for 96 characters is set aside up front, so changing the text within that length does
    // not allocate again.
    offer->descriptionText->text.reserve(96);
    Button* watch =
        MakeButton(scene, "WatchButton", box, {0.5f, 0}, {0, 76}, {300, 96}, art.orangeWide,
                   "ExtendBonusForVideo.OnClick_WatchVideo", [offer] { offer->OnClick_WatchVideo(); });
    MakePicture(scene, "Play", &watch->gameObject(), {0, 0.5f}, {50, 0}, {44, 44}, art.play);
    MakeText(scene, "Text", &watch->gameObject(), {0.5f, 0.5f}, {26, 0}, {230, 70},
             Localized(scene, "+10 MINUTES"), 28, kWhite)
        ->bold = true;
    if (Ads::VideoButtonsState* buttons = Ads::VideoButtonsState::Instance)
        buttons->Register(watch, nullptr, art.orangeWide, art.grayWide);
    offer->panel = panel;
    offer->magnetSpr = art.magnet;
    offer->fasterBoxesSpr = art.bolt;
    // Looked up by name, so the builder that registers this picture has to run first. Without a
    // registry or without the picture the id stays 0.
    offer->doubleProductionSpr =
        scene.services().sprites ? scene.services().sprites->Find("BoostButtonOn") : 0;
    return panel;
}

// Overrides the offer's built-in values with those of the content. A missing section or entry is
// passed over quietly, while one of the wrong kind or range is logged; in both cases the built-in
// value stays.
void ReadOfferSettings(const json& content, ExtendBonusForVideo* offer) {
    auto it = content.find("ExtendBonusForVideo");
    if (it == content.end()) return;
    if (!it->is_object()) {
        Log::Line("tickets content: \"ExtendBonusForVideo\" is not an object; the built-in values are kept");
        return;
    }
    const json& o = *it;
    if (auto v = o.find("FeatureEnabled"); v != o.end()) {
        if (v->is_boolean())
            offer->FeatureEnabled = v->get<bool>();
        else
            Log::Line("tickets content: \"FeatureEnabled\" is not true or false; the built-in value is kept");
    }
    // Takes whole numbers within the limits, both ends included: with 1 to 86400, 86400 passes,
    // while 0, 86401 and 2.5 are refused. The range is tested as long long before the value is
    // narrowed to int, so a number too large for an int is refused and not wrapped.
    auto whole = [&o](const char* key, int& out, int low, int high) {
        auto v = o.find(key);
        if (v == o.end()) return;
        if (v->is_number_integer() && v->get<long long>() >= low && v->get<long long>() <= high)
            out = v->get<int>();
        else
            Log::Write("tickets content: \"", key, "\" is not a whole number from ", low, " to ", high,
                       "; the built-in value is kept");
    };
    whole("FrequencyTimerSec", offer->FrequencyTimerSec, 1, 86400);
    whole("SecondsLeftToDisplayOffer", offer->SecondsLeftToDisplayOffer, 1, 3600);
}

// Puts the feature's panels, in order, right under the panels built before them, so the discovery
// panel and the reward panels still cover them.
void PlacePanelsUnderEarlierOnes(GameObject& canvas, std::initializer_list<GameObject*> panels) {
    UIManager* ui = UIManager::Instance;
    int lowest = canvas.childCount();
    if (ui)
        for (GameObject* p : ui->allPanels)
            if (p && p->parent() == &canvas) lowest = std::min(lowest, p->GetSiblingIndex());
    // Earlier panels at 4 and 6 and new ones at 7 and 8: the new ones go to 4 and 5 and push the
    // earlier ones to 6 and 8. The list order is kept, so a panel later in the list covers those
    // before it.
    for (GameObject* p : panels) p->SetSiblingIndex(lowest++);
}

}  // namespace

json LoadTicketsContent(const std::filesystem::path& contentDir) {
    std::filesystem::path file = contentDir / "tickets.json";
    std::ifstream in(file);
    if (!in) {
        Log::Write("tickets content: ", file.string(), " cannot be read; the built-in values are used");
        return json::object();
    }
    // With exceptions off, broken text comes back as a discarded value. Both failures end in an
    // empty object, in which ReadOfferSettings finds no section and changes nothing.
    json j = json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::Line("tickets content: tickets.json is not a JSON object; the built-in values are used");
        return json::object();
    }
    return j;
}

// Runs in a fixed order: pictures, components, links, widgets, panel order, back actions, video
// payers. The builders receive `t` already filled with components, and the panel steps need the
// panels, so steps cannot be swapped freely.
TicketsObjects BuildTicketsScene(Scene& scene, GameObject& canvas, const json& content) {
    TicketsObjects t;
    Art art = RegisterArt(scene);
    GameObject* managers = scene.FindByName("Managers");
    GameObject* holder = scene.CreateObject("Tickets", managers);
    t.tickets = holder->AddComponent<Tickets>();
    auto* cooldown = holder->AddComponent<Tickets::Timer>();
    t.claimEffect = holder->AddComponent<ClaimTicketsEffect>();
    t.ticketForVideo = holder->AddComponent<TicketForVideo>();
    t.magnet = holder->AddComponent<MagnetMerge>();
    t.fasterDrop = holder->AddComponent<FasterWeaponDrop>();
    t.fastForward = holder->AddComponent<FastForwardTime>();
    t.weaponBox = holder->AddComponent<DropWeaponBox>();
    auto* banner = holder->AddComponent<TicketActivated>();
    t.boostedProduction = holder->AddComponent<BoostedProduction>();
    t.extendOffer = holder->AddComponent<ExtendBonusForVideo>();
    // Applied as soon as the offer exists and before the rest of the scene is built, so no other
    // step here works with values about to change.
    ReadOfferSettings(content, t.extendOffer);

    Tickets* tickets = t.tickets;
    tickets->magnetMerge = t.magnet;
    tickets->fasterWeaponDrop = t.fasterDrop;
    tickets->fastForwardTime = t.fastForward;
    tickets->dropWeaponBox = t.weaponBox;
    t.claimEffect->tickets = tickets;
    // The five boosts get the same Tickets through their common base. A new kind of boost has to
    // be added to this list, or its link to the balance stays unset.
    for (TicketsBoost* boost : std::initializer_list<TicketsBoost*>{t.magnet, t.fasterDrop, t.fastForward,
                                                                    t.weaponBox, t.boostedProduction})
        boost->tickets = tickets;
    // The offer and the two timed boosts point at each other, so the links are set once all three
    // exist. DoubleCoinsProduction comes from its own singleton and is passed on as it is, null
    // included.
    t.magnet->extendBonusForVideo = t.extendOffer;
    t.fasterDrop->extendBonusForVideo = t.extendOffer;
    t.extendOffer->magnetMerge = t.magnet;
    t.extendOffer->fasterWeaponDrop = t.fasterDrop;
    t.extendOffer->doubleCoinsProduction = DoubleCoinsProduction::Instance;
    // The size test guards the index: the upgrade at kBetterBoxes is read when the list is longer
    // than that number. Otherwise betterBoxes is left as the component made it.
    if (UpgradesManager* upgrades = UpgradesManager::Instance;
        upgrades && upgrades->Upgrades.size() > UpgradesManager::kBetterBoxes)
        t.magnet->betterBoxes = upgrades->Upgrades[UpgradesManager::kBetterBoxes];
    else
        Log::Line("tickets: no weapon-tier upgrade in the scene; the magnet merges up to its own top tier");
    // The board's objects were made elsewhere and get their link back to this feature here. A
    // scene without them skips this quietly.
    if (Clicker::Instance) Clicker::Instance->fasterWeaponDropTicket = t.fasterDrop;
    if (MinionsManager::Instance) MinionsManager::Instance->tickets = tickets;

    BuildEntry(scene, canvas, tickets, art);
    BuildEventsBar(scene, canvas, tickets, t.magnet, t.fasterDrop, art);
    t.panel = BuildTicketsPanel(scene, canvas, t, cooldown, banner, art);
    GameObject* ffResult = nullptr;
    GameObject* ffSpend = BuildFastForwardPanels(scene, canvas, tickets, t.fastForward, art, ffResult);
    DropWeaponBox* delivery = t.weaponBox;
    GameObject* wbSpend = BuildSpendPanel(
        scene, canvas, delivery, "DropWeaponBoxSpendPanel", art.crate, Localized(scene, "WEAPONS DELIVERY"),
        Localized(scene, "Weapons drop on the board"), "DropWeaponBox.OnClick_Activate",
        [delivery] { delivery->OnClick_Activate(); }, "DropWeaponBox.OnClick_Close", art);
    GameObject* offer = BuildExtendOffer(scene, canvas, t.extendOffer, art);
    GameObject* won = BuildWonTicketsPanel(scene, canvas, t.claimEffect, art);
    // From lowest to highest: the tickets panel, the two confirm panels, the fast forward result,
    // the extend offer and the won tickets. This has to come before the panels join allPanels,
    // which at this point stands for the panels built earlier.
    PlacePanelsUnderEarlierOnes(canvas, {t.panel, ffSpend, wbSpend, ffResult, offer, won});

    if (UIManager* ui = UIManager::Instance) {
        for (GameObject* p : {t.panel, ffSpend, wbSpend, ffResult, offer, won}) ui->allPanels.push_back(p);
        // The back actions call the same handlers as the panels' own buttons, so leaving by the
        // back key goes through the same steps as a tap.
        ui->SetBackAction(t.panel, [tickets] { tickets->OnClick_Close(); });
        FastForwardTime* forward = t.fastForward;
        ui->SetBackAction(ffSpend, [forward] { forward->OnClick_Close(); });
        ui->SetBackAction(ffResult, [forward] { forward->OnClick_CloseResult(); });
        ui->SetBackAction(wbSpend, [delivery] { delivery->OnClick_Close(); });
        ExtendBonusForVideo* extend = t.extendOffer;
        ui->SetBackAction(offer, [extend] { extend->OnClick_Close(); });
        // Back on the won tickets takes them, as "Nice" does: it never throws a grant away.
        ClaimTicketsEffect* effect = t.claimEffect;
        ui->SetBackAction(won, [effect] { effect->OnClick_Nice(); });
    }

    if (AdsManager* ads = AdsManager::Instance) {
        // The ad service keeps these payers beyond this call, so they hold a Ref and pay only if
        // the component can still be reached when the video ends. Unlike the shop, this wiring is
        // not put off: an ad service built later gets no payer from here.
        Ref<TicketForVideo> video = t.ticketForVideo;
        ads->SetPayer(VideoType::Ticket, [video] {
            if (TicketForVideo* v = video.Get()) v->OnVideoWatched();
        });
        Ref<ExtendBonusForVideo> extend = t.extendOffer;
        ads->SetPayer(VideoType::ExtendBonus, [extend] {
            if (ExtendBonusForVideo* e = extend.Get()) e->OnVideoWatched();
        });
    } else {
        Log::Line("tickets: no ad service in the scene; the ticket and extend videos pay nothing");
    }
    return t;
}

}  // namespace mf
