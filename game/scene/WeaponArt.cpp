/*
 * Paints icons pixel by pixel into RGBA buffers, with no image files involved. Except for the
 * free-size rounded rectangle, the pictures are made on a square canvas that clips at its edges
 * and blends new colour over old, so the order of the drawing calls decides what stays visible. A
 * weapon's look follows from its tier alone: the number is split into design, generation, family
 * and variant, which choose the silhouette, the colours and the marks. The defeated look reworks a
 * finished weapon picture.
 */
#include "game/scene/WeaponArt.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace mf {
namespace {

struct Canvas {
    SpritePixels px;
    Canvas() {
        px.width = px.height = WeaponArt::kSize;
        px.rgba.assign(static_cast<std::size_t>(px.width * px.height * 4), 0);
    }
    void Put(int x, int y, Color c) {
        if (x < 0 || y < 0 || x >= px.width || y >= px.height) return;
        std::size_t i = static_cast<std::size_t>((y * px.width + x) * 4);
        // Straight alpha over what is there.
        float a = c.a, inv = 1 - a;
        // The new colour, scaled to 255, is weighted by alpha and the old byte by the rest. White
        // at alpha 0.35 over a byte of 100 gives 89.25 + 65 = 154.25, stored as 154.
        auto mix = [&](std::size_t k, float v) {
            px.rgba[i + k] =
                static_cast<std::uint8_t>(std::clamp(v * 255 * a + px.rgba[i + k] * inv, 0.0f, 255.0f));
        };
        mix(0, c.r);
        mix(1, c.g);
        mix(2, c.b);
        px.rgba[i + 3] = static_cast<std::uint8_t>(std::clamp(255 * a + px.rgba[i + 3] * inv, 0.0f, 255.0f));
    }
    // x1 and y1 are exclusive, so boxes that share an edge do not paint a pixel twice; an empty or
    // reversed range paints nothing.
    void Rect(int x0, int y0, int x1, int y1, Color c) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) Put(x, y, c);
    }
    void Circle(float cx, float cy, float r, Color c) {
        for (int y = static_cast<int>(cy - r - 1); y <= static_cast<int>(cy + r + 1); ++y)
            for (int x = static_cast<int>(cx - r - 1); x <= static_cast<int>(cx + r + 1); ++x) {
                float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
                if (dx * dx + dy * dy <= r * r) Put(x, y, c);
            }
    }
};

// A part of a silhouette: a box or a disc.
struct Part {
    bool disc;
    int x0, y0, x1, y1;  // box, or centre (x0, y0) and radius x1 for a disc
    int shade;           // 0 body, 1 dark metal, 2 accent
};

// h counts turns round the colour wheel and wraps, so 1.25 equals 0.25. The wheel is cut into six
// sectors, with f the way through the current one. For h 0.5, s 0.7 and v 0.95, i is 3 and f is 0,
// which gives (0.285, 0.95, 0.95).
Color Hsv(float h, float s, float v) {
    h = std::fmod(h, 1.0f) * 6;
    int i = static_cast<int>(h);
    float f = h - i, p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (i % 6) {
        case 0:
            return {v, t, p, 1};
        case 1:
            return {q, v, p, 1};
        case 2:
            return {p, v, t, 1};
        case 3:
            return {p, q, v, 1};
        case 4:
            return {t, p, v, 1};
        default:
            return {v, p, q, 1};
    }
}

