// Per-frame cost of the cross-promotion kit while a video placement plays (the displayer moves the
// simulated player on, the canvas watches the screen's size). Goal: no heap allocation per frame.
// The program exits with status 1 when the goal is missed.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "engine/Device.h"
#include "engine/FakeHttpClient.h"
#include "engine/Log.h"
#include "engine/MemoryStore.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Shell.h"
#include "engine/Sprites.h"
#include "game/crosspromo/OvixDevHost.h"
#include "game/crosspromo/OvixLogs.h"
#include "game/crosspromo/OvixManager.h"
#include "game/crosspromo/OvixOrientation.h"
#include "game/scene/KitScene.h"
#include "tests/support/KitAnswer.h"
#include "tests/support/MediaFiles.h"

#include "bench/AllocationCounter.h"
#include "bench/Goals.h"

using mf::bench::g_allocations;

namespace {

constexpr float kFrame = 1.0f / 40.0f;

// The kit started against a fake server, its video placement on screen and playing.
struct KitGame {
    mf::FakeHttpClient http;
    mf::MemoryStore store;
    mf::Random random{3};
    mf::RecordingShell shell;
    mf::DeviceInfo device = mf::DeviceInfo::Phone();
    mf::SpriteRegistry sprites;
    std::unique_ptr<mf::Scene> scene;

    KitGame() {
        mf::Log::SetEcho(false);
        mf::OvixLogs::SetLevel(mf::OvixLogs::LogLevel::NONE);
        http.SetHandler([](const mf::HttpRequest& r) {
            mf::HttpResponse response;
            response.ok = true;
            response.status = 200;
            if (r.url.find("placements") != std::string::npos) {
                response.body = mf::testing::KitAnswer().dump();
            } else if (r.url.find(".mp4") != std::string::npos) {
                response.body = mf::test::MakeVideo();
            } else if (r.url.find(".png") != std::string::npos) {
                response.body = mf::test::MakePng(32, 32);
            } else {
                response.body = R"({"success":true})";
            }
            return response;
        });
        mf::Services s;
        s.store = &store;
        s.random = &random;
        s.http = &http;
        s.shell = &shell;
        s.device = &device;
        s.sprites = &sprites;
        scene = std::make_unique<mf::Scene>(s);
        mf::GameObject* canvas = scene->CreateObject("Canvas");
        canvas->rect.Stretch();
        mf::KitContent content;
        content.androidAppID = 1;
        content.productionBase = mf::testing::kKitBase;
        content.videoDurationSeconds = 1e9f;  // never ends, however many frames the benchmark runs
        content.videoPrepareSeconds = 0.1f;
        mf::BuildKitScene(*scene, *canvas, content, false);
        Frames(1);
        mf::OvixDevHost::Instance->StartKit();
        Frames(5);
        auto* kit = mf::OvixManager::Instance;
        mf::OvixPlacementPtr video = kit->CreateFullscreenPlacement("video");
        Frames(5);
        kit->ShowInterstitial(video);
        Frames(10);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            http.Poll();
            scene->Frame(kFrame);
        }
    }
};

// The kit's frame steps alone: the displayer (the player moving on) and the canvas's orientation watch.
void BM_KitVideoFrame(benchmark::State& state) {
    KitGame game;
    mf::OvixDisplayer* displayer = mf::OvixManager::Instance->displayer;
    auto* orientation = displayer->OvixCanvas()->GetComponent<mf::OvixOrientation>();
    bool playing = displayer->player() && displayer->player()->isPlaying();
    long long before = g_allocations.load();
    for (auto _ : state) {
        displayer->Update();
        orientation->Update();
    }
    long long allocations = g_allocations.load() - before;
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    state.counters["playing"] = playing ? 1 : 0;
    if (allocations != 0 || !playing) {
        std::fprintf(stderr, "allocations %lld, playing %d\n", allocations, playing ? 1 : 0);
        state.SkipWithError("heap allocations on the kit's per-frame path (or the video did not play)");
    }
}
BENCHMARK(BM_KitVideoFrame);

}  // namespace

int main(int argc, char** argv) {
    using mf::bench::Goal;
    return mf::bench::RunWithGoals(argc, argv, {Goal::NoAllocations("BM_KitVideoFrame", "allocs_per_frame")});
}
