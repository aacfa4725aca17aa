// Per-frame cost of the screen bonuses with all of them running at once: the flying item in
// flight, the free coins' two-hour clock, a gem rain with its gems falling, the golden finger
// tapping the drop bar, the idle hint, tap flashes and the locked cells' covers. Goal: no heap
// allocation per frame (clocks are written into buffers, gems and flashes are pooled), checked by
// ctest as bench.screen_bonuses_bench. The program exits with status 1 when a goal is missed.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "game/board/MinionsManager.h"
#include "game/board/SoundManager.h"
#include "game/boosts/FallingGem.h"
#include "game/boosts/FlyingItemMove.h"
#include "game/boosts/FlyingItemTimer.h"
#include "game/boosts/FreeCoinsTimer.h"
#include "game/boosts/FreeCoinsWithTimer.h"
#include "game/boosts/GemsRain.h"
#include "game/boosts/GoldenFinger.h"
#include "game/boosts/ScreenTap.h"
#include "game/boosts/ScreenTapObject.h"
#include "game/boosts/UnlockCellForVideo.h"
#include "game/scene/GameApp.h"
#include "game/shell/FingerHelper.h"

#include "bench/Goals.h"
#include "tests/support/FinishedGame.h"

using mf::bench::g_allocations;

namespace {

constexpr float kFrame = 1.0f / 40.0f;

namespace Free = mf::Features::FreeCoinsWithTimer;

// The game as a player with that language would start it.
mf::AppOptions InLanguage(const char* language) {
    mf::AppOptions options;
    options.deviceArgs = {"--lang", language};
    return mf::FinishedGame(options);
}

// The game with every bonus running.
struct BonusGame {
    mf::GameApp app;
    std::vector<mf::Component*> updates;
    std::vector<mf::GemsRain::FallingGem*> gems;

    explicit BonusGame(const char* language = "en") : app(InLanguage(language)) {
        mf::Log::SetEcho(false);
        app.Start();
        app.Frame(kFrame);
        mf::MinionsManager::Instance->LastUnlockedMinion = 7;
        for (int i = 0; i < 40 * 4; ++i) app.Frame(kFrame);
        Free::FreeCoinsWithTimer::Instance->OnClick_OpenPanel();
        Free::FreeCoinsWithTimer::Instance->reward = 100;
        Free::FreeCoinsWithTimer::Instance->OnClick_GetReward();
        Free::FreeCoinsWithTimer::Instance->OnClick_ClosePanel();
        mf::GoldenFinger::Instance->GiveGoldenFingerForFreeWithDelay();
        mf::GoldenFinger::Instance->OnClick_TryForFree();
        // The null audio backend records every cue for the tests; the taps' cue is left out so the
        // count is the game's own.
        *mf::SoundManager::Instance->ClipOf(mf::Sounds::Clicker) = mf::kNoClip;
        mf::GemsRain::GemsRain::Instance->StartRain();
        KeepFlying();
        for (int i = 0; i < 40 * 4; ++i) app.Frame(kFrame);
        app.scene().ForEachComponent([this](mf::Component& c) {
            if (auto* gem = dynamic_cast<mf::GemsRain::FallingGem*>(&c)) gems.push_back(gem);
        });
        updates = {mf::Features::FlyingItem::Timer::Instance,
                   mf::Features::FlyingItem::Timer::Instance->flyingItem
                       ->GetComponent<mf::Features::FlyingItem::Move>(),
                   Free::FreeCoinsWithTimer::Instance,
                   Free::FreeCoinsWithTimer::Instance->timer,
                   mf::GemsRain::GemsRain::Instance,
                   mf::GoldenFinger::Instance,
                   mf::FingerHelper::Instance,
                   mf::Features::ScreenTap::ScreenTap::Instance};
        for (mf::Features::ScreenTap::ScreenTapObject* flash :
             mf::Features::ScreenTap::ScreenTap::Instance->objects)
            updates.push_back(flash);
    }
    void KeepFlying() {
        auto* timer = mf::Features::FlyingItem::Timer::Instance;
        if (!timer->Flying()) timer->flyingItem->SetActive(true);
    }
    // What keeps every bonus going for as long as the benchmark runs; not part of a frame.
    void Refresh() {
        KeepFlying();
        if (mf::GoldenFinger::Instance->timer < 10) mf::GoldenFinger::Instance->timer = 300;
        for (mf::GemsRain::FallingGem* gem : gems)
            if (!gem->Falling()) gem->Drop(0, 6);
        mf::GemsRain::GemsRain::Instance->currTimer = 0;
    }
};

void Report(benchmark::State& state, long long allocations) {
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}

// The bonuses' per-frame steps alone, each frame a second later on the clock so every clock counts
// down through its minutes and seconds, with a touch every frame for the flashes (the setup of each
// round is left out of the time).
void ScreenBonusUpdates(benchmark::State& state, const char* language) {
    BonusGame game(language);
    mf::EventSystem& events = game.app.scene().events();
    long long counted = 0;
    for (auto _ : state) {
        // The clock, the touch and the refills are not the bonuses' work.
        state.PauseTiming();
        game.app.MoveClock(1.0);
        game.Refresh();
        events.PointerDown(3, {360, 640});
        events.PointerUp(3, {360, 640});
        state.ResumeTiming();
        long long before = g_allocations.load();
        for (mf::Component* c : game.updates) c->Update();
        for (mf::GemsRain::FallingGem* gem : game.gems) gem->Update();
        mf::Features::UnlockCellForVideo::Instance->LateUpdate();
        counted += g_allocations.load() - before;
    }
    Report(state, counted);
}
void BM_ScreenBonusUpdates(benchmark::State& state) {
    ScreenBonusUpdates(state, "en");
}
BENCHMARK(BM_ScreenBonusUpdates);
// The same in German: the clocks' texts come from the tables, looked up once, and are written
// into the labels' own storage.
void BM_ScreenBonusUpdatesInGerman(benchmark::State& state) {
    ScreenBonusUpdates(state, "de");
}
BENCHMARK(BM_ScreenBonusUpdatesInGerman);

// Whole frames of that game, for the cost of a frame with every bonus running.
void BM_FrameWithEveryBonus(benchmark::State& state) {
    BonusGame game;
    long long before = g_allocations.load();
    for (auto _ : state) {
        game.Refresh();
        game.app.Frame(kFrame);
    }
    state.counters["allocs_per_frame"] = benchmark::Counter(
        static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_FrameWithEveryBonus)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    using mf::bench::Goal;
    // Whole frames carry the rest of the game too (the drops, production, the banner): measured,
    // not held to a goal here.
    return mf::bench::RunWithGoals(
        argc, argv,
        {Goal::NoAllocations("BM_ScreenBonusUpdates", "allocs_per_frame"),
         Goal::NoAllocations("BM_ScreenBonusUpdatesInGerman", "allocs_per_frame")});
}
