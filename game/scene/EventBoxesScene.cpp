/*
 * Creates the managers of the event boxes and later gives them their pictures, box templates,
 * panels and numbers. The work comes in two stages: CreateEventBoxManagers only adds the
 * components, and BuildEventBoxesScene finds them again and wires them to each other, to the
 * widgets and to the loaded content. Boxes aren't placed here; each spawner gets a template whose
 * function builds a box under a given parent. Rewarded videos reach the managers through callbacks
 * registered at the end, each guarded by a reference that tells whether its target still exists.
 * Boosts are resumed last, when all the wiring is done.
 */
#include "game/scene/EventBoxesScene.h"
#include "game/config/ConfigKeys.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/Animator.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Sprites.h"
#include "engine/UI.h"
#include "game/ads/AdsManager.h"
#include "game/ads/VideoButtonsState.h"
#include "game/board/Map.h"
#include "game/board/MinionsManager.h"
#include "game/board/UIManager.h"
#include "game/config/SimpleVersion.h"
#include "game/core/RewardsOwed.h"
#include "game/events/BoxRewards.h"
#include "game/events/BoxesSpawner.h"
#include "game/events/DiscoBombManager.h"
#include "game/events/DiscoBombSpawner.h"
#include "game/events/EventBoxHelpers.h"
#include "game/events/EventsOrderUI.h"
#include "game/events/FasterWeaponDrop.h"
#include "game/events/GameEvents.h"
#include "game/events/GoldenBoxManager.h"
#include "game/events/MagnetMerge.h"
#include "game/events/RoundBoosterHandler.h"
#include "game/events/RoundBoosterManager.h"
#include "game/events/Tickets.h"
#include "game/events/WeaponBoxManager.h"
#include "game/events/WeaponsBoxSpawner.h"
#include "game/minigames/Pinata.h"
#include "game/scene/Paint.h"
#include "game/scene/SceneWidgets.h"
#include "game/scene/ShopWidgets.h"
#include "game/scene/WeaponArt.h"
#include "game/shell/RewardEffect.h"

