#pragma once
#include <functional>
#include <iosfwd>

#include "game/scene/GameApp.h"

namespace mf {

class Driver;

// Adds ops that need more than the headless build has (the window build adds `screenshot`).
using DriverExtension = std::function<void(Driver&, GameApp&)>;

// Runs the scripting protocol on standard input and output; `argv` holds the command line.
int RunHeadless(int argc, char** argv, const DriverExtension& extend = {});
// Runs the protocol over the given streams with a game started from `options`.
int RunHeadlessScript(const AppOptions& options, std::istream& in, std::ostream& out,
                      const DriverExtension& extend = {});

}  // namespace mf
