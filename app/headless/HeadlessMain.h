#pragma once
#include <iosfwd>

#include "game/scene/GameApp.h"

namespace mf {

// Runs the scripting protocol on standard input and output; `argv` holds the command line.
int RunHeadless(int argc, char** argv);
// Runs the protocol over the given streams with a game started from `options`.
int RunHeadlessScript(const AppOptions& options, std::istream& in, std::ostream& out);

}  // namespace mf