namespace mf {
namespace {

using namespace widgets;
using json = nlohmann::json;

const Color kWhite{1, 1, 1, 1};
const Color kGold = Color::Hex(0xf6c343);
constexpr Vec2 kBoxSize{112, 112};

// --- pictures ------------------------------------------------------------------------------------------

// A gift box in a colour with a ribbon, and a symbol on its front: 0 none, 1 a magnet, 2 a coin,
// 3 a lightning bolt, 4 a sword, 5 a disco ball, 6 a ticket.
SpritePixels BoxPicture(Color body, Color ribbon, int symbol) {
    // Everything is painted back to front on a 128 pixel square, so each later shape covers the
    // earlier ones: body, lid, ribbon, then the symbol.
    Paint p(128, 128);
    const Color dark{body.r * 0.6f, body.g * 0.6f, body.b * 0.6f, 1};
    p.RoundRect(10, 34, 118, 122, 12, dark);
    // Inset by 5 pixels on every side, which leaves the darker shape beneath showing as an
    // outline.
    p.RoundRect(15, 39, 113, 117, 9, body);
    p.RoundRect(6, 20, 122, 46, 8, dark);
    p.RoundRect(10, 23, 118, 43, 6, Color{body.r * 1.1f, body.g * 1.1f, body.b * 1.1f, 1});
    // Runs over both the lid and the body; the two discs above it form the bow.
    p.Rect(57, 20, 71, 122, ribbon);
    p.Disc(50, 14, 10, ribbon);
    p.Disc(78, 14, 10, ribbon);
    const Color w{1, 1, 1, 1};
    // The symbols are drawn in pairs left and right of the ribbon, which covers x 57 to 71, so
    // they stay readable. The magnet is the exception: its crossbar passes over the ribbon.
    switch (symbol) {
        case 1:
            // Two legs and a joining bar make the horseshoe, and the white blocks drawn afterwards
            // become its tips.
            p.Line(38, 62, 38, 92, 12, Color::Hex(0xe74c3c));
            p.Line(90, 62, 90, 92, 12, Color::Hex(0xe74c3c));
            p.Line(38, 96, 90, 96, 12, Color::Hex(0xe74c3c));
            p.Rect(32, 60, 44, 68, w);
            p.Rect(84, 60, 96, 68, w);
            break;
        case 2:
            // A darker disc under one that is 4 pixels smaller gives each coin its rim.
            p.Disc(40, 80, 18, Color::Hex(0xb9821e));
            p.Disc(40, 80, 14, Color::Hex(0xf6c343));
            p.Disc(88, 80, 18, Color::Hex(0xb9821e));
            p.Disc(88, 80, 14, Color::Hex(0xf6c343));
            break;
        case 3:
            // Three strokes make a bolt; the second bolt repeats the same points 52 pixels further
            // right.
            p.Line(44, 58, 30, 84, 8, Color::Hex(0xffd23c));
            p.Line(30, 84, 46, 84, 8, Color::Hex(0xffd23c));
            p.Line(46, 84, 34, 108, 8, Color::Hex(0xffd23c));
            p.Line(96, 58, 82, 84, 8, Color::Hex(0xffd23c));
            p.Line(82, 84, 98, 84, 8, Color::Hex(0xffd23c));
            p.Line(98, 84, 86, 108, 8, Color::Hex(0xffd23c));
            break;
        case 4:
            // The two swords mirror each other about x 64: the blade's foot at 38 answers the one
            // at 90, and each has a brown guard across it.
            p.Line(38, 108, 44, 58, 8, Color::Hex(0xdfe6e9));
            p.Line(30, 96, 50, 98, 6, Color::Hex(0x5d3a1a));
            p.Line(90, 108, 84, 58, 8, Color::Hex(0xdfe6e9));
            p.Line(78, 98, 98, 96, 6, Color::Hex(0x5d3a1a));
            break;
        case 5:
            // The small white disc up and left of each centre is the highlight on the ball.
            p.Disc(38, 82, 16, Color::Hex(0xdfe6e9));
            p.Disc(34, 78, 5, w);
            p.Disc(90, 82, 16, Color::Hex(0xdfe6e9));
            p.Disc(86, 78, 5, w);
            break;
        case 6:
            p.RoundRect(24, 70, 52, 96, 4, Color::Hex(0xf39c12));
            p.RoundRect(76, 70, 104, 96, 4, Color::Hex(0xf39c12));
            break;
        default:
            break;
    }
    return p.px;
}

// A soft glowing ring for the round-booster badge, in the booster's colour.
SpritePixels RoundPicture(Color c) {
    Paint p(128, 128);
    // Three nested discs leave a band of the booster's colour 10 pixels wide, between radius 46
    // and 56, with a half-bright edge outside it and a dark middle for the icon.
    p.Disc(64, 64, 62, Color{c.r * 0.5f, c.g * 0.5f, c.b * 0.5f, 1});
    p.Disc(64, 64, 56, c);
    p.Disc(64, 64, 46, Color::Hex(0x1a252f));
    return p.px;
}

// A booster symbol on a transparent ground: 1 magnet, 2 coin, 3 bolt.
SpritePixels BoosterSymbol(int symbol) {
    Paint p(96, 96);
    // Each value other than 1 and 2 ends in the last branch and draws the bolt.
    if (symbol == 1) {
        p.Line(26, 20, 26, 62, 16, Color::Hex(0xe74c3c));
        p.Line(70, 20, 70, 62, 16, Color::Hex(0xe74c3c));
        p.Line(26, 68, 70, 68, 16, Color::Hex(0xe74c3c));
        p.Rect(18, 14, 34, 26, kWhite);
        p.Rect(62, 14, 78, 26, kWhite);
    } else if (symbol == 2) {
        p.Disc(48, 48, 34, Color::Hex(0xb9821e));
        p.Disc(48, 48, 28, Color::Hex(0xf6c343));
        p.Rect(44, 30, 52, 66, Color::Hex(0xb9821e));
    } else {
        p.Line(58, 10, 32, 50, 12, Color::Hex(0xffd23c));
        p.Line(32, 50, 62, 50, 12, Color::Hex(0xffd23c));
        p.Line(62, 50, 38, 88, 12, Color::Hex(0xffd23c));
    }
    return p.px;
}

// The picture ids shared by all the builders below. RegisterArt fills it once, and it is then
// passed along by reference, so a picture is registered in one place even when several widgets
// show it.
struct Art {
    SpriteId magnetBox = 0, coinsBox = 0, speedBox = 0, weaponsBox = 0, freeWeaponsBox = 0, goldenBox = 0,
             discoBox = 0, ticketsBox = 0;
    SpriteId magnet = 0, coin = 0, bolt = 0, magnetRound = 0, coinsRound = 0, speedRound = 0;
    SpriteId panelBox = 0, green = 0, greenGrey = 0, orange = 0, blue = 0, red = 0, ray = 0, star = 0;
};

Art RegisterArt(Scene& scene) {
    SpriteRegistry& reg = widgets::SpritesOf(scene);
    Art a;
    // Shortens the registration of a box picture: name, body colour, ribbon colour and the symbol
    // number that BoxPicture understands.
    auto box = [&reg](const char* name, std::uint32_t body, std::uint32_t ribbon, int symbol) {
        Color b = Color::Hex(body), r = Color::Hex(ribbon);
        // Colours and symbol are captured by value, because the generator is stored by the
        // registry call and must not refer to this lambda's locals.
        return reg.Add(name, [b, r, symbol] { return BoxPicture(b, r, symbol); });
    };
    a.magnetBox = box("MagnetBoxPicture", 0x2c82c9, 0xffffff, 1);
    a.coinsBox = box("CoinsBoxPicture", 0x27ae60, 0xf6c343, 2);
    a.speedBox = box("SpeedBoostBoxPicture", 0x8e44ad, 0xffffff, 3);
    a.weaponsBox = box("WeaponBoxPicture", 0xd35400, 0xffffff, 4);
    a.freeWeaponsBox = box("FreeWeaponBoxPicture", 0x16a085, 0xffffff, 4);
    a.goldenBox = box("GoldenWeaponBoxPicture", 0xf6c343, 0xc0392b, 4);
    a.discoBox = box("DiscoBombBoxPicture", 0xe84393, 0x36d6e7, 5);
    a.ticketsBox = box("TwoInOneBoxPicture", 0x34495e, 0xf39c12, 6);
    a.magnet = reg.Add("RoundBoosterMagnet", [] { return BoosterSymbol(1); });
    a.coin = reg.Add("RoundBoosterCoins", [] { return BoosterSymbol(2); });
    a.bolt = reg.Add("RoundBoosterSpeed", [] { return BoosterSymbol(3); });
    // These rings match the boosters by colour: blue for the magnet, gold for the coins and purple
    // for speed. The badge pairs each with the symbol registered just above.
    a.magnetRound = reg.Add("RoundBoosterMagnetRing", [] { return RoundPicture(Color::Hex(0x2c82c9)); });
    a.coinsRound = reg.Add("RoundBoosterCoinsRing", [] { return RoundPicture(Color::Hex(0xf6c343)); });
    a.speedRound = reg.Add("RoundBoosterSpeedRing", [] { return RoundPicture(Color::Hex(0x8e44ad)); });
    a.panelBox = reg.Add("EventPanelBox", [] {
        return WeaponArt::RoundedRect(600, 720, Color::Hex(0x2c3e50), Color::Hex(0x1a252f), 30, 8, false);
    });
    // The green and grey faces have the same size because RegisterVideoButton hands both over for
    // one button, which can then change its look without changing its shape.
    a.green = shopui::ButtonSprite(scene, "EventButtonGreen", 0x27ae60, 240, 90);
    a.greenGrey = shopui::ButtonSprite(scene, "EventButtonGrey", 0x95a5a6, 240, 90);
    a.orange = shopui::ButtonSprite(scene, "EventButtonOrange", 0xe67e22, 240, 90);
    a.blue = shopui::ButtonSprite(scene, "EventButtonBlue", 0x2980b9, 240, 90);
    a.red = shopui::ButtonSprite(scene, "EventButtonRed", 0xc0392b, 72, 72);
    // Painted white: the disco rays take their colour from the image that shows them, and
    // BuildDiscoRays supplies the list of colours.
    a.ray = reg.Add("DiscoRay", [] { return WeaponArt::Burst(Color{1, 1, 1, 1}, 12); });
    a.star = reg.Add("Rays", [] { return WeaponArt::Burst(Color::Hex(0xffe680), 16); });
    return a;
}

// --- widgets -----------------------------------------------------------------------------------------

void RegisterVideoButton(GameObject* button, const Art& art) {
    // Does nothing when no VideoButtonsState exists. The object must already have its Button
    // component, so this is called after PanelButton has returned.
    if (Ads::VideoButtonsState* buttons = Ads::VideoButtonsState::Instance)
        buttons->Register(button->GetComponent<Button>(), nullptr, art.green, art.greenGrey);
}

// A box on a cell: its picture (the hit target), its event data, the tap, the wiggle and the
// lifetime bar along its bottom edge.
GameObject* MakeBox(GameObject* parent, const char* name, SpriteId picture, EventType type, std::string title,
                    std::string description, SpriteId icon) {
    Scene& scene = parent->scene();
    // Placed 6 units above the middle of its parent.
    GameObject* o = Make(scene, name, parent, {0.5f, 0.5f}, {0, 6}, kBoxSize);
    AddImage(o, picture, kWhite, true);
    // Holds what differs from one box to the next. The tap behaviour added below is the same for
    // all of them.
    auto* data = o->AddComponent<GameEvent>();
    data->eventType = type;
    data->Title = std::move(title);
    data->Description = std::move(description);
    data->Icon = icon;
    auto* behaviour = o->AddComponent<GameEventObject>();
    // The captured pointer belongs to a component on the same object as the button, so the two
    // live and die together.
    o->AddComponent<Button>()->Bind("GameEventObject.OnClick_Unbox",
                                    [behaviour] { behaviour->OnClick_Unbox(); });
    // An endless swing between -5 and 5 degrees, half a second each way. The rotation is set to -5
    // first, because the tween starts from the current angle and would otherwise swing to one side
    // only.
    o->AddComponent<Animator>()->AddClip("Wiggle", 0.5f, [](GameObject& g) {
        g.rect.rotation = -5;
        g.scene().tweens().Rotate(&g, 5, 0.5f).SetLoops(-1, true).SetEase(Ease::InOutSine);
    });
    auto* bar = o->AddComponent<DestroyBoxSlider>();
    GameObject* frame = Make(scene, "DestroyBoxSlider", o, {0.5f, 0}, {0, 2}, {100, 14});
    AddImage(frame, Color::Hex(0x1a252f), false);
    // The bar is 96 by 10 inside a frame of 100 by 14, so a border of 2 units stays visible all
    // round.
    bar->progressbar =
        AddImage(Make(scene, "progressbar", frame, {0.5f, 0.5f}, {}, {96, 10}), Color::Hex(0x7dff7a), false);
    // Horizontal filling lets the bar shorten through its fill amount, with no change to its
    // rectangle.
    bar->progressbar->fillMethod = Image::FillMethod::Horizontal;
    return o;
}

// Pairs an event type with a function that builds a new box of that kind at every call. The
// function keeps copies of its arguments, so the texts may be temporaries. The name is copied as a
// bare pointer, though, and must outlive the template; string literals do.
EventBoxTemplate Template(EventType type, const char* name, SpriteId picture, std::string title,
                          std::string description, SpriteId icon) {
    return {type, [=](GameObject* parent) {
                return MakeBox(parent, name, picture, type, title, description, icon);
            }};
}

// --- the panels ----------------------------------------------------------------------------------------

void BuildEventPanel(Scene& scene, GameObject& canvas, GameEvents* events, const Art& art) {
    // Builds the one panel that serves all event boxes and stores its changeable parts in
    // GameEvents. Title, icon and description are left blank here, since they depend on the box
    // that was tapped.
    GameObject* panel = MakeStretched(scene, "EventPanel", &canvas);
    // The dark layer fills the canvas and takes taps, so the board beneath can't be used while the
    // panel is open.
    AddImage(panel, Color::Hex(0x000000, 0.78f), true);
    GameObject* box = Make(scene, "Box", panel, {0.5f, 0.5f}, {}, {600, 720});
    AddImage(box, art.panelBox, kWhite, true);
    events->panel = panel;
    events->title = widgets::PanelText(scene, box, "title", {0, 290}, {440, 100}, "", 42, kGold);
    GameObject* icon = Make(scene, "icon", box, {0.5f, 0.5f}, {0, 150}, {180, 180});
    events->icon = AddImage(icon, 0, kWhite, false);
    // The icon is square here, but pictures of other proportions must not be stretched.
    events->icon->preserveAspect = true;
    events->description = widgets::PanelText(scene, box, "description", {0, 20}, {540, 90}, "", 30);
    events->description->bold = false;
    // Groups the free and the tickets button under one object, so the pair can be shown or hidden
    // with a single call. Centred at -135 and 135 and 240 wide, they leave a gap of 30 between
    // them.
    GameObject* freePart = Make(scene, "freePart", box, {0.5f, 0.5f}, {0, -110}, {560, 100});
    widgets::PanelButton(
        scene, freePart, "FreeButton", {-135, 0}, {240, 90}, art.green, "GameEvents.OnClick_GetForFree",
        [events] { events->OnClick_GetForFree(); }, Localized(scene, "FREE"));
    events->ticketsButton = widgets::PanelButton(
        scene, freePart, "TicketsButton", {135, 0}, {240, 90}, art.orange, "GameEvents.OnClick_GetForTickets",
        [events] { events->OnClick_GetForTickets(); }, EventBoxes::Join({"2 ", Localized(scene, "TICKETS")}),
        30);
    events->freePart = freePart;
    GameObject* watch = widgets::PanelButton(
        scene, box, "WatchButton", {0, -230}, {300, 90}, art.green, "GameEvents.OnClick_WatchVideo",
        [events] { events->OnClick_WatchVideo(); }, Localized(scene, "WATCH"));
    RegisterVideoButton(watch, art);
    widgets::PanelButton(
        scene, box, "CloseButton", {255, 315}, {72, 72}, art.red, "GameEvents.OnClick_Close",
        [events] { events->OnClick_Close(); }, "X", 40);
    // Hidden only after all children exist, so the panel is complete the first time it is shown.
    panel->SetActive(false);
    // The panel is registered with the same action as its X button, so whichever way it is closed,
    // OnClick_Close runs.
    AddPanel(panel, [events] { events->OnClick_Close(); });
}

// Has the same frame and button places as the event panel, but belongs to GoldenBoxManager, which
// sets the weapon picture and the description. The title never changes and is therefore written
// here.
void BuildGoldenPanel(Scene& scene, GameObject& canvas, GoldenBoxManager* golden, const Art& art) {
    GameObject* panel = MakeStretched(scene, "GoldenBoxPanel", &canvas);
    AddImage(panel, Color::Hex(0x000000, 0.78f), true);
    GameObject* box = Make(scene, "Box", panel, {0.5f, 0.5f}, {}, {600, 720});
    AddImage(box, art.panelBox, kWhite, true);
    widgets::PanelText(scene, box, "Title", {0, 290}, {440, 100}, Localized(scene, "GOLDEN SKIN BOX"), 42,
                       kGold);
    // Created before the weapon picture and at the same centre, so the rays lie behind it.
    GameObject* rays = Make(scene, "Rays", box, {0.5f, 0.5f}, {0, 140}, {300, 300});
    AddImage(rays, art.star, Color{1, 1, 1, 0.6f}, false);
    GameObject* weapon = Make(scene, "weaponImage", box, {0.5f, 0.5f}, {0, 140}, {180, 180});
    golden->weaponImage = AddImage(weapon, 0, kWhite, false);
    golden->weaponImage->preserveAspect = true;
    golden->descriptionText = widgets::PanelText(scene, box, "descriptionText", {0, -60}, {540, 110}, "", 30);
    golden->descriptionText->bold = false;
    GameObject* watch = widgets::PanelButton(
        scene, box, "WatchButton", {0, -230}, {300, 90}, art.green, "GoldenBoxManager.OnClick_WatchVideo",
        [golden] { golden->OnClick_WatchVideo(); }, Localized(scene, "WATCH"));
    RegisterVideoButton(watch, art);
    widgets::PanelButton(
        scene, box, "CloseButton", {255, 315}, {72, 72}, art.red, "GoldenBoxManager.OnClick_ClosePanel",
        [golden] { golden->OnClick_ClosePanel(); }, "X", 40);
    panel->SetActive(false);
    golden->panel = panel;
    AddPanel(panel, [golden] { golden->OnClick_ClosePanel(); });
}

// Two turning rays over the board, under every panel.
DiscoRaysEffect* BuildDiscoRays(Scene& scene, GameObject& canvas, const Art& art) {
    // The rays share a stretched parent that carries the effect, which lets both be placed among
    // the canvas's children by moving a single object.
    GameObject* root = MakeStretched(scene, "DiscoRays", &canvas);
    auto* effect = root->AddComponent<DiscoRaysEffect>();
    // Makes one hidden ray with its two clips and returns the object together with its image,
    // because the effect needs both.
    auto ray = [&](const char* name, Vec2 pos, float turn) {
        GameObject* o = Make(scene, name, root, {0.5f, 0.5f}, pos, {900, 900});
        Image* img = AddImage(o, art.ray, Color{1, 1, 1, 0.35f}, false);
        auto* anim = o->AddComponent<Animator>();
        // Clears older tweens first; otherwise a second start would leave two rotations running on
        // one ray. It then grows from a fifth to full size in 0.4 seconds while turning.
        anim->AddClip("Start", 0.4f, [turn](GameObject& g) {
            g.scene().tweens().Kill(&g);
            g.rect.scale = {0.2f, 0.2f};
            g.scene().tweens().Scale(&g, {1, 1}, 0.4f);
            g.scene()
                .tweens()
                .Rotate(&g, g.rect.rotation + turn, 4)
                .SetLoops(-1, false)
                .SetEase(Ease::Linear);
        });
        // Killing the tweens also ends the endless turn, so the ray shrinks away to nothing over
        // one second without rotating.
        anim->AddClip("Stop", 1, [](GameObject& g) {
            g.scene().tweens().Kill(&g);
            g.scene().tweens().Scale(&g, {0, 0}, 1);
        });
        o->SetActive(false);
        return std::pair{o, img};
    };
    // The rays sit at opposite sides of the centre and turn in opposite directions.
    auto [r1, i1] = ray("ray1", {-160, 120}, 360);
    auto [r2, i2] = ray("ray2", {160, -120}, -360);
    effect->ray1 = r1;
    effect->ray2 = r2;
    effect->ray1Image = i1;
    effect->ray2Image = i2;
    for (std::uint32_t c : {0xff5e8au, 0xffd23cu, 0x36d6e7u, 0x8be05au, 0xc38bffu, 0xff9f1au})
        effect->colors.push_back(Color::Hex(c));
    // Over the board, under the panels built before and after.
    if (Map* map = Map::Instance) root->SetSiblingIndex(map->gameObject().GetSiblingIndex() + 1);
    return effect;
}

// The round-booster badge in its slot: the draining ring, the booster's picture and name.
void BuildRoundBoosterBadge(Scene& scene, GameObject& canvas, RoundBoosterManager* offers, const Art& art) {
    // The badge is only the sliding frame. Its body carries the tap, the ring, the icon and the
    // stars, and the name stands below the body. The parts are stored in the RoundBoosterManager,
    // which switches them between boosters.
    GameObject* badge = MakeInSlot(scene, canvas, "RoundBoosterBadge", slots::RightColumn3);
    GameObject* body = Make(scene, "Body", badge, {0.5f, 1}, {0, -36}, {72, 72});
    AddImage(body, Color::Hex(0x1a252f, 0.9f), true);
    // The whole 72 unit body is the button, so a tap beside the small icon counts as well.
    body->AddComponent<Button>()->Bind("RoundBoosterManager.OnClick_WatchVideo",
                                       [offers] { offers->OnClick_WatchVideo(); });
    offers->videoWaitingProgressbar =
        AddImage(MakeStretched(scene, "videoWaitingProgressbar", body), art.speedRound, kWhite, false);
    // Radial filling makes the ring drain around its circle as the fill amount falls. The picture
    // given above it is only the initial one; the other rings are handed over further down.
    offers->videoWaitingProgressbar->fillMethod = Image::FillMethod::Radial;
    GameObject* icon = Make(scene, "iconImage1", body, {0.5f, 0.5f}, {}, {46, 46});
    offers->iconImage1 = AddImage(icon, art.bolt, kWhite, false);
    offers->iconImage1->preserveAspect = true;
    auto* pulse = icon->AddComponent<Animator>();
    // The scale is reset before the pulse starts, so restarting it halfway through a beat doesn't
    // make the enlarged size the new base.
    pulse->AddClip("StartBounce", 0.5f, [](GameObject& g) {
        g.scene().tweens().Kill(&g);
        g.rect.scale = {1, 1};
        g.scene().tweens().Scale(&g, {1.15f, 1.15f}, 0.5f).SetLoops(-1, true).SetEase(Ease::InOutSine);
    });
    // Needed as a clip of its own because the pulse never ends by itself; it puts the icon back to
    // its normal size at once.
    pulse->AddClip("StopBounce", 0, [](GameObject& g) {
        g.scene().tweens().Kill(&g);
        g.rect.scale = {1, 1};
    });
    offers->pulseAnimator = pulse;
    GameObject* stars = Make(scene, "shiningStars", body, {0.5f, 0.5f}, {}, {96, 96});
    AddImage(stars, art.star, Color{1, 1, 1, 0.5f}, false);
    // The stars are made after the icon and the ring, so they have to be moved to the front of the
    // child list to be drawn behind them.
    stars->SetAsFirstSibling();
    stars->SetActive(false);
    offers->shiningStars = stars;
    offers->boosterNameText =
        AddLabel(Make(scene, "boosterNameText", badge, {0.5f, 0}, {0, 14}, {72, 28}), "", 15, kGold);
    offers->boosterNameText->bold = true;
    // "MAGNET" on one line in the narrow badge.
    offers->boosterNameText->shrinkToFit = true;
    // Symbols and rings are handed over as two sets in the same order, one of each per booster.
    offers->magnetSpr = art.magnet;
    offers->coinsSpr = art.coin;
    offers->speedUpSpr = art.bolt;
    offers->magnetRoundSpr = art.magnetRound;
    offers->coinsRoundSpr = art.coinsRound;
    offers->speedUpRoundSpr = art.speedRound;
    // Slides in from the right edge of the screen and back out.
    auto* slide = badge->AddComponent<Animator>();
    // Read now, while the badge still stands in its slot; once a slide has run, the current
    // position is no longer the place to return to.
    const float restX = badge->rect.anchoredPosition.x;
    // Out of sight past the canvas's right edge, however wide the canvas is (the badge is anchored
    // at the middle of its row).
    auto outX = [restX](const GameObject& g) {
        // The badge's left edge in canvas coordinates when it is at rest: its anchor point plus
        // the resting offset, less the part of its width left of the pivot.
        float leftEdgeAtRest =
            g.scene().canvasSize.x * g.rect.anchorMin.x + restX - g.rect.sizeDelta.x * g.rect.pivot.x;
        // Suppose a 72 wide badge anchored and pivoted at the middle rests at 310. On a canvas
        // 1000 wide its left edge is at 774, so it moves 226 and ends just outside. On one 720
        // wide 86 would do, and the minimum of 120 applies.
        return restX + std::max(120.0f, g.scene().canvasSize.x - leftEdgeAtRest);
    };
    // Starts from outside the screen wherever the badge was before, and ends at the resting place
    // with a slight overshoot. Real time keeps the slide's length independent of the game's own
    // clock.
    slide->AddClip("SlideIn", 0.4f, [restX, outX](GameObject& g) {
        g.scene().tweens().Kill(&g);
        g.rect.anchoredPosition.x = outX(g);
        g.scene().tweens().MoveAnchoredX(&g, restX, 0.4f).SetEase(Ease::OutBack).SetRealtime();
    });
    // Leaves from the current position, so it can interrupt a slide-in. The target is worked out
    // when the clip plays and not when it is built, so it follows the canvas width of that moment.
    slide->AddClip("SlideOut", 0.4f, [outX](GameObject& g) {
        g.scene().tweens().Kill(&g);
        g.scene().tweens().MoveAnchoredX(&g, outX(g), 0.4f).SetRealtime();
    });
    // Hidden after the resting place was read and the clips were added; the manager receives the
    // badge as its parent object.
    badge->SetActive(false);
    offers->parent = badge;
}

// An icon of the events bar with its clock, for a running round booster.
GameObject* BoosterIndicator(Scene& scene, GameObject* bar, const char* name, SpriteId picture,
                             Label*& text) {
    // Besides returning the icon object, this sets the caller's label pointer through the
    // reference argument, so the handler gets both from one call.
    GameObject* o = Make(scene, name, bar, {0, 1}, {}, {72, 72});
    AddImage(o, Color::Hex(0x1a252f, 0.9f), false);
    AddImage(Make(scene, "Icon", o, {0.5f, 1}, {0, -24}, {40, 40}), picture, kWhite, false)->preserveAspect =
        true;
    // The clock reading is only an initial text; the label is passed out so that it can be
    // rewritten.
    text = AddLabel(Make(scene, "Timer", o, {0.5f, 0}, {0, 14}, {70, 24}), "00:45", 19, Color::Hex(0x7dff7a));
    text->bold = true;
    // The signal is attached only where the bar has an EventsOrderUI to report to, and before the
    // object is hidden, so its link is set by the time the indicator is first shown.
    if (auto* order = bar->GetComponent<EventsOrderUI>())
        o->AddComponent<EventEnableSignal>()->eventsOrderUI = order;
    o->SetActive(false);
    return o;
}

// An absent key is silent, and a wrong type or a value outside the limits is logged; in each case
// the value that was there stays. The limits themselves are accepted.
void ReadNumber(const json& j, const char* key, float& out, float lo, float hi) {
    if (!j.is_object() || !j.contains(key)) return;
    const json& v = j[key];
    if (v.is_number() && v.get<double>() >= lo && v.get<double>() <= hi)
        out = v.get<float>();
    else
        Log::Write("event boxes content: \"", key, "\" is malformed; the built-in value is kept");
}

}  // namespace

// Works on a copy of the built-in values and returns it at any point where reading has to stop, so
// the caller gets a full set even without a file.
EventBoxesContent LoadEventBoxesContent(const std::filesystem::path& contentDir) {
    EventBoxesContent c;
    std::filesystem::path file = contentDir / "event_boxes.json";
    std::ifstream in(file);
    if (!in) {
        Log::Write("event boxes content: ", file.string(), " cannot be read; the built-in values are used");
        return c;
    }
    // Parsing reports broken text through a discarded value and not by throwing, so the check
    // below covers both bad syntax and a wrong top-level type.
    json j = json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::Line("event boxes content: event_boxes.json is not a JSON object; the built-in values are used");
        return c;
    }
    ReadNumber(j, "DestroyBoxTimer", c.destroyBoxTimer, 1, 3600);
    if (j.contains("WeaponsBoxSpawner")) {
        // The limits are the shared ranges from ConfigRanges, so this file can't set a time
        // outside the bounds named there.
        ReadNumber(j["WeaponsBoxSpawner"], "FirstDropTime", c.weaponsFirstDropTime,
                   static_cast<float>(ConfigRanges::kDelaySeconds.low),
                   static_cast<float>(ConfigRanges::kDelaySeconds.high));
        ReadNumber(j["WeaponsBoxSpawner"], "Frequency", c.weaponsFrequency,
                   static_cast<float>(ConfigRanges::kPauseSeconds.low),
                   static_cast<float>(ConfigRanges::kPauseSeconds.high));
    }
    if (j.contains("DiscoBombSpawner"))
        ReadNumber(j["DiscoBombSpawner"], "Frequency", c.discoFrequency,
                   static_cast<float>(ConfigRanges::kPauseSeconds.low),
                   static_cast<float>(ConfigRanges::kPauseSeconds.high));
    if (j.contains("BoxesSpawner")) {
        const json& b = j["BoxesSpawner"];
        ReadNumber(b, "SpawnBoxMinSec", c.spawnBoxMinSec, static_cast<float>(ConfigRanges::kPauseSeconds.low),
                   static_cast<float>(ConfigRanges::kPauseSeconds.high));
        // The lower limit is the minimum just read, so a maximum below it is turned down. With a
        // minimum of 60, a maximum of 40 is logged and ignored. The minimum must therefore be read
        // first.
        ReadNumber(b, "SpawnBoxMaxSec", c.spawnBoxMaxSec, c.spawnBoxMinSec,
                   static_cast<float>(ConfigRanges::kPauseSeconds.high));
        ReadNumber(b, "SimpleVersionRoundBoostersFrequency", c.roundBoostersFrequency,
                   static_cast<float>(ConfigRanges::kPauseSeconds.low),
                   static_cast<float>(ConfigRanges::kPauseSeconds.high));
        // Read as a decimal number like the others; BuildEventBoxesScene cuts it to whole seconds
        // when it passes it on, so 45.9 counts as 45.
        ReadNumber(b, "SimpleVersionRoundBoostersDuration", c.roundBoosterDuration,
                   static_cast<float>(ConfigRanges::kPauseSeconds.low),
                   static_cast<float>(ConfigRanges::kPauseSeconds.high));
    }
    if (j.contains("TwoInOneBoxSpawner")) {
        const json& t = j["TwoInOneBoxSpawner"];
        // ReadNumber tests for an object by itself, but this switch is read by hand and needs its
        // own test before contains.
        if (t.is_object() && t.contains("featureEnable")) {
            if (t["featureEnable"].is_boolean())
                c.twoInOneEnabled = t["featureEnable"].get<bool>();
            else
                Log::Line("event boxes content: \"featureEnable\" is malformed; the built-in value is kept");
        }
    }
    return c;
}