// The silhouette of one of eight families, shaped by a variant number.
std::vector<Part> Silhouette(int family, int variant) {
    int len = variant * 2;  // longer barrels for later variants
    std::vector<Part> p;
    auto box = [&](int x0, int y0, int x1, int y1, int shade) {
        p.push_back({false, x0, y0, x1, y1, shade});
    };
    auto disc = [&](int cx, int cy, int r, int shade) { p.push_back({true, cx, cy, r, 0, shade}); };
    switch (family) {
        case 0:  // pistol
            box(30, 44, 88, 60, 0), box(88, 47, 98 + len, 56, 1), box(34, 60, 52, 94, 1),
                box(52, 60, 62, 70, 1);
            break;
        case 1:  // revolver
            box(40, 46, 76, 60, 0), box(76, 48, 106 + len, 55, 1), disc(60, 53, 11, 2),
                box(36, 58, 52, 94, 1);
            break;
        case 2:  // submachine gun
            box(24, 42, 92, 60, 0), box(92, 47, 110 + len, 55, 1), box(44, 60, 56, 88, 1),
                box(62, 60, 72, 98 - variant, 1), box(8, 46, 24, 56, 1);
            break;
        case 3:  // assault rifle
            box(28, 44, 88, 60, 0), box(88, 48, 112 + len / 2, 55, 1), box(4, 46, 28, 66, 0),
                box(46, 60, 56, 84, 1), box(64, 60, 76, 92, 2);
            break;
        case 4:  // shotgun
            box(24, 42, 64, 62, 0), box(64, 40, 118, 49, 1), box(64, 50, 118, 58, 1), box(2, 46, 26, 70, 0),
                box(74, 58, 98, 66, 2), box(36, 62, 48, 84, 1);
            break;
        case 5:  // sniper rifle
            box(24, 48, 82, 60, 0), box(82, 51, 124, 56, 1), box(2, 48, 24, 66, 0), box(42, 34, 78, 42, 1),
                disc(42, 38, 5, 2), disc(78, 38, 5, 2), box(46, 60, 54, 80, 1), box(100, 56, 103, 72, 1);
            break;
        case 6:  // launcher
            box(8, 40, 114, 62, 0), disc(114, 51, 11, 1), box(40, 62, 50, 88, 1), box(66, 62, 76, 84, 1),
                box(50, 30, 62, 40, 2);
            break;
        default:  // rotary gun
            box(16, 38, 66, 68, 0), box(66, 40, 116 + len / 2, 46, 1), box(66, 50, 118 + len / 2, 56, 1),
                box(66, 60, 116 + len / 2, 66, 1), box(30, 26, 54, 38, 2), box(26, 68, 40, 90, 1);
            break;
    }
    // True for variants 2, 5, 8 and 11. Added last, so it is painted over the family's own parts
    // and the body stays first.
    if (variant % 3 == 2 && family != 5 && family != 6) box(40, 34, 70, 40, 1);  // scope rail
    return p;
}

}  // namespace

