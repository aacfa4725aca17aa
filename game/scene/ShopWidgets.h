#pragma once
#include <string>
#include <string_view>

#include "engine/Animator.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "engine/Sprites.h"
#include "engine/UI.h"

namespace mf {

class RewardEffect;

// Small widget makers shared by the shop and level builders.
namespace shopui {

// An object pinned at `anchor` of its parent, at `position`, of `size`.
GameObject* Make(Scene& scene, const char* name, GameObject* parent, Vec2 anchor, Vec2 position, Vec2 size);
// A full-screen child of `parent`.
GameObject* MakeStretched(Scene& scene, const char* name, GameObject* parent);
Image* AddImage(GameObject* o, Color color, bool raycastTarget, SpriteId sprite = 0);
Label* AddLabel(GameObject* o, std::string_view text, float fontSize, Color color);
// A label filling its own child object "Text" of `o`.
Label* AddChildLabel(Scene& scene, GameObject* o, std::string_view text, float fontSize, Color color);
// A "Start" clip that punches the object's scale.
Animator* AddStartPunch(GameObject* o);
// The translation of a term, or the term.
std::string Localized(Scene& scene, std::string_view term);

// The coin picture (a gold disc), registered once per sprite registry.
SpriteId CoinSprite(Scene& scene);
// The picture of a tier not reached yet, named "box - unknown".
SpriteId UnknownBoxSprite(Scene& scene);

}  // namespace shopui

// Builds one reward pay-out effect under `parent` (full-screen): the coin that flies, from
// `start` to the coin counter of the top bar (or `end` when the scene has no counter), all in
// canvas units from the screen's centre.
RewardEffect* BuildRewardEffect(Scene& scene, GameObject* parent, const char* name, Vec2 start, Vec2 end);

}  // namespace mf