// First stage: the components exist after this call, but have no templates, pictures or panels
// yet. Having them all in place early lets other objects link to them before the widgets are
// built.
void CreateEventBoxManagers(Scene& scene) {
    GameObject* managers = scene.FindByName("Managers");
    GameObject* host = scene.CreateObject("GameEvents", managers);
    // These components share one object on purpose: BuildEventBoxesScene starts from GameEvents
    // and asks its object for the others, so one moved elsewhere would no longer be found.
    host->AddComponent<GameEvents>();
    host->AddComponent<BoxesSpawner>();
    host->AddComponent<DiscoBombSpawner>();
    host->AddComponent<WeaponBoxManager>();
    host->AddComponent<MagnetBoxManager>();
    host->AddComponent<CoinsBoxManager>();
    host->AddComponent<SpeedBoostManager>();
    host->AddComponent<TwoInOneBoxSpawner>();
    host->AddComponent<TwoInOneManager>();
    // These three live on objects of their own and are found again through their Instance
    // pointers.
    scene.CreateObject("WeaponsBoxSpawner", managers)->AddComponent<WeaponsBoxSpawner>();
    scene.CreateObject("GoldenBoxManager", managers)->AddComponent<GoldenBoxManager>();
    scene.CreateObject("RoundBoosterManager", managers)->AddComponent<RoundBoosterManager>();
    // The roster is linked here, right after the spawners were added, so their Instance pointers
    // have to be set as soon as AddComponent returns. Without a roster the step is skipped.
    if (MinionsManager* roster = MinionsManager::Instance) {
        roster->boxesSpawner = BoxesSpawner::Instance;
        roster->weaponsBoxSpawner = WeaponsBoxSpawner::Instance;
        roster->discoBombSpawner = DiscoBombSpawner::Instance;
    }
}

