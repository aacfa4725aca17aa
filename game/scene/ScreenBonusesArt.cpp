/*
 * Draws the bonus pictures in code, pixel by pixel, into RGBA buffers whose rows run from the top
 * down. The public functions pair a name with a generator and hand both to the scene's sprite
 * registry, which gives back the id to show. The panel, rays and button face take their drawing
 * from shared helpers instead of the painters here. Each painter starts from a transparent square,
 * so pixels it skips stay see-through.
 */
#include "game/scene/ScreenBonusesArt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <string>

#include "game/scene/ShopWidgets.h"
#include "game/scene/WeaponArt.h"

namespace mf::bonusart {
namespace {

struct Rgba {
    std::uint8_t r, g, b, a;
};

SpritePixels Blank(int size) {
    SpritePixels px;
    px.width = px.height = size;
    px.rgba.assign(static_cast<std::size_t>(size * size * 4), 0);
    return px;
}

// Writes four bytes per pixel and replaces what was there without blending, so later shapes cover
// earlier ones. Points outside the picture are dropped.
void Put(SpritePixels& px, int x, int y, Rgba c) {
    if (x < 0 || y < 0 || x >= px.width || y >= px.height) return;
    auto i = static_cast<std::size_t>((y * px.width + x) * 4);
    px.rgba[i] = c.r;
    px.rgba[i + 1] = c.g;
    px.rgba[i + 2] = c.b;
    px.rgba[i + 3] = c.a;
}

Rgba Shade(Rgba c, float f) {
    auto s = [f](std::uint8_t v) { return static_cast<std::uint8_t>(std::clamp(v * f, 0.0f, 255.0f)); };
    return {s(c.r), s(c.g), s(c.b), c.a};
}

// Without a sprite registry the id is 0, which the image makers treat as a flat colour.
SpriteId Register(Scene& scene, const char* name, SpriteRegistry::Generator generator) {
    SpriteRegistry* sprites = scene.services().sprites;
    return sprites ? sprites->Add(name, std::move(generator)) : 0;
}

SpritePixels ChestPicture() {
    constexpr int kSize = 128;
    SpritePixels px = Blank(kSize);
    const Rgba wood{150, 88, 40, 255}, gold{246, 195, 67, 255}, dark{90, 50, 20, 255};
    for (int y = 20; y < 112; ++y)
        for (int x = 10; x < 118; ++x) {
            bool lid = y < 52;
            // The lid is rounded at its top corners.
            if (lid && y < 34) {
                // Each corner is a quarter circle of radius 14 around (30, 34) or its mirror at x
                // = 97. Pixel (20, 24) is 10 off both ways, a distance of 14.14, so it is left
                // out; between the two centres dx is 0 and the lid stays whole.
                float dx = x < 30 ? 30.0f - x : (x > 97 ? x - 97.0f : 0.0f);
                if (std::hypot(dx, 34.0f - y) > 14) continue;
            }
            bool band = (x >= 24 && x < 32) || (x >= 96 && x < 104) || (y >= 48 && y < 56) || y >= 104 ||
                        x < 14 || x >= 114;
            Rgba c = band ? gold : wood;
            // A dark plank line falls on every 14th row from 20, but the gold bands win, so rows
            // 48 and 104 show none.
            if (!band && (y - 20) % 14 == 0) c = dark;
            if (lid) c = Shade(c, 1.12f);
            Put(px, x, y, c);
        }
    // The lock plate.
    for (int y = 46; y < 70; ++y)
        for (int x = 54; x < 74; ++x)
            Put(px, x, y, (x - 64) * (x - 64) + (y - 60) * (y - 60) < 12 ? dark : gold);
    return px;
}

SpritePixels GoldenBoxPicture() {
    constexpr int kSize = 128;
    SpritePixels px = Blank(kSize);
    const Rgba gold{246, 195, 67, 255}, rim{185, 130, 30, 255}, ribbon{255, 255, 255, 255};
    for (int y = 14; y < 118; ++y)
        for (int x = 10; x < 118; ++x) {
            bool edge = x < 16 || x >= 112 || y < 20 || y >= 112 || (y >= 40 && y < 44);
            bool band = std::abs(x - 64) < 7 || (y >= 30 && y < 38);
            // The ribbon is tested before the rim, so it runs unbroken over the edges and the
            // lid's seam.
            Rgba c = band ? ribbon : edge ? rim : gold;
            // The lid is a little lighter than the box.
            if (y < 40 && !band) c = Shade(c, 1.1f);
            Put(px, x, y, c);
        }
    return px;
}

SpritePixels GemPicture() {
    constexpr int kSize = 96;
    SpritePixels px = Blank(kSize);
    const Rgba light{150, 245, 255, 255}, mid{60, 200, 230, 255}, deep{20, 120, 170, 255};
    for (int y = 8; y < 88; ++y)
        for (int x = 0; x < kSize; ++x) {
            // A crown (top third) over a point (the rest).
            int half = y < 32 ? 24 + (y - 8) : 48 - (y - 32) * 48 / 56;
            int dx = std::abs(x - 48);
            if (dx > half) continue;
            Rgba c = y < 32 ? (dx < half / 3 ? light : mid) : (x < 48 ? mid : deep);
            // The outline replaces the facet colour on the outermost three pixels of each side, so
            // the narrow tip is all outline.
            if (dx >= half - 2) c = Shade(deep, 0.8f);
            Put(px, x, y, c);
        }
    return px;
}

SpritePixels LockPicture() {
    constexpr int kSize = 96;
    SpritePixels px = Blank(kSize);
    const Rgba body{246, 195, 67, 255}, rim{185, 130, 30, 255}, shackle{200, 205, 215, 255};
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // The shackle: a ring's upper half.
            float d = std::hypot(x - 48.0f, y - 40.0f);
            // The ring is cut at row 44, exactly where the body begins, so its ends meet the body
            // with no gap.
            if (y < 44 && d > 16 && d < 25) Put(px, x, y, shackle);
            if (y >= 44 && y < 88 && x >= 18 && x < 78) {
                bool edge = y < 48 || y >= 84 || x < 22 || x >= 74;
                // A disc of radius 6 with a slot five pixels wide running down to row 73; it is
                // tested before the rim and body colours.
                bool keyhole =
                    std::hypot(x - 48.0f, y - 60.0f) < 6 || (std::abs(x - 48) < 3 && y >= 60 && y < 74);
                Put(px, x, y, keyhole ? Rgba{60, 40, 10, 255} : edge ? rim : body);
            }
        }
    return px;
}

SpritePixels RingPicture() {
    constexpr int kSize = 64;
    SpritePixels px = Blank(kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Adding 0.5 measures from pixel centres, which keeps the ring symmetric in a picture
            // of even size.
            float d = std::hypot(x + 0.5f - 32, y + 0.5f - 32);
            // Full strength at distance 24, fading to nothing 6 pixels either side: at 27 the
            // factor is 0.5 and the alpha 115. The fade ends at 30, inside the picture's
            // half-width of 32, so the edge does not clip it.
            float a = std::max(0.0f, 1 - std::abs(d - 24) / 6);
            if (a > 0) Put(px, x, y, {255, 255, 255, static_cast<std::uint8_t>(230 * a)});
        }
    return px;
}

}  // namespace

