#pragma once
#include <functional>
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
// The scene's sprites, or a registry of the builders' own when the scene has none (a test scene).
SpriteRegistry& SpritesOf(Scene& scene);
// The translation of a term, or the term itself.
std::string Localized(Scene& scene, std::string_view term);
// A bold text centred at `pos` of its parent (the panels' titles and lines).
Label* PanelText(Scene& scene, GameObject* parent, std::string_view name, Vec2 pos, Vec2 size,
                 std::string_view text, float fontSize, Color color = Color{});
// A picture button centred at `pos` of its parent, bound to `action`, with a bold caption shown as
// given (none when empty).
GameObject* PanelButton(Scene& scene, GameObject* parent, std::string_view name, Vec2 pos, Vec2 size,
                        SpriteId sprite, const char* action, std::function<void()> onClick,
                        std::string_view caption, float fontSize = 34);

// --- the main screen's slots ----------------------------------------------------------------------
// Every control of the main screen has a named place, so controls never cover each other, the board
// or the level bar (docs/DESIGN.md has the map). Rects are in canvas units from the bottom-left
// corner of the 720 x 1280 reference canvas; on a wider or taller canvas (CanvasSizeFor) a slot keeps
// its distance to its anchor: every slot is anchored at the middle of its row, so the main screen
// keeps the phone's arrangement, centred, with the top, the board and the bottom rows at their
// edges of a taller canvas. A rising slot belongs to the bottom controls' group
// (bottomElementsRT), which rises by 70 above the 90-unit banner: its rect is the one before the
// rise. `anchor` is the canvas point the control keeps its distance to, `pivot` the control's own
// point placed there.

// Height of the banner strip at the bottom edge (a 50 dp banner on the reference phone).
inline constexpr float kBannerHeight = 90;
// The reference canvas every layout is drawn for (a 9:16 phone).
inline constexpr Vec2 kReferenceCanvas{720, 1280};

// The canvas of a screen of that many pixels: the reference canvas grown in one direction to the
// screen's shape, never shrunk (a scaler that matches the height on screens wider than 9:16 and the
// width on narrower ones), so the whole layout fits and nothing is drawn in bars: a 1536 x 2048
// tablet gets 960 x 1280, a 1080 x 2400 phone 720 x 1600. A screen with no size gives the reference.
Vec2 CanvasSizeFor(int screenWidth, int screenHeight);

struct Slot {
    std::string_view name;
    Rect rect;
    Vec2 anchor{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    bool rises = false;
    // Shown for a moment over the board (notices, the flying item's path), so not kept off it;
    // drawn where it is made, not moved under the panels.
    bool overlay = false;
};

namespace slots {
// The bottom controls. The row under the board: the boost button, the drop timer, the shop button.
inline constexpr Slot BoostButton{"BoostButton", {8, 144, 140, 70}, {0.5f, 0}, {0.5f, 0.5f}, true};
inline constexpr Slot DropTimer{"DropTimer", {156, 161, 408, 36}, {0.5f, 0}, {0.5f, 0.5f}, true};
inline constexpr Slot ShopButton{"ShopButton", {572, 144, 140, 70}, {0.5f, 0}, {0.5f, 0.5f}, true};
// The bottom row: the three upgrade shortcuts and the upgrades button.
inline constexpr Slot UpgradeShortcuts{"UpgradeShortcuts", {8, 20, 556, 116}, {0.5f, 0}, {0.5f, 0.5f}, true};
inline constexpr Slot UpgradesButton{"UpgradesButton", {572, 20, 140, 116}, {0.5f, 0}, {0.5f, 0.5f}, true};
// The level row and the row under it (the level-up hint sits in the middle of that row).
inline constexpr Slot LevelRowRight{"LevelRowRight", {632, 1072, 80, 76}, {0.5f, 1}};
// Between the level-up hint and the right edge, between the board's top edge and the level bar:
// the daily reward's button (a finger's 70 high), then the achievements button.
inline constexpr Slot DailyRewardButton{"DailyRewardButton", {496, 991, 110, 70}, {0.5f, 1}};
inline constexpr Slot AchievementsButton{"AchievementsButton", {642, 990, 70, 72}, {0.5f, 1}};
// The left end of that row: an indicator.
inline constexpr Slot UnderLevelBarLeft{"UnderLevelBarLeft", {84, 994, 200, 64}, {0.5f, 1}};
// The columns beside the board. The left one is the events bar: its top edge sits 176 units under
// the canvas's top edge, where the board's layout puts the events bar on phones.
// It holds eight icons; under it, beside the board's bottom row, the developer button
// (--dev-panel).
inline constexpr Slot LeftColumn{"LeftColumn", {4, 408, 72, 696}, {0.5f, 1}, {0.5f, 1}};
inline constexpr Slot DevButton{"DevButton", {4, 300, 72, 104}, {0.5f, 0}};
inline constexpr Slot RightColumn1{"RightColumn1", {644, 880, 72, 104}, {0.5f, 1}};
inline constexpr Slot RightColumn2{"RightColumn2", {644, 768, 72, 104}, {0.5f, 1}};
inline constexpr Slot RightColumn3{"RightColumn3", {644, 656, 72, 104}, {0.5f, 1}};
inline constexpr Slot RightColumn4{"RightColumn4", {644, 544, 72, 104}, {0.5f, 1}};
inline constexpr Slot RightColumn5{"RightColumn5", {644, 432, 72, 104}, {0.5f, 1}};
inline constexpr Slot RightColumn6{"RightColumn6", {644, 320, 72, 104}, {0.5f, 1}};
// The top bar's gap between the coin counter and the gems: the album button.
inline constexpr Slot AlbumButton{"AlbumButton", {364, 1184, 72, 72}, {0.5f, 1}};
// Over the board for a moment.
inline constexpr Slot Notice{"Notice", {100, 605, 520, 70}, {0.5f, 0.5f}, {0.5f, 0.5f}, false, true};
inline constexpr Slot FlightBand{"FlightBand", {0, 300, 720, 760}, {0.5f, 0.5f}, {0.5f, 0.5f}, false, true};

inline constexpr const Slot* kAll[] = {
    &BoostButton,   &DropTimer,         &ShopButton,        &UpgradeShortcuts, &UpgradesButton,
    &LevelRowRight, &DevButton,         &LeftColumn,        &RightColumn1,     &RightColumn2,
    &RightColumn3,  &RightColumn4,      &RightColumn5,      &RightColumn6,     &Notice,
    &FlightBand,    &UnderLevelBarLeft, &DailyRewardButton, &AlbumButton,      &AchievementsButton};
}  // namespace slots

// The group of the bottom controls that rises above the banner (bottomElementsRT), a stretched
// copy of the canvas under its panels: found, or made on first use.
GameObject& BottomElements(Scene& scene, GameObject& canvas);
// Makes the control `name` in `slot`: its size is the slot's; it goes into the rising group when
// the slot rises, else onto the canvas, under the panels unless it is an overlay. On a canvas
// larger than the reference the control keeps its distance to the slot's anchor.
GameObject* MakeInSlot(Scene& scene, GameObject& canvas, std::string_view name, const Slot& slot);
// Where a slot lies on a canvas of that size (its rect moved with its anchor; the rect itself on
// the reference canvas).
Rect SlotRectOn(const Slot& slot, Vec2 canvasSize);

}  // namespace mf::widgets
