#pragma once
#include <cstdint>

#include "engine/Math.h"
#include "engine/Sprites.h"

namespace mf {

// Pictures the scene generates instead of loading art files.
class WeaponArt {
  public:
    // Side of every generated picture, in pixels.
    static constexpr int kSize = 128;

    // The weapon of a tier: a silhouette family and its variant from the tier's design (tier mod
    // 101), a colour band for its generation (tier / 101), and pips that count the tier within it.
    static SpritePixels Weapon(int tier);
    // The weapon of a tier beaten in a fight: its picture faded to grey and struck through in red.
    static SpritePixels DefeatedWeapon(int tier);
    // A filled disc with a darker rim (badges, circles).
    static SpritePixels Disc(Color fill, Color rim);
    // A rounded square with a border (cells, highlight).
    static SpritePixels RoundedSquare(Color fill, Color border, int borderWidth);
    // A star burst (merge flash, rays).
    static SpritePixels Burst(Color color, int rays);
    // A ticket: a wide plate with a notch on each side and a dashed tear line.
    static SpritePixels Ticket(Color fill, Color edge);
    // A horseshoe magnet with light tips.
    static SpritePixels Magnet(Color body, Color tips);
    // A lightning bolt (faster drops).
    static SpritePixels Bolt(Color color);
    // Two arrowheads pointing right (fast forward); one arrowhead with `heads` 1 (a play mark).
    static SpritePixels Arrows(Color color, int heads);
    // A tank seen from the side: treads, hull, turret and barrel (the tank prestige).
    static SpritePixels Tank(Color hull);
    // A rounded rectangle of w x h pixels, drawn at the proportions it is shown at so its corners stay
    // round: the fill inside a rim `rimWidth` wide (none at 0), its upper half lighter when `lit`.
    static SpritePixels RoundedRect(int w, int h, Color fill, Color rim, int radius, int rimWidth, bool lit);
};

}  // namespace mf
