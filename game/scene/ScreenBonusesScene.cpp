/*
 * Builds the screen bonuses of the main scene and reads the settings that tune them.
 * LoadScreenBonusesContent turns the content file into a JSON object, ReadScreenBonusesSettings
 * checks its entries and lays the good ones over the built-in values, and BuildScreenBonusesScene
 * hands the result to the builders. The builders here create a root object with the logic
 * components, hang the visible parts on the canvas, and connect the two through raw pointers and
 * button callbacks. They note what they made in the shared ScreenBonusesObjects. Map, UIManager
 * and UpgradesManager are looked up once while building, so a manager created later stays
 * unconnected.
 */
#include "game/scene/ScreenBonusesScene.h"
#include "game/config/ConfigKeys.h"

#include "game/scene/SceneWidgets.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "engine/Animator.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "game/board/Map.h"
#include "game/board/UIManager.h"
#include "game/boosts/FallingGem.h"
#include "game/boosts/FreeCoinsTimer.h"
#include "game/boosts/FreeCoinsWithTimer.h"
#include "game/boosts/GemsRain.h"
#include "game/boosts/ScreenTap.h"
#include "game/boosts/ScreenTapObject.h"
#include "game/progression/MoreStorms.h"
#include "game/progression/UpgradesManager.h"
#include "game/scene/ScreenBonusesArt.h"
#include "game/scene/ShopWidgets.h"

