/*
 * Paints the minigames' pictures in code, shape by shape, and returns them as pixel data. Each
 * method opens a Paint canvas of a fixed size and works from back to front, so a later shape
 * covers an earlier one and the order of the calls is part of the picture. Borders come from
 * drawing a shape twice, first larger in the border colour, then smaller in the fill. Nothing is
 * kept between calls, so the methods can run in any order.
 */
#include "game/scene/MinigamesArt.h"

#include "game/scene/Paint.h"

#include <algorithm>
#include <cmath>

namespace mf {
namespace {

const Color kOutline{0.1f, 0.06f, 0.12f, 1};
const Color kStripes[] = {Color::Hex(0xff5e8a), Color::Hex(0xffd23c), Color::Hex(0x36d6e7),
                          Color::Hex(0x8be05a), Color::Hex(0xc38bff)};

// The pinata's striped body parts, for the whole one and the head box.
void StripedDisc(Paint& p, float cx, float cy, float r) {
    p.Disc(cx, cy, r + 3, kOutline);
    for (int y = static_cast<int>(cy - r); y <= static_cast<int>(cy + r); ++y) {
        // The band follows the absolute row, nine rows to a colour, so touching parts share one
        // stripe pattern: row 40 gives 40 / 9 = 4, the fifth colour, in both neck and head. Rows
        // must stay above -9, because a negative remainder would turn into a huge index.
        Color c = kStripes[static_cast<std::size_t>((y / 9) % 5)];
        for (int x = static_cast<int>(cx - r); x <= static_cast<int>(cx + r); ++x) {
            float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
            if (dx * dx + dy * dy <= r * r) p.Put(x, y, c);
        }
    }
}

// x1 and y1 are exclusive here, unlike the loop ends in StripedDisc. The outline reaches 3 pixels
// past the rectangle on all four sides.
void StripedRect(Paint& p, int x0, int y0, int x1, int y1) {
    p.RoundRect(x0 - 3, y0 - 3, x1 + 3, y1 + 3, 10, kOutline);
    for (int y = y0; y < y1; ++y) {
        Color c = kStripes[static_cast<std::size_t>((y / 9) % 5)];
        for (int x = x0; x < x1; ++x) p.Put(x, y, c);
    }
}

}  // namespace

// Damage adds up: the picture for n holds the first n cracks, so changing to the next one leaves
// the earlier cracks in place. Zero or less draws no crack, and more than six looks like six.
SpritePixels MinigamesArt::Pinata(int broken) {
    Paint p(160, 160);
    // Legs, body, neck, head, ears, eye.
    for (int lx : {42, 62, 92, 112}) StripedRect(p, lx, 112, lx + 12, 146);
    StripedRect(p, 30, 70, 128, 116);
    StripedRect(p, 104, 38, 126, 78);
    StripedDisc(p, 122, 36, 20);
    p.Line(112, 20, 106, 2, 8, kOutline);
    p.Line(128, 20, 134, 2, 8, kOutline);
    p.Disc(130, 32, 4, Color{1, 1, 1, 1});
    p.Disc(131, 32, 2, kOutline);
    // Fringe along the belly.
    for (int x = 32; x < 126; x += 8)
        p.Line(static_cast<float>(x), 116, static_cast<float>(x + 3), 124, 3, kStripes[1]);
    // Each tap breaks it more: cracks first, then chunks gone.
    static const float kCracks[6][4] = {{60, 72, 80, 100},  {96, 74, 84, 110},  {40, 90, 66, 114},
                                        {110, 44, 118, 74}, {70, 100, 100, 84}, {118, 22, 126, 50}};
    for (int i = 0; i < std::min(broken, 6); ++i) {
        const float* c = kCracks[i];
        // Bends the crack at its midpoint, moved 6 right and 4 up. The first one, from (60, 72) to
        // (80, 100), has its midpoint at (70, 86) and so turns at (76, 82).
        float mx = (c[0] + c[2]) / 2 + 6, my = (c[1] + c[3]) / 2 - 4;
        p.Line(c[0], c[1], mx, my, 4, kOutline);
        p.Line(mx, my, c[2], c[3], 4, kOutline);
        if (i >= 3) p.Line(c[0] + 4, c[1] + 2, c[2] - 2, c[3] - 4, 10, {}, true);
    }
    return p.px;
}

SpritePixels MinigamesArt::PinataHead() {
    Paint p(128, 128);
    p.RoundRect(8, 60, 120, 124, 16, Color::Hex(0x6a3d9a));
    p.RoundRect(14, 66, 114, 118, 12, Color::Hex(0x8e5cc4));
    StripedDisc(p, 64, 58, 34);
    p.Line(44, 30, 36, 6, 10, kOutline);
    p.Line(84, 30, 92, 6, 10, kOutline);
    p.Disc(52, 54, 6, Color{1, 1, 1, 1});
    p.Disc(76, 54, 6, Color{1, 1, 1, 1});
    p.Disc(53, 55, 3, kOutline);
    p.Disc(77, 55, 3, kOutline);
    return p.px;
}

// The white sheet stays visible as a 6 pixel border round the fill. A symbol outside 0 to 7 ends
// in the default branch, so an unknown number still gives a card with a star.
SpritePixels MinigamesArt::Card(Color fill, int symbol) {
    Paint p(140, 190);
    p.RoundRect(0, 0, 140, 190, 16, Color{1, 1, 1, 1});
    p.RoundRect(6, 6, 134, 184, 12, fill);
    const Color white{1, 1, 1, 1}, gold = Color::Hex(0xffd23c), rim = Color::Hex(0xc8961e);
    auto coin = [&](float x, float y, float r) {
        p.Disc(x, y, r, rim);
        p.Disc(x, y, r - 5, gold);
    };
    switch (symbol) {
        case 0:  // back: a diamond lattice
            // The strokes run at 45 degrees, 190 across and 190 down. Starting a full card height
            // to the left lets them reach the left corners, which a start at 0 would leave bare.
            for (int k = -190; k < 190; k += 22) {
                p.Line(static_cast<float>(k), 0, static_cast<float>(k + 190), 190, 3, white.WithAlpha(0.35f));
                p.Line(static_cast<float>(k + 190), 0, static_cast<float>(k), 190, 3, white.WithAlpha(0.35f));
            }
            p.Disc(70, 95, 26, white.WithAlpha(0.9f));
            p.Disc(70, 95, 18, fill);
            break;
        case 1:  // coins
            coin(70, 80, 34);
            coin(50, 122, 20);
            coin(94, 126, 18);
            break;
        case 2:  // clock
            p.Disc(70, 90, 40, white);
            p.Disc(70, 90, 33, Color::Hex(0x2c3e50));
            p.Line(70, 90, 70, 66, 6, white);
            p.Line(70, 90, 88, 100, 6, white);
            break;
        case 3:  // magnet
            p.Line(40, 60, 40, 110, 18, Color::Hex(0xe74c3c));
            p.Line(100, 60, 100, 110, 18, Color::Hex(0xe74c3c));
            // The disc and its hole make a ring; the fill rectangle below then wipes out the
            // ring's upper half between the arms, which leaves a U. The white tips come last.
            p.Disc(70, 110, 39, Color::Hex(0xe74c3c));
            p.Disc(70, 110, 21, fill);
            p.Rect(31, 60, 50, 112, Color::Hex(0xe74c3c));
            p.Rect(91, 60, 110, 112, Color::Hex(0xe74c3c));
            p.Rect(51, 60, 90, 110, fill);
            p.Rect(31, 46, 50, 62, white);
            p.Rect(91, 46, 110, 62, white);
            break;
        case 4:  // two coins
            coin(52, 92, 28);
            coin(90, 100, 28);
            break;
        case 5:  // a pile of coins
            // Three columns and two rows from one index: i = 4 gives column 1 and row 1, so the
            // coin lies at (70, 96).
            for (int i = 0; i < 6; ++i)
                coin(40.0f + 30.0f * static_cast<float>(i % 3), 70.0f + 26.0f * static_cast<float>(i / 3),
                     18);
            coin(70, 130, 22);
            break;
        case 6:  // two crates
            for (int x : {22, 74}) {
                p.Rect(x, 66, x + 44, 110, Color::Hex(0x8a5a2b));
                p.Rect(x + 4, 70, x + 40, 106, Color::Hex(0xb07a3c));
                p.Line(static_cast<float>(x + 4), 70, static_cast<float>(x + 40), 106, 5,
                       Color::Hex(0x8a5a2b));
            }
            break;
        case 7:  // arrow up
            p.Line(70, 140, 70, 70, 22, white);
            p.Line(70, 46, 38, 84, 20, white);
            p.Line(70, 46, 102, 84, 20, white);
            break;
        default: {  // star
            const float cx = 70, cy = 95;
            for (int i = 0; i < 5; ++i) {
                // Starts a quarter turn back, which is straight up because y grows downwards, and
                // steps by a fifth of a circle. For i = 1 the ray ends near (112, 81).
                float a = -1.5708f + static_cast<float>(i) * 1.2566f;
                p.Line(cx, cy, cx + 44 * std::cos(a), cy + 44 * std::sin(a), 16, gold);
            }
            p.Disc(cx, cy, 22, gold);
            break;
        }
    }
    return p.px;
}

SpritePixels MinigamesArt::CardBox() {
    Paint p(128, 128);
    // A fan of three cards.
    p.Line(40, 110, 30, 30, 40, Color{1, 1, 1, 1});
    p.Line(40, 110, 30, 30, 32, Color::Hex(0x3498db));
    p.Line(88, 110, 98, 30, 40, Color{1, 1, 1, 1});
    p.Line(88, 110, 98, 30, 32, Color::Hex(0x27ae60));
    p.RoundRect(38, 14, 90, 114, 8, Color{1, 1, 1, 1});
    p.RoundRect(42, 18, 86, 110, 6, Color::Hex(0x8e44ad));
    p.Disc(64, 50, 10, Color{1, 1, 1, 1});
    p.Disc(64, 50, 5, Color::Hex(0x8e44ad));
    p.Rect(60, 56, 68, 76, Color{1, 1, 1, 1});
    p.Disc(64, 90, 5, Color{1, 1, 1, 1});
    return p.px;
}

SpritePixels MinigamesArt::FightBox() {
    Paint p(128, 128);
    p.RoundRect(10, 26, 118, 122, 14, Color::Hex(0x7b1f1f));
    p.RoundRect(16, 32, 112, 116, 10, Color::Hex(0xc0392b));
    const Color blade = Color::Hex(0xdfe6e9), handle = Color::Hex(0x3d2b1f);
    p.Line(28, 104, 92, 18, 10, blade);
    p.Line(28, 104, 44, 82, 12, handle);
    p.Line(100, 104, 36, 18, 10, blade);
    p.Line(100, 104, 84, 82, 12, handle);
    return p.px;
}

SpritePixels MinigamesArt::Knife(int look) {
    Paint p(32, 96);
    const Color blade = Color::Hex(0xdfe6e9), edge = Color::Hex(0x95a5a6), handle = Color::Hex(0x5d3a1a);
    // Where the blade begins. A larger value shortens the blade from the top while guard and
    // handle stay put, so changing the picture makes the knife look sunk in without moving it.
    int tip = look == 0 ? 4 : look == 1 ? 30 : 38;
    p.Line(16, static_cast<float>(tip + 4), 16, 60, 14, blade);
    p.Line(20, static_cast<float>(tip + 4), 20, 60, 4, edge);
    if (look == 0) p.Line(16, static_cast<float>(tip), 16, static_cast<float>(tip + 10), 8, blade);
    p.Rect(6, 60, 26, 66, Color::Hex(0x2c3e50));
    p.RoundRect(11, 66, 21, 94, 4, handle);
    return p.px;
}

SpritePixels MinigamesArt::Confetti(Color color) {
    Paint p(64, 64);
    for (int i = 0; i < 9; ++i) {
        // Nine steps of 0.698 radians, about 40 degrees, close the circle, at radii of 14, 20 and
        // 26 in turn. Odd scraps take the colour, even ones are white.
        float a = static_cast<float>(i) * 0.698f;
        float r = 14.0f + static_cast<float>(i % 3) * 6.0f;
        float x = 32 + r * std::cos(a), y = 32 + r * std::sin(a);
        p.Line(x - 3, y - 2, x + 3, y + 2, 5, i % 2 ? color : Color{1, 1, 1, 1});
    }
    return p.px;
}

}  // namespace mf
