#pragma once
#include <string>
#include <string_view>

#include "engine/Math.h"
#include "engine/Scene.h"
#include "engine/Sprites.h"
#include "engine/UI.h"

namespace mf::widgets {

// The small makers every scene builder uses, so each builder reads as its layout.

// An object pinned at `anchor` of its parent (fractions of the parent), at `position` from that
// point, of `size`.
GameObject* Make(Scene& scene, std::string_view name, GameObject* parent, Vec2 anchor, Vec2 position,
                 Vec2 size);
// A child that fills its parent.
GameObject* MakeStretched(Scene& scene, std::string_view name, GameObject* parent);
// A picture (or a flat colour when `sprite` is 0); `hitTarget` makes it catch pointers.
Image* AddImage(GameObject* o, SpriteId sprite, Color color, bool hitTarget);
// A flat colour.
Image* AddImage(GameObject* o, Color color, bool hitTarget);
// A text that is no hit target. Its storage is sized for an amount, so texts rewritten every
// production reuse it.
Label* AddLabel(GameObject* o, std::string_view text, float size, Color color = Color{});
// The translation of a term, or the term itself.
std::string Localized(Scene& scene, std::string_view term);

}  // namespace mf::widgets