namespace mf {
namespace {

using namespace widgets;
using json = nlohmann::json;

const Color kWhite{1, 1, 1, 1};
const Color kGold = Color::Hex(0xf6c343);

// Only logs. The readers call it in the branch that leaves their output untouched, which is what
// makes the closing words of the message true.
void Bad(const char* object, const char* field, const char* what) {
    Log::Write("screen bonuses content: ", object, ".", field, " ", what, "; the built-in value is kept");
}

// Returns null when the section is absent, is not an object or lacks the field, and the readers
// then keep the built-in value without a log line. A field that holds a JSON null is still found,
// so it reaches the type checks and is logged as malformed. The pointer aims into `content` and
// must not outlive it.
const json* Field(const json& content, const char* object, const char* field) {
    auto o = content.find(object);
    if (o == content.end() || !o->is_object()) return nullptr;
    auto it = o->find(field);
    return it == o->end() ? nullptr : &*it;
}

// Takes JSON true and false only; a 0 or 1 in the file is logged and `out` keeps its value.
void ReadBool(const json& content, const char* object, const char* field, bool& out) {
    const json* v = Field(content, object, field);
    if (!v) return;
    if (v->is_boolean()) {
        out = v->get<bool>();
    } else {
        Bad(object, field, "is not true or false");
    }
}

// Both bounds are inclusive, so with 0 to 86400 the value 86400 passes and 86401 is refused. An
// integer T also refuses 3.0, because the parser stores that as a floating-point number, while a
// float T takes 3 as well as 3.5. The range is tested as a double before the conversion to T, so
// `lo` and `hi` must themselves fit T.
template <class T>
void ReadNumber(const json& content, const char* object, const char* field, T& out, double lo, double hi) {
    const json* v = Field(content, object, field);
    if (!v) return;
    bool whole = !std::is_integral_v<T> || v->is_number_integer();
    // is_number has to come first: get<double> throws on a string, and the short circuit keeps it
    // from being reached.
    if (v->is_number() && whole && std::isfinite(v->get<double>()) && v->get<double>() >= lo &&
        v->get<double>() <= hi) {
        out = v->get<T>();
    } else {
        Bad(object, field, "is out of range or of the wrong type");
    }
}

// --- free coins ---------------------------------------------------------------------------------

void BuildFreeCoins(Scene& scene, GameObject& canvas, ScreenBonusesObjects& out) {
    // One root carries both components, and the button and panel below are only their view. The
    // widgets are created first and then stored in the components' fields, so a widget that is
    // renamed or moved keeps working as long as the field is still set.
    GameObject* root = scene.CreateObject("FreeCoinsWithTimer");
    auto* free = root->AddComponent<Features::FreeCoinsWithTimer::FreeCoinsWithTimer>();
    auto* timer = root->AddComponent<Features::FreeCoinsWithTimer::Timer>();
    // The two components refer to each other, so both must exist before either link is made.
    free->timer = timer;
    timer->freeCoins = free;

    // The button and its timer in the right column's first slot.
    GameObject* button = MakeInSlot(scene, canvas, "FreeCoinsButton", slots::RightColumn1);
    // Alpha 0 with touches on: the image draws nothing but gives the button its touch area over
    // the whole slot. The rays pass false for touches, so they do not take the tap from it.
    AddImage(button, Color{0, 0, 0, 0}, true);
    button->AddComponent<Button>()->Bind("Features.FreeCoinsWithTimer.FreeCoinsWithTimer.OnClick_OpenPanel",
                                         [free] { free->OnClick_OpenPanel(); });
    // Rays and icon share one anchor and offset, so the 100-unit rays turn around the centre of
    // the 60-unit icon. They are made before the icon so that they lie under it.
    GameObject* rays = Make(scene, "Rays", button, {0.5f, 1}, {0, -34}, {100, 100});
    AddImage(rays, bonusart::Rays(scene), Color{1, 1, 1, 0.6f}, false);
    // Linear easing keeps the turn even where one loop meets the next; an eased turn would slow
    // down and speed up every 8 seconds.
    scene.tweens().Rotate(rays, -360, 8).SetEase(Ease::Linear).SetLoops(-1);
    shopui::AddImage(Make(scene, "Icon", button, {0.5f, 1}, {0, -34}, {60, 60}), Color{}, false,
                     shopui::CoinSprite(scene));
    // "FREE!" while the coins wait for the player, else the time until they do.
    // 15 points: "2h:00m" fits the 72-unit column on one line (at 18 it wrapped its "m").
    timer->timer2Text =
        AddLabel(Make(scene, "timer2Text", button, {0.5f, 0}, {0, 18}, {72, 30}), "", 15, kGold);
    timer->timer2Text->bold = true;
    // Starts hidden, and nothing in this builder shows it again; `free->button` is the handle for
    // that.
    button->SetActive(false);
    free->button = button;

    // The dim takes touches, so while the panel is open a tap beside the box does not reach the
    // board. The panel is filled while active and hidden at the end.
    GameObject* panel = MakeStretched(scene, "FreeCoinsPanel", &canvas);
    AddImage(panel, Color::Hex(0x000000, 0.75f), true);
    GameObject* box = Make(scene, "Box", panel, {0.5f, 0.5f}, {0, 0}, {600, 640});
    AddImage(box, bonusart::PanelBox(scene, 600, 640), kWhite, true);
    AddLabel(Make(scene, "Title", box, {0.5f, 1}, {0, -70}, {540, 80}), Localized(scene, "FREE COINS"), 52,
             kGold)
        ->bold = true;
    GameObject* coin = Make(scene, "rewardCoin", box, {0.5f, 1}, {0, -185}, {120, 120});
    shopui::AddImage(coin, Color{}, false, shopui::CoinSprite(scene));
    free->rewardCoin = coin;
    // "FREE!" on the coin while the coins wait for the player.
    // Under the coin, clear of its rim.
    free->rewardOnSceneText = AddLabel(Make(scene, "rewardOnSceneText", coin, {0.5f, 0}, {0, -22}, {160, 36}),
                                       "", 30, Color::Hex(0xc0392b));
    free->rewardOnSceneText->bold = true;
    free->rewardText =
        AddLabel(Make(scene, "rewardText", box, {0.5f, 0.5f}, {0, -8}, {520, 70}), "", 48, kWhite);
    free->rewardText->bold = true;

    GameObject* bar = Make(scene, "TimerBar", box, {0.5f, 0.5f}, {0, -90}, {440, 48});
    AddImage(bar, Color::Hex(0x1a252f), false);
    timer->timerBar = bar;
    // The fill is 12 units smaller than the bar both ways (440 x 48 against 428 x 36), which
    // leaves an even 6-unit frame. Progress is shown through fillAmount, from 0 to 1, and not by
    // resizing, so the frame stays as it is.
    GameObject* fill = Make(scene, "timerSliderImg", bar, {0.5f, 0.5f}, {0, 0}, {428, 36});
    timer->timerSliderImg = AddImage(fill, Color::Hex(0x3fb8f0), false);
    timer->timerSliderImg->fillMethod = Image::FillMethod::Horizontal;
    timer->timerSliderImg->fillAmount = 0;
    timer->timer1Text = AddLabel(MakeStretched(scene, "timer1Text", bar), "", 28, kWhite);
    timer->timer1Text->bold = true;

    GameObject* claim = Make(scene, "claimButton", box, {0.5f, 0}, {0, 100}, {300, 100});
    // Sprites are registered by name, so the name spells out colour and size. A face with other
    // measures needs a name of its own, or it would get the picture already registered. Both faces
    // are made up front and kept in the component, so that the button can change between them.
    free->claimSprite = bonusart::ButtonFace(scene, "bonus_green_300x100", 0x27ae60, 300, 100);
    free->claimGreySprite = bonusart::ButtonFace(scene, "bonus_grey_300x100", 0x95a5a6, 300, 100);
    AddImage(claim, free->claimSprite, kWhite, true);
    claim->AddComponent<Button>()->Bind("Features.FreeCoinsWithTimer.FreeCoinsWithTimer.OnClick_GetReward",
                                        [free] { free->OnClick_GetReward(); });
    AddLabel(MakeStretched(scene, "Text", claim), Localized(scene, "CLAIM"), 40, kWhite)->bold = true;
    free->claimButton = claim;

    GameObject* close = Make(scene, "CloseButton", box, {1, 1}, {-40, -40}, {80, 80});
    AddImage(close, bonusart::ButtonFace(scene, "bonus_red_80x80", 0xc0392b, 80, 80), kWhite, true);
    close->AddComponent<Button>()->Bind("Features.FreeCoinsWithTimer.FreeCoinsWithTimer.OnClick_ClosePanel",
                                        [free] { free->OnClick_ClosePanel(); });
    AddLabel(MakeStretched(scene, "Text", close), "X", 44, kWhite)->bold = true;
    panel->SetActive(false);
    free->panel = panel;
    // The back action calls the same OnClick_ClosePanel as the X button, so both ways out run the
    // same code. Without a UIManager the panel is still built but is not listed.
    if (UIManager* ui = UIManager::Instance) {
        ui->allPanels.push_back(panel);
        ui->SetBackAction(panel, [free] { free->OnClick_ClosePanel(); });
    }
    out.freeCoins = free;
    out.freeCoinsTimer = timer;
}

// --- gem rain -----------------------------------------------------------------------------------

void BuildGemsRain(Scene& scene, GameObject& canvas, ScreenBonusesObjects& out) {
    GameObject* root = scene.CreateObject("GemsRain");
    auto* rain = root->AddComponent<GemsRain::GemsRain>();
    // The upgrade is fetched by slot and then checked by type: if the slot holds something other
    // than MoreStorms, the cast gives null. Without an UpgradesManager the field is not touched at
    // all.
    if (UpgradesManager* upgrades = UpgradesManager::Instance)
        rain->moreStorms = dynamic_cast<MoreStorms*>(upgrades->At(UpgradesManager::kMoreStorms));

    // The countdown under the level bar, on the left: an indicator, not a control. (The right end
    // of the row holds the cards event's running bonuses.)
    GameObject* bar = MakeInSlot(scene, canvas, "StormBar", slots::UnderLevelBarLeft);
    AddImage(bar, Color::Hex(0x1d2533, 0.9f), false);
    rain->timerText = AddLabel(Make(scene, "timerText", bar, {0.5f, 1}, {0, -20}, {196, 30}), "", 16, kWhite);
    rain->timerText->bold = true;
    GameObject* track = Make(scene, "SliderBack", bar, {0.5f, 0}, {0, 16}, {184, 16});
    AddImage(track, Color::Hex(0x0f1620), false);
    // 180 x 12 inside a track of 184 x 16 leaves a 2-unit edge all round.
    GameObject* fill = Make(scene, "sliderImg", track, {0.5f, 0.5f}, {0, 0}, {180, 12});
    rain->sliderImg = AddImage(fill, Color::Hex(0x3ce0e0, 0.9f), false);
    rain->sliderImg->fillMethod = Image::FillMethod::Horizontal;
    rain->sliderImg->fillAmount = 0;

    // The dim and the gems over the board, under every panel; the dim lets touches through.
    GameObject* dark = MakeStretched(scene, "darkBackground", &canvas);
    AddImage(dark, Color::Hex(0x000000, 0.35f), false);
    dark->SetActive(false);
    PlaceUnderPanels(dark);
    rain->darkBackground = dark;
    GameObject* layer = MakeStretched(scene, "canvasTransform", &canvas);
    PlaceUnderPanels(layer);
    rain->canvasTransform = layer;
    // Looked up once and captured by value, so that spawning a gem does not go back to the art
    // code.
    SpriteId gemSprite = bonusart::Gem(scene);
    // A factory and not a finished object: each call makes a new gem under the given parent and
    // returns its component. It holds the scene by reference, so the scene must outlive `rain`.
    // The button's callback keeps a raw pointer to the gem, which sits on the same object as the
    // button. The gem starts at the centre of the parent, and placing it is left to the caller.
    rain->gemTemplate = [&scene, gemSprite](GameObject* parent) {
        GameObject* g = Make(scene, "FallingGem", parent, {0.5f, 0.5f}, {}, {70, 70});
        shopui::AddImage(g, Color{}, true, gemSprite);
        auto* gem = g->AddComponent<GemsRain::FallingGem>();
        g->AddComponent<Button>()->Bind("GemsRain.FallingGem.OnClick_Collect",
                                        [gem] { gem->OnClick_Collect(); });
        return gem;
    };
    out.gemsRain = rain;
}

// --- tap flash ----------------------------------------------------------------------------------

void BuildScreenTap(Scene& scene, GameObject& canvas, ScreenBonusesObjects& out) {
    GameObject* root = scene.CreateObject("ScreenTap");
    auto* tap = root->AddComponent<Features::ScreenTap::ScreenTap>();
    // Unlike the gem layer, this one is not put under the panels. Panels added to the canvas
    // afterwards would cover it, so the layer is also handed out as `tapLayer` for the caller to
    // raise.
    GameObject* layer = MakeStretched(scene, "ScreenTapLayer", &canvas);
    tap->canvasTransform = layer;
    SpriteId ring = bonusart::Ring(scene);
    tap->tapObj = [&scene, ring](GameObject* parent) {
        GameObject* o = Make(scene, "ScreenTapObject", parent, {0.5f, 0.5f}, {}, {70, 70});
        // Only a picture: the touch goes on to whatever is under it.
        AddImage(o, ring, Color{1, 1, 1, 0.9f}, false);
        auto* flash = o->AddComponent<Features::ScreenTap::ScreenTapObject>();
        // The clip below takes its length straight from kShowSeconds, so the animation and the
        // component's own show time cannot drift apart.
        flash->animator = o->AddComponent<Animator>();
        // The flash grows by itself while it shows.
        flash->animator->AddClip("Start", Features::ScreenTap::ScreenTapObject::kShowSeconds);
        return flash;
    };
    out.screenTap = tap;
    out.tapLayer = layer;
}

}  // namespace

// Entries are judged one by one on top of the defaults in `s`, so a bad one does not cost the
// others. The two lists are the exception inside themselves: one bad element rejects the whole
// list.
ScreenBonusesSettings ReadScreenBonusesSettings(const json& content, int cellCount) {
    ScreenBonusesSettings s;
    if (!content.is_object()) {
        Log::Line("screen bonuses content: not a JSON object; the built-in values are used");
        return s;
    }
    ReadBool(content, "FlyingItem", "enabled", s.flyingItemEnabled);
    ReadNumber(content, "FlyingItem", "frequency", s.flyingItemFrequency, ConfigRanges::kPauseSeconds.low,
               ConfigRanges::kPauseSeconds.high);
    ReadNumber(content, "FlyingItem", "speed", s.flyingItemSpeed, ConfigRanges::kFlyingSpeed.low,
               ConfigRanges::kFlyingSpeed.high);
    if (const json* path = Field(content, "FlyingItem", "waypoints")) {
        // Points are gathered aside and moved into the settings only when the whole list has
        // passed. With [[0, 330], [0, "a"]] the first point is stored, the second clears `ok` and
        // ends the loop, and the four built-in points stay.
        std::vector<Vec2> points;
        bool ok = path->is_array() && path->size() >= 2;
        for (std::size_t i = 0; ok && i < path->size(); ++i) {
            const json& p = (*path)[i];
            // Shape and size are tested before p[0] and p[1] are touched; the order of these
            // conditions matters.
            ok = p.is_array() && p.size() == 2 && p[0].is_number() && p[1].is_number() &&
                 std::isfinite(p[0].get<double>()) && std::isfinite(p[1].get<double>());
            if (ok) points.push_back({p[0].get<float>(), p[1].get<float>()});
        }
        if (ok) {
            s.flyingItemWaypoints = std::move(points);
        } else {
            Bad("FlyingItem", "waypoints", "is not a list of at least two [x, y] points");
        }
    }
    ReadBool(content, "LockedCells", "enabled", s.unlockCellsEnabled);
    if (const json* cells = Field(content, "LockedCells", "cells")) {
        // With 20 cells the valid indices are 0 to 19. [16, 17, 17, 18] fails at i = 2, where the
        // third entry equals picked[1], and the built-in cells stay.
        std::array<int, 4> picked{};
        bool ok = cells->is_array() && cells->size() == picked.size();
        for (std::size_t i = 0; ok && i < picked.size(); ++i) {
            const json& c = (*cells)[i];
            // Compared as long long before it is narrowed: 4294967296 read straight as an int
            // could turn into 0 and pass as a real cell.
            ok = c.is_number_integer() && c.get<long long>() >= 0 && c.get<long long>() < cellCount;
            if (ok) picked[i] = c.get<int>();
            for (std::size_t j = 0; ok && j < i; ++j) ok = picked[j] != picked[i];
        }
        if (ok) {
            s.lockedCells = picked;
        } else {
            Bad("LockedCells", "cells", "is not four distinct cells of the board");
        }
    }
    ReadBool(content, "GoldenFinger", "activateFromSurvey", s.activateFromSurvey);
    // The lower bound of -1 lets the file switch the offer off; -2 is refused and leaves the
    // built-in tier 3 in force.
    ReadNumber(content, "StickyFinger", "fromTier", s.stickyFingerFromTier, -1, 504);
    ReadNumber(content, "StickyFinger", "afterSeconds", s.stickyFingerAfterSeconds, 0, 86400);
    return s;
}

// Each failure ends in an empty object and not in a null value, so ReadScreenBonusesSettings finds
// no entries, keeps the defaults and adds no second log line.
json LoadScreenBonusesContent(const std::filesystem::path& contentDir) {
    std::filesystem::path file = contentDir / "screen_bonuses.json";
    std::ifstream in(file);
    if (!in) {
        Log::Write("screen bonuses content: ", file.string(),
                   " cannot be read; the built-in values are used");
        return json::object();
    }
    // The last argument turns exceptions off: a syntax error gives a discarded value, which the
    // next check catches.
    json j = json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::Line(
            "screen bonuses content: screen_bonuses.json is not a JSON object; the built-in values are used");
        return json::object();
    }
    return j;
}

ScreenBonusesObjects BuildScreenBonusesScene(Scene& scene, GameObject& canvas, const json& content) {
    ScreenBonusesObjects out;
    // Without a Map the count is 0, so any list of locked cells in the content is refused and the
    // built-in one is used.
    int cells = Map::Instance ? static_cast<int>(Map::Instance->Cells.size()) : 0;
    ScreenBonusesSettings settings = ReadScreenBonusesSettings(content, cells);
    // The builders add to the same canvas, so the order of these calls also affects what is drawn
    // over what. The tap flash comes last to lie above the panels made before it.
    BuildLockedCells(scene, canvas, settings, out);
    BuildGemsRain(scene, canvas, out);
    BuildFreeCoins(scene, canvas, out);
    BuildFlyingItem(scene, canvas, settings, out);
    BuildGoldenFinger(scene, canvas, settings, out);
    BuildScreenTap(scene, canvas, out);
    return out;
}

}  // namespace mf
