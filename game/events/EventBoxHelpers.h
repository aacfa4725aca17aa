#pragma once
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/Sprites.h"
#include "game/core/RewardsOwed.h"

namespace mf {

class Cell;
class GameObject;
class Scene;
struct EventBoxTemplate;

// What the event boxes share: the checks before a drop, the drop itself, the confirmation panel,
// the translation and analytics calls.
namespace EventBoxes {

// Some cell is flagged free and takes a box now (open, nothing on it or on its way): what the pick
// of a drop needs, checked before a drop is tried.
bool HasPlaceableCell();
// A rewarded video is ready (starts a load when not).
bool VideoAvailable();
// Drops a box of the template onto a random free cell: the cell's flag is cleared, the box is its
// occupant, DropEventBox plays, the box is placed and its lifetime bar starts. Null when no cell
// takes it (nothing is changed then).
GameObject* Drop(const EventBoxTemplate& box, void (*place)(GameObject*));
// The confirmation panel after a reward, with the callback when it closes (run at once when the
// scene has no panel).
void Confirm(std::string_view text, SpriteId icon, std::function<void()> onClose);
// The confirmation panel of a reward earned now: the reward is granted in the record of rewards
// owed (stored at once) and delivered through `source`'s deliverer when the panel closes, or at the
// next start. Without a record in the scene `pay` pays at the close. `alsoOnClose` runs after.
void ConfirmReward(std::string_view source, const Reward& reward, std::string_view text, SpriteId icon,
                   const std::function<void(const Reward&)>& pay, std::function<void()> alsoOnClose = {});
// An analytics event on the event channel.
void Track(std::string_view name);
// The translation of a term.
std::string Tr(Scene& scene, std::string_view term);
// The parts in one text (built by appending: g++ 12 at -O3 warns about a text put in front of a
// temporary one).
std::string Join(std::initializer_list<std::string_view> parts);
// The board is laid out for a tablet.
bool OnTablet();
// A spawner's countdown: while `running`, counts `timer` down by `dt`; true on the frame it
// reaches 0 (and stops it).
bool CountDown(float& timer, bool& running, float dt);

}  // namespace EventBoxes
}  // namespace mf
