#pragma once
#include <iosfwd>

#include "game/scene/GameApp.h"

namespace mf {

// A short game played headless for a person to read, where there is no display: two weapons
// land and merge, then the bot plays ten minutes. After each step it draws the board and shows
// the coins, gems, level and best weapon by name, and tells what happened (merges, crates opened,
// weapons and upgrades bought, videos watched). Returns the exit status. `--headless` is the
// scripting protocol's JSON; this is for eyes.
int RunReadableDemo(const AppOptions& options, std::ostream& out);

}  // namespace mf