// Expects a tier of 0 or more. Tier 250 splits into design 48 and generation 2, then into family 0
// and variant 6: a pistol with a barrel 12 pixels longer, the third band colour and two pips.
SpritePixels WeaponArt::Weapon(int tier) {
    int design = tier % 101;
    int generation = tier / 101;
    int family = design % 8;
    int variant = design / 8;
    Color body = Hsv(design * 0.61803f, 0.55f, 0.85f);
    Color metal{0.22f, 0.24f, 0.28f, 1};
    Color accent = Hsv(design * 0.61803f + 0.5f, 0.7f, 0.95f);
    static const Color kBands[5] = {Color::Hex(0xcd7f32), Color::Hex(0xc0c8d0), Color::Hex(0xffd23c),
                                    Color::Hex(0x3ce08c), Color::Hex(0xe0306a)};
    // Tiers 0 to 504 give generations 0 to 4. The clamp keeps higher ones inside the array, so
    // tier 505 looks like tier 404.
    Color band = kBands[std::clamp(generation, 0, 4)];
    Color outline{0.05f, 0.05f, 0.08f, 1};

    Canvas c;
    std::vector<Part> parts = Silhouette(family, variant);
    // The outline first, the glow of later generations around it, then the fills.
    if (generation > 0)
        for (const Part& p : parts) {
            // Blended afresh for each part, so the glow is denser where parts overlap. Boxes grow
            // by 5 pixels on each side: y0 + 3 is the shift of 8 less 5.
            Color glow = band.WithAlpha(0.35f);
            if (p.disc)
                c.Circle(p.x0, p.y0 + 8, p.x1 + 6, glow);
            else
                c.Rect(p.x0 - 5, p.y0 + 3, p.x1 + 5, p.y1 + 13, glow);
        }
    // A pass of its own before the fills: drawn part by part, the outline of one would cut through
    // the fill of its neighbour.
    for (const Part& p : parts) {
        if (p.disc)
            c.Circle(p.x0, p.y0 + 8, p.x1 + 2, outline);
        else
            c.Rect(p.x0 - 2, p.y0 + 6, p.x1 + 2, p.y1 + 10, outline);
    }
    for (const Part& p : parts) {
        Color fill = p.shade == 0 ? body : p.shade == 1 ? metal : accent;
        if (p.disc)
            c.Circle(p.x0, p.y0 + 8, p.x1, fill);
        else
            c.Rect(p.x0, p.y0 + 8, p.x1, p.y1 + 8, fill);
    }
    // The generation's band across the body and a pip per step within the design's family.
    const Part& main = parts.front();
    int bx = main.x0 + (main.x1 - main.x0) / 3;
    c.Rect(bx, main.y0 + 8, bx + 8, main.y1 + 8, band);
    // One to five, starting over at variant 5. The dots run leftwards from the body's right end, 8
    // pixels apart.
    int pips = variant % 5 + 1;
    for (int i = 0; i < pips; ++i) c.Circle(main.x1 - 8 - i * 8, main.y0 + 13, 2.5f, Color{1, 1, 1, 0.9f});
    // Highlight along the top of the body.
    c.Rect(main.x0 + 2, main.y0 + 9, main.x1 - 2, main.y0 + 11, Color{1, 1, 1, 0.35f});
    return c.px;
}

SpritePixels WeaponArt::DefeatedWeapon(int tier) {
    SpritePixels px = Weapon(tier);
    for (std::size_t i = 0; i + 3 < px.rgba.size(); i += 4) {
        std::uint8_t* p = &px.rgba[i];
        // Brightness with weights that add up to 100, then darkened to three fifths: (200, 100,
        // 50) gives 124 and then 74. Alpha is left alone, so the shape stays cut out.
        auto grey = static_cast<std::uint8_t>((p[0] * 30 + p[1] * 59 + p[2] * 11) / 100 * 3 / 5);
        p[0] = p[1] = p[2] = grey;
    }
    Canvas c;
    c.px = std::move(px);
    const Color red{0.9f, 0.15f, 0.15f, 0.9f};
    // Two strokes, one falling from row 24 and one rising from row 104, cross at row 64 halfway
    // along. Put drops the ends that stick out at the sides.
    for (int i = 0; i < kSize; ++i)
        for (int w = -4; w <= 4; ++w) {
            c.Put(i + w, 24 + i * 80 / kSize, red);
            c.Put(i + w, 104 - i * 80 / kSize, red);
        }
    return c.px;
}

SpritePixels WeaponArt::Disc(Color fill, Color rim) {
    Canvas c;
    c.Circle(kSize / 2.0f, kSize / 2.0f, kSize / 2.0f - 1, rim);
    c.Circle(kSize / 2.0f, kSize / 2.0f, kSize / 2.0f - 9, fill);
    return c.px;
}

SpritePixels WeaponArt::RoundedSquare(Color fill, Color border, int borderWidth) {
    Canvas c;
    const int r = 18;
    // Two crossing boxes and four corner circles make one rounded square. They overlap, so a
    // translucent colour would come out denser there.
    auto rounded = [&](int inset, Color col) {
        int lo = inset, hi = kSize - inset;
        c.Rect(lo + r, lo, hi - r, hi, col);
        c.Rect(lo, lo + r, hi, hi - r, col);
        for (int cx : {lo + r, hi - r})
            for (int cy : {lo + r, hi - r}) c.Circle(static_cast<float>(cx), static_cast<float>(cy), r, col);
    };
    rounded(0, border);
    rounded(borderWidth, fill);
    return c.px;
}

