/*
 * Steps the arrow multiplier, delayed panels, shine band, clouds, pay-out sparks and
 * show-triggered animation through measured time and checks where each one ends up. The small
 * widgets are built in a bare Scene and advanced by hand with Scene::Frame, so a test decides
 * exactly how much time has passed. The level-up, cloud and particle tests need the managers
 * working together and run in a GameAppWorld instead. Expected values are worked out from frames
 * of 1/40 s, so changing a speed, a delay or a zone border in a widget shows up here as another
 * angle, count or text.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "game/ads/AdsManager.h"
#include "game/progression/LevelsManager.h"
#include "game/progression/WelcomeBack.h"
#include "game/scene/EffectsWidgets.h"
#include "game/shell/Arrow.h"
#include "game/shell/ArrowCollect.h"
#include "game/shell/CloudsManager.h"
#include "game/shell/DeactivateGOWithDelay.h"
#include "game/shell/ParticleMoveToTarget.h"
#include "game/shell/PlayAnimationOnActivate.h"
#include "game/shell/Rotator.h"
#include "game/shell/ShineEffect.h"
#include "tests/game/GameAppWorld.h"

namespace mf {
namespace {

// Frame counts below turn into time through this step: 8 frames are 0.2 s, 40 are one second.
constexpr float kFrame = 1.0f / 40;

// The members are initialised in the order they are declared, and the canvas and the arrow are
// both made from the scene, so the scene has to stay first.
struct ArrowWorld {
    Scene scene;
    GameObject* canvas = scene.CreateObject("Canvas");
    ArrowCollect* arrow = MakeMultiplierArrow(scene, canvas, {0.5f, 0.5f}, {0, 0}, 120, EffectsContent{});
    void Frames(int n, float seconds = kFrame) {
        for (int i = 0; i < n; ++i) scene.Frame(seconds);
    }
};

// 75 degrees a second from the 60-degree end: a swing of 60 degrees takes 32 frames of 1/40 s.
TEST(MultiplierArrow, SwingsBetweenItsEndsAtSeventyFiveDegreesASecond) {
    ArrowWorld w;
    w.arrow->StartRotate();
    struct Case {
        int frames;
        double angle;
        int multiplier;
    };
    // The cases continue from one another on the same needle. 16 frames are 0.4 s or 30 degrees,
    // so it goes from 60 to 90, on to 120 and back to 90; 8 more frames are 15 degrees, down to
    // 75.
    for (Case c : {Case{16, 90, 4}, Case{16, 120, 2}, Case{16, 90, 4}, Case{8, 75, 3}}) {
        w.Frames(c.frames);
        EXPECT_NEAR(w.arrow->Angle(), c.angle, 2e-3) << "after " << c.frames << " more frames";
        EXPECT_EQ(w.arrow->multiplier, c.multiplier);
        EXPECT_EQ(w.arrow->label->text, "X" + std::to_string(c.multiplier));
    }
    // Stopped, it keeps its angle and its multiplier.
    w.arrow->Stop();
    double stopped = w.arrow->Angle();
    // A needle still turning would cover 75 degrees in this second, so an unchanged angle means it
    // really stopped.
    w.Frames(40);
    EXPECT_EQ(w.arrow->Angle(), stopped);
    EXPECT_EQ(w.arrow->multiplier, 3);
}

// Uneven frames and a stalled one never carry the needle past an end: it turns back there with
// what was left of the step.
TEST(MultiplierArrow, StaysWithinItsRangeUnderUnevenAndStalledFrames) {
    ArrowWorld w;
    w.arrow->StartRotate();
    Random jitter(7);
    for (int i = 0; i < 4000; ++i) {
        // A Value() of 0 gives a fifth of a frame (5 ms) and a Value() of 1 gives 1.8 frames (45
        // ms). The fixed seed repeats the same run each time.
        float dt = kFrame * (1 + 0.8f * (2 * jitter.Value() - 1));
        // A stall comes 8 times in the 4000 frames and moves the needle 25 degrees, enough to
        // overshoot an end from well inside the range.
        if (i % 500 == 499) dt = 1.0f / 3;  // a stall, as long as a frame ever counts
        w.scene.Frame(dt);
        ASSERT_GE(w.arrow->Angle(), 60.0) << "frame " << i;
        ASSERT_LE(w.arrow->Angle(), 120.0) << "frame " << i;
    }
    // A single long step folds back: 60 + 75 x 1 = 135 is 15 past the end, so 105 on the way back.
    auto* rotator = w.arrow->rotator;
    // The loop leaves the needle somewhere inside its range, so it goes back to the start before
    // the worked steps.
    rotator->SetAngle(60, true);
    rotator->speed = 75;
    rotator->Advance(1.0);
    EXPECT_NEAR(rotator->Angle(), 105, 1e-9);
    rotator->Advance(1.0);  // 105 - 75 = 30, 30 below the start: 90 on the way up
    EXPECT_NEAR(rotator->Angle(), 90, 1e-9);
}

TEST(MultiplierArrow, EachZonePaysWhatItsLabelShows) {
    ArrowWorld w;
    struct Case {
        double angle;
        int multiplier;
    };
    // The angles sit close to the borders: 71.9 still pays 2 and 72.5 pays 3, 95.9 still pays 4
    // and 96.5 pays 3. The zones mirror each other around 90 degrees: 2, 3, 4, 3, 2.
    for (Case c : {Case{60, 2}, Case{71.9, 2}, Case{72.5, 3}, Case{84.5, 4}, Case{95.9, 4}, Case{96.5, 3},
                   Case{108.5, 2}, Case{120, 2}}) {
        w.arrow->rotator->SetAngle(c.angle);
        // No frame runs in this test, so the arrow is refreshed by hand to bring the multiplier
        // and label in line with the new angle.
        w.arrow->arrow->Refresh();
        EXPECT_EQ(w.arrow->multiplier, c.multiplier) << c.angle;
        EXPECT_EQ(w.arrow->label->text, "X" + std::to_string(c.multiplier)) << c.angle;
    }
}

TEST(EffectsContent, ABadZoneListKeepsTheBuiltInZones) {
    Log::SetEcho(false);
    // The process id in the name keeps test runs going on at the same time out of each other's
    // directory.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("mf_effects_content_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    struct Case {
        const char* text;
        std::size_t zones;
        int firstMultiplier;
    };
    // The bad lists are one that stops at 90, one whose start lies past its end, a string in place
    // of a list, and text that is not JSON. The last case is a good list; without it, a loader
    // that ignored the file would pass.
    for (Case c : {Case{R"({"Arrow":{"zones":[{"from":60,"to":90,"multiplier":9}]}})", 5, 2},
                   Case{R"({"Arrow":{"zones":[{"from":100,"to":90,"multiplier":3}]}})", 5, 2},
                   Case{R"({"Arrow":{"zones":"none"}})", 5, 2}, Case{"not json", 5, 2},
                   Case{R"({"Arrow":{"zones":[{"from":60,"to":120,"multiplier":3}]}})", 1, 3}}) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // it is loaded. Each case overwrites the one before.
        std::ofstream(dir / "effects.json") << c.text;
        EffectsContent content = LoadEffectsContent(dir);
        EXPECT_EQ(content.zones.size(), c.zones) << c.text;
        EXPECT_EQ(content.zones[0].multiplier, c.firstMultiplier) << c.text;
    }
    std::filesystem::remove_all(dir);
    Log::SetEcho(true);
}

// The level-up video pays the zone the needle was in when the player tapped, not where it would
// have swung to by the time the video ends.
TEST(MultiplierArrow, TheLevelUpVideoPaysTheMultiplierOfTheTap) {
    testing::GameAppWorld w;
    auto* levels = Levels::LevelsManager::Instance;
    ASSERT_TRUE(levels->arrowMultiplierEnabled);
    levels->SetCurrentPoints(1e12);
    levels->AddPoints(1);
    w.Frames(2);
    ASSERT_TRUE(w.Click("Levels.LevelsManager.OnClick_TapToLevelUp"));
    w.Seconds(2);
    ASSERT_TRUE(levels->arrowCollect->Rotating());
    // Read before the video, because the pay-out multiplies rewardCoins in place and the last
    // check needs the amount from before.
    double reward = levels->rewardCoins;
    ASSERT_GT(reward, 0);
    ASSERT_TRUE(w.Click("Levels.LevelsManager.OnClick_Watch"));
    // The needle has already stopped at the click, so this is the multiplier the player saw when
    // tapping.
    int shown = levels->arrowCollect->multiplier;
    EXPECT_FALSE(levels->arrowCollect->Rotating());
    EXPECT_EQ(levels->videoMultiplier, shown);
    w.Seconds(10);
    EXPECT_DOUBLE_EQ(levels->rewardCoins, reward * shown);
}

TEST(DelayedPanels, AShowCancelsAPendingHideAndAHideAPendingShow) {
    Scene scene;
    auto* delays = scene.CreateObject("Effects")->AddComponent<DeactivateGOWithDelay>();
    GameObject* panel = scene.CreateObject("Panel");
    GameObject* other = scene.CreateObject("Other");
    // Asked to go, then shown again within the half second: it stays up.
    delays->OnClick_Deactivate(panel);
    // 0.2 s is well inside the half-second hide delay. The full second after the show then runs
    // past the moment the hide would have come.
    for (int i = 0; i < 8; ++i) scene.Frame(kFrame);
    delays->OnClick_Activate(panel, 0);
    for (int i = 0; i < 40; ++i) scene.Frame(kFrame);
    EXPECT_TRUE(panel->activeSelf());
    // Shown with a delay, then sent away before it came: it never pops up.
    panel->SetActive(false);
    delays->OnClick_Activate(panel, 1);
    for (int i = 0; i < 12; ++i) scene.Frame(kFrame);
    // The panel is already hidden here, yet the call still matters: it drops the show asked for
    // 0.3 s earlier. The 2 s that follow go well past that show's one-second delay.
    delays->OnClick_Deactivate(panel);
    for (int i = 0; i < 80; ++i) scene.Frame(kFrame);
    EXPECT_FALSE(panel->activeSelf());
    // A second hide takes the first one's panel down at once.
    panel->SetActive(true);
    delays->OnClick_Deactivate(other);
    // Only one hide waits at a time, so asking for a second panel finishes the first at once
    // instead of forgetting it.
    delays->OnClick_Deactivate(panel);
    EXPECT_FALSE(other->activeSelf());
    EXPECT_TRUE(delays->HidePending(panel));
    for (int i = 0; i < 24; ++i) scene.Frame(kFrame);
    EXPECT_FALSE(panel->activeSelf());
}

TEST(ShineEffect, StoppingMidBeatOrMidSweepPutsTheButtonBack) {
    Scene scene;
    GameObject* button = scene.CreateObject("Button");
    button->rect.sizeDelta = {200, 80};
    ShineEffect* shine = AddShineBand(scene, button, true, false);
    GameObject* band = &shine->gameObject();
    // The band's resting place is taken before the first play, since every stop has to bring it
    // back exactly there.
    float rest = band->rect.anchoredPosition.x;
    struct Case {
        float seconds;
        bool enlarged;
        bool moved;
    };
    // Mid first beat (scale up), mid second beat, mid sweep.
    for (Case c : {Case{0.2f, true, false}, Case{0.6f, true, false}, Case{1.5f, false, true}}) {
        shine->startShine();
        // The small slack keeps rounding in the summed steps from adding a frame: the cases run 2,
        // 6 and 15 frames.
        for (float t = 0; t < c.seconds - 1e-4f; t += 0.1f) scene.Frame(0.1f);
        EXPECT_EQ(button->rect.scale.x > 1.01f, c.enlarged) << c.seconds;
        EXPECT_EQ(band->rect.anchoredPosition.x != rest, c.moved) << c.seconds;
        shine->stopShine();
        EXPECT_FLOAT_EQ(button->rect.scale.x, 1);
        EXPECT_FLOAT_EQ(button->rect.scale.y, 1);
        EXPECT_FLOAT_EQ(band->rect.anchoredPosition.x, rest);
    }
    // Hidden while playing is stopped too.
    shine->startShine();
    scene.Frame(0.2f);
    // The button is hidden, not the band object that carries the effect, and the effect still has
    // to stop and restore the scale.
    button->SetActive(false);
    EXPECT_FALSE(shine->Playing());
    EXPECT_FLOAT_EQ(button->rect.scale.x, 1);
}

TEST(Clouds, TheSkyNeverHoldsMoreThanItsCloudsOverAnHour) {
    testing::GameAppWorld w;
    CloudsManager* clouds = w.app().scene().Root().GetComponentInChildren<CloudsManager>(true);
    ASSERT_NE(clouds, nullptr);
    std::size_t made = clouds->clouds.size();
    ASSERT_GT(made, 0u);
    int most = 0, seenLeaving = 0, before = 0;
    for (int second = 0; second < 3600; ++second) {
        // 40 frames are one second, so the loop takes 3600 samples, one for each second of the
        // hour.
        w.Frames(40);
        int now = clouds->CloudsOnScreen();
        most = std::max(most, now);
        // This counts seconds in which the number fell, not clouds. Two leaving together count
        // once, and one leaving as another arrives is not seen, so the bound below is kept low.
        if (now < before) ++seenLeaving;
        before = now;
    }
    EXPECT_LE(most, static_cast<int>(made));
    EXPECT_GT(seenLeaving, 10) << "clouds that crossed the screen are taken away and used again";
}

TEST(Particles, APayOutSendsSparksToTheCounterThatLandAndGo) {
    testing::GameAppWorld w;
    auto* levels = Levels::LevelsManager::Instance;
    levels->SetCurrentPoints(1e12);
    levels->AddPoints(1);
    w.Frames(2);
    ASSERT_TRUE(w.Click("Levels.LevelsManager.OnClick_TapToLevelUp"));
    w.Seconds(3);
    ASSERT_TRUE(w.Click("Levels.LevelsManager.OnClick_Collect"));
    // Two frames are enough to start the burst and too few for the sparks to land; 3.5 s later
    // they must all be gone.
    w.Frames(2);
    nlohmann::json p = w.State()["effects"]["particles"];
    EXPECT_EQ(p["bursts"], 1);
    EXPECT_GT(p["inFlight"].get<int>(), 0);
    w.Seconds(3.5);
    p = w.State()["effects"]["particles"];
    EXPECT_EQ(p["bursts"], 0);
    EXPECT_EQ(p["inFlight"], 0);
}

TEST(PlayAnimationOnActivate, PlaysItsTriggerADelayAfterEachShow) {
    Scene scene;
    GameObject* o = scene.CreateObject("Panel");
    auto* anim = o->AddComponent<Animator>();
    anim->AddClip("Start", 0.2f);
    o->SetActive(false);
    // Added while the panel is hidden, so the SetActive below is the first show the component
    // sees.
    o->AddComponent<PlayAnimationOnActivate>();
    o->SetActive(true);
    // Nothing may be triggered after 0.4 s and the trigger must have come by 0.6 s, which puts the
    // delay between the two.
    for (int i = 0; i < 16; ++i) scene.Frame(kFrame);
    EXPECT_TRUE(anim->LastTrigger().empty());
    for (int i = 0; i < 8; ++i) scene.Frame(kFrame);
    EXPECT_EQ(anim->LastTrigger(), "Start");
}

}  // namespace
}  // namespace mf
