#pragma once
// The game as the benchmarks meet it: the whole main scene of a fresh headless app (memory store,
// seeded random, test clock), with an audio output that keeps nothing, so a benchmark measures the
// game and not a recorder.
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/Audio.h"
#include "engine/Log.h"
#include "game/boosts/UnlockCellForVideo.h"
#include "game/protocol/ProtocolOps.h"
#include "game/scene/GameApp.h"
#include "tests/support/FinishedGame.h"

namespace mf::bench {

class SilentAudio : public AudioOutput {
  public:
    void LoadClips(const ClipBank&) override {}
    void PlayOneShot(int, float) override {}
    void SetMusic(int, bool) override {}
    void SetMusicVolume(float) override {}
    void SetMusicPitch(float) override {}
    void SetSoundVolume(float) override {}
};

inline constexpr float kFrame = 1.0f / 40.0f;

// A fresh app with every feature of the main scene, one frame in.
inline std::unique_ptr<GameApp> NewGame(std::uint64_t seed = 1) {
    Log::SetEcho(false);
    AppOptions options = FinishedGame();
    options.seed = seed;
    auto app = std::make_unique<GameApp>(options);
    app->SetAudio(std::make_unique<SilentAudio>());
    app->Start();
    app->Frame(kFrame);
    return app;
}

// A full board of 20 pieces of mixed tiers, run long enough for every pool to settle. The
// banner does not refresh: a refresh is an event every half minute (a new creative and its
// analytics line, texts by nature), not the work of a steady frame that these benchmarks count.
inline std::unique_ptr<GameApp> FullBoard() {
    auto app = NewGame();
    app->ads().SetBannerRefreshInterval(0);
    // Every cell open, the locked ones too.
    Features::UnlockCellForVideo::Instance->CountVideos(10);
    nlohmann::json spawns = nlohmann::json::array();
    for (int cell = 0; cell < 20; ++cell) spawns.push_back({{"tier", cell * 17 % 300}, {"cell", cell}});
    CheatOp(*app, {{"spawn", spawns}});
    for (int i = 0; i < 400; ++i) app->Frame(kFrame);
    return app;
}

}  // namespace mf::bench
