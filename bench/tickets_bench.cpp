// Per-frame cost of the ticket features with everything counting at once: the magnet, the faster
// drops and the triple production running, the claim cooldown and the ticket-video lock counting
// down, the fast-forward spend panel open. Goal: no heap allocation per frame (every clock is
// written into a buffer, and only when its second changes). The program exits with status 1 when
// the goal is missed.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "game/boosts/UnlockCellForVideo.h"
#include "game/events/BoostedProduction.h"
#include "game/events/FastForwardTime.h"
#include "game/events/FasterWeaponDrop.h"
#include "game/events/MagnetMerge.h"
#include "game/events/TicketActivated.h"
#include "game/events/TicketForVideo.h"
#include "game/events/Tickets.h"
#include "game/protocol/ProtocolOps.h"
#include "game/scene/GameApp.h"

#include "bench/AllocationCounter.h"
#include "bench/Goals.h"
#include "tests/support/FinishedGame.h"

using mf::bench::g_allocations;

namespace {

constexpr float kFrame = 1.0f / 40.0f;

template <class T>
T* OnTickets() {
    return mf::Tickets::Instance->gameObject().GetComponent<T>();
}

// The game as a player with that language would start it.
mf::AppOptions InLanguage(const char* language) {
    mf::AppOptions options;
    options.deviceArgs = {"--lang", language};
    return mf::FinishedGame(options);
}

// A board of pieces that never pair (the magnet finds nothing to merge), every ticket timer running.
struct TicketsGame {
    mf::GameApp app;

    explicit TicketsGame(const char* language = "en") : app(InLanguage(language)) {
        mf::Log::SetEcho(false);
        app.Start();
        app.Frame(kFrame);
        mf::Features::UnlockCellForVideo::Instance->CountVideos(10);
        nlohmann::json spawns = nlohmann::json::array();
        for (int i = 0; i < 20; ++i) spawns.push_back({{"tier", i}, {"cell", i}});
        mf::CheatOp(app, {{"spawn", spawns}, {"tickets", 1000}});
        for (int i = 0; i < 40; ++i) app.Frame(kFrame);
        mf::Tickets::Instance->gameObject().GetComponent<mf::Tickets::Timer>()->StartTimer();
        auto* video = OnTickets<mf::TicketForVideo>();
        for (int i = 0; i < mf::TicketForVideo::TICKETS_LIMIT; ++i) video->OnVideoWatched();
        for (mf::TimedTicketBoost* boost :
             {static_cast<mf::TimedTicketBoost*>(mf::MagnetMerge::Instance),
              static_cast<mf::TimedTicketBoost*>(OnTickets<mf::FasterWeaponDrop>()),
              static_cast<mf::TimedTicketBoost*>(mf::BoostedProduction::Instance)})
            boost->StartEffect(1e6f);
        OnTickets<mf::FastForwardTime>()->OnSpentTicketsPanelOpen();
        for (int i = 0; i < 40; ++i) app.Frame(kFrame);
    }
};

// The ticket components' frame steps alone, each frame a second later on the clock so every clock
// changes its text.
void TicketsUpdates(benchmark::State& state, const char* language) {
    TicketsGame game(language);
    auto* cooldown = OnTickets<mf::Tickets::Timer>();
    auto* video = OnTickets<mf::TicketForVideo>();
    auto* banner = OnTickets<mf::TicketActivated>();
    auto* forward = OnTickets<mf::FastForwardTime>();
    mf::TimedTicketBoost* boosts[] = {mf::MagnetMerge::Instance, OnTickets<mf::FasterWeaponDrop>(),
                                      mf::BoostedProduction::Instance};
    long long before = g_allocations.load();
    for (auto _ : state) {
        game.app.MoveClock(1.0);
        cooldown->Update();
        video->Update();
        banner->Update();
        forward->Update();
        for (mf::TimedTicketBoost* boost : boosts) {
            boost->timer -= 1.0;
            boost->Update();
        }
        // Keep the cooldown and the lock running for as long as the benchmark wants; starting them
        // again (a store write) is no part of a frame and is not counted.
        if (cooldown->SecondsLeft() < 10 || video->SecondsLeft() < 10) {
            long long restart = g_allocations.load();
            cooldown->StartTimer();
            video->availableTickets = 1;
            video->OnVideoWatched();
            before += g_allocations.load() - restart;
        }
    }
    long long allocations = g_allocations.load() - before;
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    state.counters["claimRunning"] = cooldown->isActivated ? 1 : 0;
    state.counters["videoLocked"] = video->availableTickets == 0 ? 1 : 0;
    if (allocations != 0 || !cooldown->isActivated || video->availableTickets != 0) {
        std::fprintf(stderr, "allocations %lld, claim running %d, videos left %d\n", allocations,
                     cooldown->isActivated ? 1 : 0, video->availableTickets);
        state.SkipWithError("heap allocations on the per-frame path (or a timer stopped counting)");
    }
}
void BM_TicketsUpdates(benchmark::State& state) {
    TicketsUpdates(state, "en");
}
BENCHMARK(BM_TicketsUpdates);
// The same in German: the boosts' "ACTIVE!" rows read their looked-up text into the labels' storage.
void BM_TicketsUpdatesInGerman(benchmark::State& state) {
    TicketsUpdates(state, "de");
}
BENCHMARK(BM_TicketsUpdatesInGerman);

// Whole frames of that game, for the cost of a frame with every ticket feature running.
void BM_FrameWithTicketBoosts(benchmark::State& state) {
    TicketsGame game;
    long long before = g_allocations.load();
    for (auto _ : state) game.app.Frame(kFrame);
    state.counters["allocs_per_frame"] = benchmark::Counter(
        static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_FrameWithTicketBoosts)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    using mf::bench::Goal;
    return mf::bench::RunWithGoals(argc, argv,
                                   {Goal::NoAllocations("BM_TicketsUpdates", "allocs_per_frame"),
                                    Goal::NoAllocations("BM_TicketsUpdatesInGerman", "allocs_per_frame")});
}
