#pragma once
// The one way the tests and benchmarks start a game past the tutorial: the option that
// `--tutorial 9` sets on the command line (scenarios and window tests use that). A store that has a
// step already (a restart) keeps it. Tests of the tutorial itself ask for a step or leave it out.
#include "game/scene/GameApp.h"

namespace mf {

inline AppOptions FinishedGame(AppOptions options = {}) {
    if (options.tutorialStep < 0) options.tutorialStep = 9;
    return options;
}

}  // namespace mf
