/*
 * Builds the drop timer, the crate manager and the board's grid settings into a scene, and draws
 * their pictures in code instead of loading image files. BuildDropsScene drives it: it registers
 * the bar sprites, builds the timer, then puts the crate manager and the map settings under one
 * "Drops" object. The crate manager receives closures that make a crate, a flash or a shadow when
 * called; they hold the scene by reference and need it alive. The settings are read from JSON,
 * while the grid comes from Map::Instance, so the board has to exist first.
 */
#include "game/scene/DropsScene.h"

#include "game/scene/SceneWidgets.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Services.h"
#include "engine/Sprites.h"
#include "engine/UI.h"
#include "game/ads/AdsManager.h"
#include "game/board/Clicker.h"
#include "game/board/Crate.h"
#include "game/board/CratesManager.h"
#include "game/board/Fusion.h"
#include "game/board/Map.h"
#include "game/board/MapSettings.h"
#include "game/board/UIManager.h"
#include "game/config/SimpleVersion.h"
#include "game/shell/TutorialManager.h"

namespace mf {
namespace {

using namespace widgets;

using nlohmann::json;

// --- generated pictures -------------------------------------------------------------------------

struct Rgba {
    std::uint8_t r, g, b, a;
};

// Writes one pixel into a row-major buffer of four bytes a pixel: in a 128-wide picture, x = 2, y
// = 1 starts at byte (128 + 2) * 4 = 520. Nothing checks the range, so callers must keep x and y
// inside the picture. The old pixel is replaced, not blended.
void Put(SpritePixels& px, int x, int y, Rgba c) {
    auto i = static_cast<std::size_t>((y * px.width + x) * 4);
    px.rgba[i] = c.r;
    px.rgba[i + 1] = c.g;
    px.rgba[i + 2] = c.b;
    px.rgba[i + 3] = c.a;
}

// Zero bytes are clear pixels, so the drawing functions can simply skip what lies outside their
// shape.
SpritePixels Blank(int w, int h) {
    SpritePixels px;
    px.width = w;
    px.height = h;
    px.rgba.assign(static_cast<std::size_t>(w * h * 4), 0);
    return px;
}

// Scales the colour and leaves alpha alone. The clamp matters for factors above 1: 255 * 1.15 does
// not fit a byte, and thanks to the clamp the white timer frame stays plain white.
Rgba Shade(Rgba c, float f) {
    auto s = [f](std::uint8_t v) { return static_cast<std::uint8_t>(std::clamp(v * f, 0.0f, 255.0f)); };
    return {s(c.r), s(c.g), s(c.b), c.a};
}

// A wooden crate seen from the front: planks with grain, a dark frame, two metal bands and rivets.
SpritePixels CratePicture() {
    constexpr int kSize = 128;
    SpritePixels px = Blank(kSize, kSize);
    const Rgba wood{196, 134, 72, 255};
    const Rgba frame{120, 74, 34, 255};
    const Rgba band{92, 98, 110, 255};
    const Rgba rivet{210, 214, 222, 255};
    const int edge = 10, margin = 6;
    for (int y = margin; y < kSize - margin; ++y) {
        for (int x = margin; x < kSize - margin; ++x) {
            // Coordinates inside the margin: inner is 116, so ix and iy run from 0 to 115 and the
            // frame takes the outer 10 on each side.
            int ix = x - margin, iy = y - margin, inner = kSize - 2 * margin;
            bool border = ix < edge || iy < edge || ix >= inner - edge || iy >= inner - edge;
            // The diagonal brace of a crate's face.
            bool brace = std::abs(ix - iy) < edge / 2 + 1 && !border;
            // Layers are painted in order and later ones win: wood, frame and brace, seams and
            // grain, bands, rivets, then the rim shading over whatever is there.
            Rgba c = wood;
            if (border || brace) c = frame;
            // Plank seams every quarter and a faint grain.
            if (!border && !brace && (iy % (inner / 4)) == 0) c = Shade(wood, 0.7f);
            // Seams fall on rows 29, 58 and 87, since 116 / 4 is 29 and row 0 belongs to the
            // frame. The grain factor stays between 0.84 and 1, so it only darkens, and the small
            // iy term slants the stripes.
            if (!border && !brace)
                c = Shade(c, 0.92f + 0.08f * std::sin(static_cast<float>(ix) * 0.35f + iy * 0.05f));
            // Ten rows a band: 116 / 3 is 38 and 2 * 116 / 3 is 77, which gives rows 33 to 42 and
            // 72 to 81. The bands run across the side frames too, where the rivets sit.
            bool inBand = (iy >= inner / 3 - 5 && iy < inner / 3 + 5) ||
                          (iy >= 2 * inner / 3 - 5 && iy < 2 * inner / 3 + 5);
            if (inBand) c = Shade(band, ix % 16 < 2 ? 0.8f : 1.0f);
            // Four single pixels: columns 5 and 110 on rows 38 and 77.
            bool isRivet = inBand && (ix == edge / 2 || ix == inner - edge / 2 - 1) &&
                           (iy == inner / 3 || iy == 2 * inner / 3);
            if (isRivet) c = rivet;
            // A lighter top rim and a darker bottom for some depth.
            if (iy < 3) c = Shade(c, 1.2f);
            if (iy >= inner - 3) c = Shade(c, 0.6f);
            Put(px, x, y, c);
        }
    }
    return px;
}

// A soft round glow, white at the centre fading to clear yellow.
SpritePixels FlashPicture() {
    constexpr int kSize = 96;
    SpritePixels px = Blank(kSize, kSize);
    const float r = kSize / 2.0f;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Distance from the centre as a share of the radius, measured at pixel centres (hence
            // the 0.5) so the glow is symmetrical. The corners give more than 1 and stay clear.
            float d = std::hypot(x + 0.5f - r, y + 0.5f - r) / r;
            if (d >= 1) continue;
            // Squared so the glow drops off quickly: halfway out, at d = 0.5, alpha is 63 and the
            // colour is (255, 235, 155).
            float a = (1 - d) * (1 - d);
            auto g = static_cast<std::uint8_t>(255 - 40 * d);
            auto b = static_cast<std::uint8_t>(255 - 200 * d);
            Put(px, x, y, {255, g, b, static_cast<std::uint8_t>(255 * a)});
        }
    return px;
}

// A flat dark ellipse with a soft edge.
SpritePixels ShadowPicture() {
    constexpr int kW = 96, kH = 32;
    SpritePixels px = Blank(kW, kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            // Each axis is divided by its own half size, which turns the ellipse into a unit
            // circle with d = 1 on its edge.
            float dx = (x + 0.5f - kW / 2.0f) / (kW / 2.0f), dy = (y + 0.5f - kH / 2.0f) / (kH / 2.0f);
            float d = std::sqrt(dx * dx + dy * dy);
            if (d >= 1) continue;
            // Alpha holds at 140 for the inner two thirds, then falls in a straight line to 0: at
            // d = 0.8 it is about 140 * 0.6 = 84.
            Put(px, x, y, {0, 0, 0, static_cast<std::uint8_t>(140 * std::min(1.0f, (1 - d) * 3))});
        }
    return px;
}

// A rounded bar in one colour with a lighter upper half, drawn at the size it is shown at (one
// pixel a canvas unit) so its round ends stay round.
SpritePixels BarPicture(Rgba c, Vec2 size) {
    const int w = static_cast<int>(size.x), h = static_cast<int>(size.y), radius = h / 2 - 1;
    SpritePixels px = Blank(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The nearest point of the bar's inner core; a pixel is drawn when it lies within the
            // radius of that point, which rounds the ends. A height of 40 gives a radius of 19.
            // The bar must be at least 2 * radius + 1 wide, or std::clamp gets its bounds
            // reversed.
            int cx = std::clamp(x, radius, w - 1 - radius), cy = std::clamp(y, radius, h - 1 - radius);
            if (std::hypot(static_cast<float>(x - cx), static_cast<float>(y - cy)) > radius) continue;
            Put(px, x, y, y < h / 2 ? Shade(c, 1.15f) : c);
        }
    return px;
}

// Gives 0 when the scene has no sprite registry, so building carries on without one.
SpriteId AddSprite(Scene& scene, const std::string& name, SpriteRegistry::Generator gen) {
    SpriteRegistry* sprites = scene.services().sprites;
    return sprites ? sprites->Add(name, std::move(gen)) : 0;
}

// --- objects ------------------------------------------------------------------------------------

// How much smaller the drop timer's filling bar is than its frame.
constexpr float kDropTimerInset = 10;

// The drop timer under the board: a dark frame, the filling bar and the x2 marker. It rises with
// the bottom controls.
Clicker* BuildDropTimer(Scene& scene, GameObject& canvas, SpriteId orange, SpriteId green, SpriteId frame) {
    // The same slot supplies the picture sizes in BuildDropsScene, so a change to it reaches both
    // the object and its pictures.
    GameObject* root = MakeInSlot(scene, canvas, "Clicker", slots::DropTimer);
    AddImage(root, frame, Color::Hex(0x2b2f3a), false);
    auto* clicker = root->AddComponent<Clicker>();

    GameObject* bar = scene.CreateObject("SliderImg", root);
    bar->rect.Stretch();
    // Negative with stretched anchors: the bar is 10 smaller than the frame on both axes, the size
    // barSize gives its picture.
    bar->rect.sizeDelta = {-kDropTimerInset, -kDropTimerInset};
    Image* fill = AddImage(bar, orange, Color{}, false);
    // Progress is shown by revealing part of the picture, not by resizing it, so the round ends
    // are not squashed. It starts empty.
    fill->fillMethod = Image::FillMethod::Horizontal;
    fill->fillAmount = 0;

    // On the bar's right end, inside it: the buttons beside the bar leave no room outside.
    GameObject* x2 = scene.CreateObject("x2Text", root);
    x2->rect.SetAnchor({1, 0.5f});
    x2->rect.anchoredPosition = {-36, 0};
    x2->rect.sizeDelta = {64, 36};
    auto* label = x2->AddComponent<Label>();
    label->text = "x2";
    label->bold = true;
    label->fontSize = 30;
    // White: the bar turns green while the marker shows.
    label->color = Color::Hex(0xffffff);
    x2->SetActive(false);

    // The clicker gets both bar sprites and the marker object, so it can change them without
    // looking anything up.
    clicker->SliderImg = fill;
    clicker->orangeSliderSpr = orange;
    clicker->greenSliderSpr = green;
    clicker->x2Text = x2;
    return clicker;
}

// Gives the manager what it needs to make its objects later. The collection button is looked up by
// name, so it has to be in the scene before this runs.
void BuildCratesManager(Scene& scene, GameObject& parent, GameObject& canvas) {
    SpriteId crateSprite = AddSprite(scene, "crate", CratePicture);
    SpriteId flashSprite = AddSprite(scene, "crate_flash", FlashPicture);
    SpriteId shadowSprite = AddSprite(scene, "crate_shadow", ShadowPicture);

    GameObject* o = scene.CreateObject("CratesManager", &parent);
    auto* crates = o->AddComponent<CratesManager>();
    crates->BoxFromShopSpr = crateSprite;
    crates->ItemsCollection = scene.FindByName("MinionsCollectionButton");

    // Effects hang from the canvas, stretched over it, and not from the manager's own object.
    GameObject* effects = scene.CreateObject("CrateEffects", &canvas);
    effects->rect.Stretch();
    crates->effectsRoot = effects;

    // The templates copy the sprite ids because these locals are gone once this function returns;
    // a reference to them would dangle.
    crates->crateTemplate = [&scene, crateSprite](GameObject* cell) {
        GameObject* c = scene.CreateObject("Crate", cell);
        // About a piece's size once scaled by the crate scale.
        c->rect.sizeDelta = {380, 380};
        AddImage(c, crateSprite, Color{}, true);
        auto* crate = c->AddComponent<Crate>();
        // Buttons are looked up by action names of this form (see Tap in EventBoxesOps.cpp), so
        // treat the string as an identifier. The captured crate pointer is a component of the same
        // object as the button.
        c->AddComponent<Button>()->Bind("Crate.OnClick_Unbox", [crate] { crate->OnClick_Unbox(); });
        return crate;
    };
    crates->flashTemplate = [&scene, flashSprite](GameObject* parentObject) {
        GameObject* f = scene.CreateObject("CrateFlash", parentObject);
        f->rect.sizeDelta = {150, 150};
        f->rect.scale = {0.4f, 0.4f};
        AddImage(f, flashSprite, Color{}, false);
        // Matches the 0.4 s fade below; change the two together. The scale takes 0.3 s, from 60 to
        // 180 units across, and OutBack carries it slightly past that before it settles.
        f->AddComponent<Fusion>()->length = 0.4f;
        scene.tweens().Scale(f, {1.2f, 1.2f}, 0.3f).SetEase(Ease::OutBack);
        scene.tweens().Fade(f, 0, 0.4f).SetEase(Ease::InQuad);
        return f;
    };
    crates->shadowTemplate = [&scene, shadowSprite](GameObject* cell) {
        GameObject* s = scene.CreateObject("CrateShadow", cell);
        s->rect.sizeDelta = {100, 30};
        AddImage(s, shadowSprite, Color{}, false);
        // Under the crate that lands on it.
        s->SetSiblingIndex(1);
        return s;
    };
}

// Reads the pairs all or nothing: values gather in a local vector, and out is replaced only once
// the whole list has passed. An empty array is valid and gives an empty list.
bool ReadVec2List(const json& j, std::vector<Vec2>& out) {
    if (!j.is_array()) return false;
    std::vector<Vec2> v;
    for (const json& e : j) {
        if (!e.is_array() || e.size() != 2 || !e[0].is_number() || !e[1].is_number()) return false;
        v.push_back({e[0].get<float>(), e[1].get<float>()});
    }
    out = std::move(v);
    return true;
}

// The same all-or-nothing reading for whole numbers. A value written as 4.0 is refused, since the
// JSON library stores it as floating point.
bool ReadIntList(const json& j, std::vector<int>& out) {
    if (!j.is_array()) return false;
    std::vector<int> v;
    for (const json& e : j) {
        if (!e.is_number_integer()) return false;
        v.push_back(e.get<int>());
    }
    out = std::move(v);
    return true;
}

}  // namespace

// Stops at the first key that is missing or malformed. Results collect in a local s, and out is
// assigned only after the column check, so a failure halfway leaves no mixture of old and new
// lists. Unknown keys are ignored, and error is not touched on success.
bool ReadDeviceSettings(const json& j, DeviceSettings& out, std::string& error) {
    if (!j.is_object()) {
        error = "not an object";
        return false;
    }
    DeviceSettings s;
    // One row per key. Exactly one of the two pointers is set, and that picks both the reader and
    // the error wording.
    struct Field {
        const char* name;
        std::vector<Vec2>* vecs;
        std::vector<int>* ints;
    };
    const Field fields[] = {{"CellSize", &s.CellSize, nullptr},
                            {"Spacing", &s.Spacing, nullptr},
                            {"PaddingLeft", nullptr, &s.PaddingLeft},
                            {"PaddingTop", nullptr, &s.PaddingTop},
                            {"ConstraightCount", nullptr, &s.ConstraightCount}};
    for (const Field& f : fields) {
        auto it = j.find(f.name);
        if (it == j.end()) {
            error = std::string("\"") + f.name + "\" is missing";
            return false;
        }
        bool ok = f.vecs ? ReadVec2List(*it, *f.vecs) : ReadIntList(*it, *f.ints);
        if (!ok) {
            error = std::string("\"") + f.name +
                    (f.vecs ? "\" is not a list of [x, y] pairs" : "\" is not a list of integers");
            return false;
        }
    }
    // Each entry is checked, so [5, 0] fails because of its 0.
    for (int columns : s.ConstraightCount)
        if (columns <= 0) {
            error = "\"ConstraightCount\" needs at least one column";
            return false;
        }
    out = std::move(s);
    return true;
}

// Sets are read independently: a malformed one is logged and the others still load. The caller
// gets no result, so the log is the only sign of failure.
void LoadMapSettings(const std::string& path, MapSettings& settings) {
    std::ifstream in(path);
    if (!in) {
        Log::Write("map settings: cannot read ", path, "; the board keeps its built layout");
        return;
    }
    // With exceptions switched off, a syntax error yields a discarded value instead of a throw,
    // and the next check catches it.
    json j = json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::Write("map settings: ", path, " is not a JSON object; the board keeps its built layout");
        return;
    }
    struct Set {
        const char* name;
        DeviceSettings* target;
    };
    for (Set set : {Set{"Phone", &settings.Phone}, Set{"Tablet", &settings.Tablet},
                    Set{"iPhone", &settings.iPhone}, Set{"iPad", &settings.iPad}}) {
        auto it = j.find(set.name);
        // A set that the file does not have is passed over without a log line and keeps what it
        // held.
        if (it == j.end()) continue;
        std::string error;
        if (!ReadDeviceSettings(*it, *set.target, error))
            Log::Write("map settings: ", set.name, " in ", path, ": ", error, "; that set is left empty");
    }
}