SpriteId Chest(Scene& scene) {
    return Register(scene, "flying_item_chest", ChestPicture);
}
SpriteId GoldenBox(Scene& scene) {
    return Register(scene, "sticky_finger_box", GoldenBoxPicture);
}
SpriteId Gem(Scene& scene) {
    return Register(scene, "falling_gem", GemPicture);
}
SpriteId Lock(Scene& scene) {
    return Register(scene, "locked_cell_lock", LockPicture);
}
SpriteId Rays(Scene& scene) {
    // The main scene registers the rays; the same name gives the same picture.
    return Register(scene, "Rays", [] { return WeaponArt::Burst(Color::Hex(0xffe680), 16); });
}
SpriteId Ring(Scene& scene) {
    return Register(scene, "tap_flash", RingPicture);
}
// The size is part of the name, so a 300 x 200 panel and a 400 x 200 one are registered as
// separate pictures.
SpriteId PanelBox(Scene& scene, int w, int h) {
    std::string name = "bonus_panel_" + std::to_string(w) + "x" + std::to_string(h);
    return Register(scene, name.c_str(), [w, h] {
        return WeaponArt::RoundedRect(w, h, Color::Hex(0x2c3e50), Color::Hex(0x1a252f), 24, 6, false);
    });
}
SpriteId ButtonFace(Scene& scene, const char* name, std::uint32_t rgb, int w, int h) {
    return shopui::ButtonSprite(scene, name, rgb, w, h);
}

}  // namespace mf::bonusart
