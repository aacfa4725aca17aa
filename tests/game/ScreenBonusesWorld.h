#pragma once
// The whole game for the tests of the screen bonuses: a new game whose locked cells stay locked,
// with helpers to watch videos through their buttons, restart on the same store and read the
// bonuses' state.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/KeyValueStore.h"
#include "game/ads/AdsManager.h"
#include "game/ads/VideoWatchedEffect.h"
#include "tests/game/GameAppWorld.h"
#include "tests/support/FinishedGame.h"

namespace mf::testing {

class ScreenBonusesWorld : public GameAppWorld {
  public:
    explicit ScreenBonusesWorld(std::vector<std::string> deviceArgs = {}, bool openLockedCells = false)
        : GameAppWorld(Options(std::move(deviceArgs)), openLockedCells) {}

    KeyValueStore& store() { return app().store(); }

    // Runs frames until a rewarded video is loaded (at most 10 s).
    void WaitForVideo() {
        for (int i = 0; i < 400 && !AdsManager::Instance->IsVideoAvailable(); ++i) Frames(1);
        ASSERT_TRUE(AdsManager::Instance->IsVideoAvailable());
    }
    // Taps a video button once a video is loaded and plays the video to its reward.
    void WatchThrough(std::string_view action) {
        WaitForVideo();
        ASSERT_TRUE(Click(action)) << action;
        for (int i = 0; i < 400 && ads().Showing(); ++i) Frames(1);
        ASSERT_FALSE(ads().Showing());
        Frames(1);
    }
    // Closes the confirmation panel once it takes the tap.
    void CloseConfirmation() {
        Seconds(0.6);
        ASSERT_TRUE(Features::VideoWatchedEffect::Shown());
        ASSERT_TRUE(Click("Features.VideoWatchedEffect.OnClick_Close"));
    }
    const std::string& ConfirmationText() {
        return Features::VideoWatchedEffect::Instance->descriptionText->text;
    }
    // Writes keys as a stored game would have them and starts again on that store.
    void StoreAndRestart(const std::vector<std::pair<std::string, int>>& ints,
                         const std::vector<std::pair<std::string, std::string>>& texts = {}) {
        for (auto& [key, value] : ints) store().SetInt(key, value);
        for (auto& [key, value] : texts) store().SetString(key, value);
        app().Restart();
        Frames(1);
    }

  private:
    static AppOptions Options(std::vector<std::string> deviceArgs) {
        AppOptions o = FinishedGame();
        o.deviceArgs = std::move(deviceArgs);
        return o;
    }
};

}  // namespace mf::testing