void BuildDropsScene(Scene& scene, GameObject& canvas, std::string_view contentDir) {
    const Vec2 frameSize{slots::DropTimer.rect.w, slots::DropTimer.rect.h};
    const Vec2 barSize = frameSize - Vec2{kDropTimerInset, kDropTimerInset};
    // The generators capture by copy, since they are handed to the registry and must not depend on
    // this function's locals.
    SpriteId orange = AddSprite(scene, "slider_orange", [=] {
        return BarPicture({255, 148, 30, 255}, barSize);
    });
    SpriteId green = AddSprite(scene, "slider_green", [=] {
        return BarPicture({70, 205, 80, 255}, barSize);
    });
    // White, because the dark colour is given to the image in BuildDropTimer.
    SpriteId frame = AddSprite(scene, "slider_frame", [=] {
        return BarPicture({255, 255, 255, 255}, frameSize);
    });

    // The timer comes first: the faster-boxes upgrade (built with the upgrades) hands it its level.
    BuildDropTimer(scene, canvas, orange, green, frame);

    GameObject* drops = scene.CreateObject("Drops");
    BuildCratesManager(scene, *drops, canvas);

    GameObject* settingsObject = scene.CreateObject("MapSettings", drops);
    auto* settings = settingsObject->AddComponent<MapSettings>();
    LoadMapSettings(std::string(contentDir) + "/map_settings.json", *settings);
    // A board without a grid leaves both fields null. Without a board neither is assigned, and the
    // rest of the scene is still built.
    if (Map* map = Map::Instance) {
        settings->grid = map->grid;
        settings->mapRT = map->grid ? &map->grid->gameObject() : nullptr;
    } else {
        Log::Line("drops: the scene has no board; the grid is not laid out");
    }
    // Both are found by name, so they have to be in the scene by now.
    settings->levelUpFinger = scene.FindByName("levelUpFinger");
    settings->eventsRT = scene.FindByName("eventsRT");
}

}  // namespace mf
