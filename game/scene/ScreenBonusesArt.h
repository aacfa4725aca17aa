#pragma once
#include "engine/Scene.h"
#include "engine/Sprites.h"

namespace mf::bonusart {

// The generated pictures of the screen bonuses, registered once per sprite registry by name.

// A golden chest with a lid and a lock plate: the flying item.
SpriteId Chest(Scene& scene);
// A cut gem seen from the front: the falling gems.
SpriteId Gem(Scene& scene);
// A padlock: the covers of the locked cells.
SpriteId Lock(Scene& scene);
// The rays the main scene shines behind rewards.
SpriteId Rays(Scene& scene);
// A soft ring: the tap flash.
SpriteId Ring(Scene& scene);
// A rounded panel, a button face (orange) and a grey button face.
SpriteId PanelBox(Scene& scene);
SpriteId WatchButton(Scene& scene);
SpriteId WatchButtonGrey(Scene& scene);

}  // namespace mf::bonusart
