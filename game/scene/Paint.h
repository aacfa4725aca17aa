/*
 * Draws simple shapes into an in-memory RGBA image that starts fully transparent. Shapes break
 * down into single pixels: filling goes through Put, which clips and blends, and erasing through
 * Clear, which clips too, so shapes may hang over the edges. Calls layer in order on the same
 * buffer, px.
 */
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/Math.h"
#include "engine/Sprites.h"

namespace mf {

// A small painter over RGBA pixels, y down.
struct Paint {
    SpritePixels px;
    Paint(int w, int h) {
        px.width = w;
        px.height = h;
        px.rgba.assign(static_cast<std::size_t>(w * h * 4), 0);
    }
    // The stored channels end up scaled by alpha: white at alpha 0.5 on an empty pixel gives 127
    // in all four bytes.
    void Put(int x, int y, Color c) {
        if (x < 0 || y < 0 || x >= px.width || y >= px.height) return;
        std::uint8_t* p = &px.rgba[static_cast<std::size_t>((y * px.width + x) * 4)];
        float a = std::clamp(c.a, 0.0f, 1.0f), inv = 1 - a;
        p[0] = static_cast<std::uint8_t>(std::clamp(c.r * 255 * a + p[0] * inv, 0.0f, 255.0f));
        p[1] = static_cast<std::uint8_t>(std::clamp(c.g * 255 * a + p[1] * inv, 0.0f, 255.0f));
        p[2] = static_cast<std::uint8_t>(std::clamp(c.b * 255 * a + p[2] * inv, 0.0f, 255.0f));
        p[3] = static_cast<std::uint8_t>(std::clamp(255 * a + p[3] * inv, 0.0f, 255.0f));
    }
    // Only the alpha byte drops to zero; the colour bytes keep their values.
    void Clear(int x, int y) {
        if (x < 0 || y < 0 || x >= px.width || y >= px.height) return;
        px.rgba[static_cast<std::size_t>((y * px.width + x) * 4 + 3)] = 0;
    }
    void Rect(int x0, int y0, int x1, int y1, Color c) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) Put(x, y, c);
    }
    void Disc(float cx, float cy, float r, Color c) {
        for (int y = static_cast<int>(cy - r - 1); y <= static_cast<int>(cy + r + 1); ++y)
            for (int x = static_cast<int>(cx - r - 1); x <= static_cast<int>(cx + r + 1); ++x) {
                // Tests the pixel's centre, so a disc at (2, 2) with radius 1 fills the 2 by 2
                // block starting at (1, 1).
                float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
                if (dx * dx + dy * dy <= r * r) Put(x, y, c);
            }
    }
    // A thick segment; `erase` cuts it out instead.
    void Line(float x0, float y0, float x1, float y1, float width, Color c, bool erase = false) {
        float len = std::hypot(x1 - x0, y1 - y0);
        // Round stamps sit about half a pixel apart, 21 of them for a length of 10; the minimum of
        // 1 keeps a zero-length segment from dividing by zero below.
        int steps = std::max(1, static_cast<int>(len * 2));
        for (int i = 0; i <= steps; ++i) {
            float t = static_cast<float>(i) / static_cast<float>(steps);
            float cx = x0 + (x1 - x0) * t, cy = y0 + (y1 - y0) * t, r = width * 0.5f;
            for (int y = static_cast<int>(cy - r); y <= static_cast<int>(cy + r); ++y)
                for (int x = static_cast<int>(cx - r); x <= static_cast<int>(cx + r); ++x) {
                    float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
                    if (dx * dx + dy * dy > r * r) continue;
                    if (erase)
                        Clear(x, y);
                    else
                        Put(x, y, c);
                }
        }
    }
    // Two crossing bands leave the corners to four discs. These pieces overlap, so a translucent
    // colour is blended more than once there.
    void RoundRect(int x0, int y0, int x1, int y1, int r, Color c) {
        Rect(x0 + r, y0, x1 - r, y1, c);
        Rect(x0, y0 + r, x1, y1 - r, c);
        for (int cx : {x0 + r, x1 - r})
            for (int cy : {y0 + r, y1 - r})
                Disc(static_cast<float>(cx), static_cast<float>(cy), static_cast<float>(r), c);
    }
};

}  // namespace mf
