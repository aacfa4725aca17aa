#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "engine/Animator.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "engine/Sprites.h"
#include "engine/UI.h"
#include "game/ads/VideoType.h"
#include "game/scene/SceneWidgets.h"

namespace mf {

class RewardEffect;

// Small widget makers shared by the shop and level builders.
namespace shopui {

using widgets::AddLabel;
using widgets::Localized;
using widgets::Make;
using widgets::MakeStretched;
// A flat colour, or a picture kept in its proportions.
Image* AddImage(GameObject* o, Color color, bool raycastTarget, SpriteId sprite = 0);
// A label filling its own child object "Text" of `o`.
Label* AddChildLabel(Scene& scene, GameObject* o, std::string_view text, float fontSize, Color color);
// A "Start" clip that punches the object's scale.
Animator* AddStartPunch(GameObject* o);

// The coin picture (a gold disc), registered once per sprite registry.
SpriteId CoinSprite(Scene& scene);
// The picture of a tier not reached yet, named "box - unknown".
SpriteId UnknownBoxSprite(Scene& scene);
// A button picture of w x h pixels in one colour, registered under `name`: a lighter upper half
// inside a darker rim, its corners round at the size it is shown at.
SpriteId ButtonSprite(Scene& scene, const char* name, std::uint32_t rgb, int w = 190, int h = 80);

}  // namespace shopui

// Moves a main-screen widget under every full-screen panel already on its parent (the panels of
// UIManager.allPanels), so a panel built earlier still covers it.
void PlaceUnderPanels(GameObject* widget);

// Runs `wire` now when the ad service and the video buttons exist, else on the first frame (the main
// scene may build them after this feature); `owner` carries the delayed call.
void WhenAdsReady(Component* owner, std::function<void()> wire);
// Makes `payer` pay the videos of `vt`; a scene without the ad service logs, naming `feature`, that
// those videos pay nothing.
void PayVideosWith(std::string_view feature, VideoType vt, std::function<void()> payer);
// Lists a full-screen panel with the UI manager, with what the back key does while it shows.
void AddPanel(GameObject* panel, std::function<void()> onBack);

// Builds one reward pay-out effect under `parent` (full-screen): the coin that flies, from
// `start` to the coin counter of the top bar (or `end` when the scene has no counter), all in
// canvas units from the screen's centre.
RewardEffect* BuildRewardEffect(Scene& scene, GameObject* parent, const char* name, Vec2 start, Vec2 end);

}  // namespace mf
