// What the player sees of the panels, the clocks and the labels, checked through the game as the
// app builds it (the pictures themselves are checked by tests/desktop/player_sees_screens.sh).
#include <gtest/gtest.h>

#include <string>

#include "game/ads/VideoWatchedEffect.h"
#include "game/protocol/ProtocolOps.h"
#include "game/shell/TutorialAnimationPanel.h"
#include "game/shell/TutorialManager.h"
#include "tests/game/GameAppWorld.h"

namespace mf {
namespace {

using testing::GameAppWorld;

bool Listed(const nlohmann::json& panels, const std::string& name) {
    for (const auto& p : panels)
        if (p == name) return true;
    return false;
}

// The reward confirmation covers the screen: it is one of the open panels while it shows, and the
// back key closes it once its close is allowed (0.5 s), paying what it holds.
TEST(RewardConfirmation, IsListedAmongThePanelsWhileItCoversTheScreen) {
    GameAppWorld w;
    auto* effect = Features::VideoWatchedEffect::Instance;
    ASSERT_NE(effect, nullptr);
    bool closed = false;
    effect->ShowEffect("MAGNET IS WORKING", 0, [&closed] { closed = true; });
    w.Frames(1);
    EXPECT_TRUE(Listed(w.State()["panels"], "VideoWatchedEffect"));

    nlohmann::json early = BackOp(w.app(), {});
    EXPECT_FALSE(early["ok"].get<bool>()) << "in its first 0.5 s the panel takes no close";
    EXPECT_TRUE(effect->panel->activeSelf());

    w.Seconds(0.6);
    nlohmann::json back = BackOp(w.app(), {});
    EXPECT_TRUE(back["ok"].get<bool>());
    EXPECT_EQ(back["panel"], "VideoWatchedEffect");
    w.Frames(2);
    EXPECT_TRUE(closed);
    EXPECT_FALSE(Listed(w.State()["panels"], "VideoWatchedEffect"));
}

// The back key on the tutorial's film: refused while the film runs (it has no Next yet), then it
// does what Next does, once.
TEST(BackKey, OnTheTutorialFilmIsRefusedUntilNextShowsThenActsAsNext) {
    AppOptions options;
    options.tutorialStep = 0;
    GameAppWorld w(options);
    TutorialAnimationPanel* film = TutorialManager::Instance->animationPanel;
    ASSERT_NE(film, nullptr);
    film->Play();
    w.Seconds(1.5);
    ASSERT_TRUE(film->IsShown());
    ASSERT_FALSE(film->NextShown());
    nlohmann::json refused = BackOp(w.app(), {});
    EXPECT_FALSE(refused["ok"].get<bool>());
    EXPECT_NE(refused["error"].get<std::string>().find("AnimationPanel"), std::string::npos)
        << refused.dump();
    EXPECT_TRUE(film->IsShown());

    w.Seconds(TutorialAnimationPanel::kTimelineSeconds);
    ASSERT_TRUE(film->NextShown());
    nlohmann::json back = BackOp(w.app(), {});
    EXPECT_TRUE(back["ok"].get<bool>()) << back.dump();
    EXPECT_EQ(back["panel"], "AnimationPanel");
    EXPECT_TRUE(film->Closing());
    w.Seconds(TutorialAnimationPanel::kCloseSeconds + 0.1);
    EXPECT_FALSE(film->IsShown());
}

}  // namespace
}  // namespace mf
