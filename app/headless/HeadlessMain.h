#pragma once
#include <iosfwd>

#include "game/scene/GameApp.h"

namespace mf {

// Runs the scripting protocol on standard input and output, with the process's own command line
// (`mergeforge --headless ...`); returns the exit status.
int RunHeadless(int argc, char** argv);

// Runs the scripting protocol for an app started with `options`: one JSON command per line of
// `in`, one JSON answer per command on `out`; returns the exit status.
int RunHeadlessScript(const AppOptions& options, std::istream& in, std::ostream& out);

}  // namespace mf