SpritePixels WeaponArt::Burst(Color color, int rays) {
    Canvas c;
    const float mid = kSize / 2.0f;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            float dx = x + 0.5f - mid, dy = y + 0.5f - mid;
            float d = std::sqrt(dx * dx + dy * dy) / mid;
            if (d > 1) continue;
            float angle = std::atan2(dy, dx);
            // Peaks rays times per turn. Halfway out, alpha is 0.5 on a ray and 0.175 between two;
            // towards the rim both fade to nothing.
            float ray = 0.5f + 0.5f * std::cos(angle * rays);
            float a = std::clamp((1 - d) * (0.35f + 0.65f * ray), 0.0f, 1.0f);
            c.Put(x, y, color.WithAlpha(a));
        }
    return c.px;
}

SpritePixels WeaponArt::Ticket(Color fill, Color edge) {
    Canvas c;
    const float notch = 14;
    // A larger inset moves the sides in and widens the notches, so the pixels inside at 0 but not
    // at 5 form an edge strip that also follows the notches.
    auto inside = [&](int x, int y, int inset) {
        float px = x + 0.5f, py = y + 0.5f;
        if (px < 6 + inset || px > kSize - 6 - inset || py < 28 + inset || py > kSize - 28 - inset)
            return false;
        // The half-round notches in the middle of the short sides.
        for (float cx : {6.0f, kSize - 6.0f}) {
            float dx = px - cx, dy = py - kSize / 2.0f;
            if (dx * dx + dy * dy < (notch + inset) * (notch + inset)) return false;
        }
        return true;
    };
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            if (inside(x, y, 5))
                c.Put(x, y, fill);
            else if (inside(x, y, 0))
                c.Put(x, y, edge);
        }
    // The tear line.
    for (int y = 38; y < kSize - 38; y += 10) c.Rect(86, y, 90, y + 5, edge);
    return c.px;
}

SpritePixels WeaponArt::Magnet(Color body, Color tips) {
    Canvas c;
    const float mid = kSize / 2.0f, outer = 46, inner = 22;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // The ring's centre is at row 56, where the arms end, so bend and arms meet without a
            // gap.
            float dx = x + 0.5f - mid, dy = y + 0.5f - 56;
            float d = std::sqrt(dx * dx + dy * dy);
            // The bend: the lower half of a ring.
            if (dy >= 0 && d <= outer && d >= inner) c.Put(x, y, body);
        }
    // The two arms, light at their tips.
    c.Rect(static_cast<int>(mid - outer), 14, static_cast<int>(mid - inner), 56, body);
    c.Rect(static_cast<int>(mid + inner), 14, static_cast<int>(mid + outer), 56, body);
    c.Rect(static_cast<int>(mid - outer), 14, static_cast<int>(mid - inner), 32, tips);
    c.Rect(static_cast<int>(mid + inner), 14, static_cast<int>(mid + outer), 32, tips);
    return c.px;
}

SpritePixels WeaponArt::Bolt(Color color) {
    Canvas c;
    // Two slanted wedges meeting in the middle.
    for (int y = 8; y < kSize - 8; ++y) {
        // Runs from 0 at the top towards 1 at the bottom and slides both wedges left. At the
        // middle the upper covers columns 54 to 87 and the lower 40 to 73; the rows they share
        // join them.
        float t = (y - 8.0f) / (kSize - 16.0f);
        if (y < kSize / 2 + 6) {
            int x1 = static_cast<int>(84 - t * 60);
            c.Rect(x1, y, x1 + 34, y + 1, color);
        }
        if (y > kSize / 2 - 6) {
            int x0 = static_cast<int>(104 - t * 60);
            c.Rect(x0 - 34, y, x0, y + 1, color);
        }
    }
    return c.px;
}

