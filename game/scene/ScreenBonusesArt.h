#pragma once
#include <cstdint>

#include "engine/Scene.h"
#include "engine/Sprites.h"

namespace mf::bonusart {

// The generated pictures of the screen bonuses, registered once per sprite registry by name.

// A golden chest with a lid and a lock plate: the flying item.
SpriteId Chest(Scene& scene);
// A golden box tied with a white ribbon: the sticky-finger box on the board.
SpriteId GoldenBox(Scene& scene);
// A cut gem seen from the front: the falling gems.
SpriteId Gem(Scene& scene);
// A padlock: the covers of the locked cells.
SpriteId Lock(Scene& scene);
// The rays the main scene shines behind rewards.
SpriteId Rays(Scene& scene);
// A soft ring: the tap flash.
SpriteId Ring(Scene& scene);
// A rounded panel of w x h units, drawn at that size so its corners stay round.
SpriteId PanelBox(Scene& scene, int w, int h);
// A button face in a colour, of w x h units.
SpriteId ButtonFace(Scene& scene, const char* name, std::uint32_t rgb, int w, int h);

}  // namespace mf::bonusart
