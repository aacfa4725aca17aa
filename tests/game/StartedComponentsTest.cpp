#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Scene.h"
#include "game/progression/GoldPrestige.h"
#include "tests/game/GameAppWorld.h"
#include "tests/support/FinishedGame.h"

namespace mf {
namespace {

// Every component of the real scene whose class has a Start of its own and that is shown has had
// it, in both versions: a component that opts out of the frame passes is started all the same.
TEST(StartedComponents, EveryShownComponentWithAStartOfItsOwnHasStarted) {
    for (bool fullVersion : {false, true}) {
        SCOPED_TRACE(fullVersion ? "full version" : "simple version");
        AppOptions options;
        options.fullVersion = fullVersion;
        testing::GameAppWorld w(options);
        w.Frames(3);
        std::vector<std::string> waiting;
        int started = 0;
        w.app().scene().ForEachComponent([&](Component& c) {
            if (!(c.frameHooks() & Component::kStartHook) || !c.isActiveAndEnabled()) return;
            if (c.started())
                ++started;
            else
                waiting.push_back(c.gameObject().Path() + " (" + c.TypeName() + ")");
        });
        EXPECT_GT(started, 50);
        EXPECT_TRUE(waiting.empty()) << waiting.size() << " never started, the first " << waiting.front();
        ASSERT_NE(Prestige::GoldPrestige::Instance, nullptr);
        EXPECT_TRUE(Prestige::GoldPrestige::Instance->started());
    }
}

}  // namespace
}  // namespace mf