SpritePixels WeaponArt::Arrows(Color color, int heads) {
    Canvas c;
    // Keeps the division below from meeting 0. Three heads are 26 pixels wide each, 78 in all, and
    // left centres them.
    heads = std::clamp(heads, 1, 3);
    const int width = 80 / heads;
    const int left = (kSize - width * heads) / 2;
    for (int h = 0; h < heads; ++h)
        for (int y = 20; y < kSize - 20; ++y) {
            float half = (kSize - 40) / 2.0f;
            // Near 1 in the middle rows and falling towards 0 at the ends, so each head is a
            // triangle pointing right.
            float reach = 1 - std::abs(y + 0.5f - kSize / 2.0f) / half;
            int x0 = left + h * width;
            c.Rect(x0, y, x0 + static_cast<int>(reach * width), y + 1, color);
        }
    return c.px;
}

SpritePixels WeaponArt::Tank(Color hull) {
    Canvas c;
    const Color dark{hull.r * 0.55f, hull.g * 0.55f, hull.b * 0.55f, 1};
    const Color tread = Color::Hex(0x2b2b2b);
    // Treads with their wheels, the hull above them, the turret and its barrel on top.
    c.Rect(14, 78, 114, 100, tread);
    for (int x = 24; x <= 104; x += 16) c.Circle(static_cast<float>(x), 89, 7, Color::Hex(0x7f8c8d));
    c.Rect(10, 62, 118, 80, hull);
    c.Rect(10, 76, 118, 80, dark);
    c.Rect(38, 40, 88, 62, hull);
    c.Circle(63, 42, 14, hull);
    c.Rect(84, 44, 124, 52, dark);
    return c.px;
}

// Writes each pixel once, without blending, so translucent colours come out as given; pixels
// outside the shape keep alpha 0. The radius may be at most half of w - 1 and of h - 1, because
// the clamps below need ordered bounds.
SpritePixels WeaponArt::RoundedRect(int w, int h, Color fill, Color rim, int radius, int rimWidth, bool lit) {
    SpritePixels px;
    px.width = w;
    px.height = h;
    px.rgba.assign(static_cast<std::size_t>(w * h * 4), 0);
    auto inside = [&](int x, int y, int inset) {
        // The radius shrinks with the inset, which keeps the inner and outer corners concentric
        // and the rim evenly wide.
        int lo = inset, hiX = w - 1 - inset, hiY = h - 1 - inset, r = std::max(0, radius - inset);
        if (x < lo || x > hiX || y < lo || y > hiY) return false;
        int cx = std::clamp(x, lo + r, hiX - r), cy = std::clamp(y, lo + r, hiY - r);
        return std::hypot(static_cast<float>(x - cx), static_cast<float>(y - cy)) <= static_cast<float>(r);
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!inside(x, y, 0)) continue;
            Color c = !inside(x, y, rimWidth) ? rim : fill;
            // Brightens the upper half of the fill by 12 percent and leaves the rim as it is; the
            // clamps below cap a channel that goes above 1.
            float shade = lit && inside(x, y, rimWidth) && y < h / 2 ? 1.12f : 1.0f;
            std::uint8_t* p = &px.rgba[static_cast<std::size_t>((y * w + x) * 4)];
            p[0] = static_cast<std::uint8_t>(std::clamp(c.r * shade, 0.0f, 1.0f) * 255);
            p[1] = static_cast<std::uint8_t>(std::clamp(c.g * shade, 0.0f, 1.0f) * 255);
            p[2] = static_cast<std::uint8_t>(std::clamp(c.b * shade, 0.0f, 1.0f) * 255);
            p[3] = static_cast<std::uint8_t>(std::clamp(c.a, 0.0f, 1.0f) * 255);
        }
    return px;
}

}  // namespace mf