// Second stage. It collects the managers, copies the content into them, builds the widgets and
// registers the video callbacks. The round-booster handler and the disco bomb manager aren't
// created by the first stage, so whatever makes them has to run earlier.
void BuildEventBoxesScene(Scene& scene, GameObject& canvas, const EventBoxesContent& content) {
    // GameEvents stands for the entire first stage: if it is missing, nothing is built and one log
    // line says so.
    GameEvents* events = GameEvents::Instance;
    if (!events) {
        Log::Line("event boxes: the managers were not made; no event boxes");
        return;
    }
    GameObject& host = events->gameObject();
    Art art = RegisterArt(scene);
    auto* spawner = host.GetComponent<BoxesSpawner>();
    auto* disco = host.GetComponent<DiscoBombSpawner>();
    auto* delivery = host.GetComponent<WeaponBoxManager>();
    auto* magnetBox = host.GetComponent<MagnetBoxManager>();
    auto* coinsBox = host.GetComponent<CoinsBoxManager>();
    auto* speedBox = host.GetComponent<SpeedBoostManager>();
    auto* twoInOne = host.GetComponent<TwoInOneBoxSpawner>();
    auto* twoInOnePay = host.GetComponent<TwoInOneManager>();
    WeaponsBoxSpawner* weapons = WeaponsBoxSpawner::Instance;
    GoldenBoxManager* golden = GoldenBoxManager::Instance;
    RoundBoosterManager* offers = RoundBoosterManager::Instance;
    RoundBoosterHandler* handler = RoundBoosterHandler::Instance;
    DiscoBombManager* bomb = DiscoBombManager::Instance;
    MagnetMerge* magnet = MagnetMerge::Instance;
    Tickets* tickets = Tickets::Instance;

    events->DestroyBoxTimer = content.destroyBoxTimer;
    events->tickets = tickets;
    // All three templates and the timing are set before any box type is added to the spawner
    // further down, so an added type already has something to build.
    spawner->magnetBox = Template(EventType::MagnetBox, "MagnetBox", art.magnetBox, "MAGNET BOX",
                                  "MAGNET IS WORKING FOR 3 MIN", art.magnetBox);
    spawner->coinsBox = Template(EventType::CoinsBox, "CoinsBox", art.coinsBox, "COINS BOX",
                                 "GET A COINS BOOST", art.coinsBox);
    spawner->speedBoostBox = Template(EventType::SpeedBoostBox, "SpeedBoostBox", art.speedBox, "SPEED BOX",
                                      "X2 GAME SPEED", art.speedBox);
    spawner->magnetMerge = magnet;
    spawner->roundBoosterHandler = handler;
    spawner->SpawnBoxMinSec = content.spawnBoxMinSec;
    spawner->SpawnBoxMaxSec = content.spawnBoxMaxSec;
    spawner->SimpleVersionRoundBoostersFrequency = content.roundBoostersFrequency;
    spawner->SimpleVersionRoundBoostersDuration = static_cast<int>(content.roundBoosterDuration);
    // The full version drops the three boxes; the simple version adds them by its switches at 6 s.
    if (!SimpleVersion::IsEnabled())
        for (EventType t : {EventType::MagnetBox, EventType::CoinsBox, EventType::SpeedBoostBox})
            spawner->AddBox(t);
    disco->boxTemplate = Template(EventType::BoogieBomb, "DiscoBombBox", art.discoBox, "DISCO BOMB",
                                  "TIME BOOST AND PROFIT BOOST", art.discoBox);
    disco->Frequency = content.discoFrequency;
    weapons->FirstDropTime = content.weaponsFirstDropTime;
    weapons->Frequency = content.weaponsFrequency;
    // Both weapon boxes have the same event type and differ only in name, picture and description,
    // so the type alone doesn't tell the free one from the video one.
    weapons->freeWeaponsBoxTemplate =
        Template(EventType::WeaponBox, "FreeWeaponBox", art.freeWeaponsBox, "WEAPONS DELIVERY",
                 "GET 18 NEW WEAPONS FOR FREE!", art.freeWeaponsBox);
    weapons->videoWeaponsBoxTemplate = Template(EventType::WeaponBox, "WeaponBox", art.weaponsBox,
                                                "WEAPONS DELIVERY", "GET 18 NEW WEAPONS!", art.weaponsBox);
    golden->GoldenBoxSprite = art.goldenBox;
    delivery->rewardSprite = art.weaponsBox;
    magnetBox->magnetMerge = magnet;
    magnetBox->rewardSprite = art.magnet;
    coinsBox->rewardSprite = art.coin;
    // The effect has to be built before its text, because the label is placed on the effect's own
    // coin object and travels with it.
    coinsBox->coinsRewardEffect =
        BuildRewardEffect(scene, &canvas, "coinsBoxRewardEffect", {0, 0}, {-250, 600});
    coinsBox->coinsRewardEffectText =
        AddLabel(coinsBox->coinsRewardEffect->rewardCoinGO, "", 26, Color::Hex(0x5a3b00));
    speedBox->rewardSprite = art.bolt;
    twoInOne->featureEnable = content.twoInOneEnabled;
    twoInOne->weaponBoxTemplate =
        Template(EventType::TicketsBox, "TwoInOneBox", art.ticketsBox, "2 IN 1", "", art.ticketsBox);

    bomb->rewardSprite = art.discoBox;
    bomb->discoRaysEffect = BuildDiscoRays(scene, canvas, art);
    // The faster drop component is looked up on the object that holds the tickets, so without
    // tickets the bomb gets null here.
    bomb->fasterWeaponDrop = tickets ? tickets->gameObject().GetComponent<FasterWeaponDrop>() : nullptr;
    bomb->pinata = Pinata::Instance;

    offers->boxesSpawner = spawner;
    BuildRoundBoosterBadge(scene, canvas, offers, art);
    handler->magnetMerge = magnet;
    handler->boxesSpawner = spawner;
    // The clocks belong to the events bar. In a scene without one, the handler's indicator and
    // text pointers are left as they were.
    if (GameObject* bar = scene.FindByName("eventsUI")) {
        handler->speedUpTimerIndicator =
            BoosterIndicator(scene, bar, "speedUpTimerIndicator", art.bolt, handler->speedUpTimerText);
        handler->coinsTimerIndicator =
            BoosterIndicator(scene, bar, "coinsTimerIndicator", art.coin, handler->coinsTimerText);
    }

    // The panels are made after the badge and the reward effect, so as later children of the
    // canvas they lie over both.
    BuildEventPanel(scene, canvas, events, art);
    BuildGoldenPanel(scene, canvas, golden, art);

    // One reference guards five callbacks. The managers they use sit on the same object as
    // GameEvents, so while it exists their plain pointers are valid, and once it is gone the
    // callbacks do nothing.
    Ref<Component> keep = events;
    PayVideosWith("event boxes", VideoType::MagnetBox, [magnetBox, keep] {
        if (keep.Get()) magnetBox->OnVideoWatched();
    });
    PayVideosWith("event boxes", VideoType::CoinsBox, [coinsBox, keep] {
        if (keep.Get()) coinsBox->OnVideoWatched();
    });
    PayVideosWith("event boxes", VideoType::SpeedBoostBox, [speedBox, keep] {
        if (keep.Get()) speedBox->OnVideoWatched();
    });
    PayVideosWith("event boxes", VideoType::WeaponBox, [delivery, keep] {
        if (keep.Get()) delivery->OnVideoWatched(false);
    });
    PayVideosWith("event boxes", VideoType::TwoInOne, [twoInOnePay, keep] {
        if (keep.Get()) twoInOnePay->OnVideoWatched();
    });
    // The bomb manager isn't taken from the shared object, so the guard above says nothing about
    // it. It gets a reference of its own, as do the golden box and round-booster managers below.
    Ref<DiscoBombManager> bombRef = bomb;
    PayVideosWith("event boxes", VideoType::DiscoBomb, [bombRef] {
        if (DiscoBombManager* b = bombRef.Get()) b->OnVideoWatched();
    });
    Ref<GoldenBoxManager> goldenRef = golden;
    PayVideosWith("event boxes", VideoType::GoldenWeaponsBox, [goldenRef] {
        if (GoldenBoxManager* g = goldenRef.Get()) g->OnVideoWatched();
    });
    Ref<RoundBoosterManager> offersRef = offers;
    PayVideosWith("event boxes", VideoType::RoundBooster, [offersRef] {
        if (RoundBoosterManager* r = offersRef.Get()) r->OnVideoWatched();
    });

    // The boxes' rewards are paid through the record of rewards owed, at their panel's close or at
    // the next start.
    if (RewardsOwed* owed = RewardsOwed::Instance) {
        // Each manager that gives a box's reward registers itself as the one to deliver it. This
        // needs the rewards record to exist already; otherwise the registration is skipped.
        owed->SetDelivererOf(magnetBox);
        owed->SetDelivererOf(coinsBox);
        owed->SetDelivererOf(speedBox);
        owed->SetDelivererOf(delivery);
        owed->SetDelivererOf(golden);
        owed->SetDelivererOf(bomb);
    }
    // Boosts that were running when the app went go on.
    speedBox->Resume();
    // Stays at the end: a bomb that goes on running can rely on the rays, the pinata and the
    // faster drop having been linked above.
    bomb->Resume();
}

}  // namespace mf
