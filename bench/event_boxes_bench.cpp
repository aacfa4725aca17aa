// Per-frame cost of the event boxes and round boosters with everything counting at once: the
// booster-box, weapons-box and disco-bomb countdowns, a box on the board draining its lifetime bar,
// a round-booster offer draining its ring, and the coins, speed and magnet boosters running with
// their clocks rewritten every second. Goal: no heap allocation in their frame steps. The program
// exits with status 1 when the goal is missed.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <vector>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "game/events/BoxesSpawner.h"
#include "game/events/DiscoBombSpawner.h"
#include "game/events/GameEvent.h"
#include "game/events/GameEvents.h"
#include "game/events/RoundBoosterHandler.h"
#include "game/events/RoundBoosterManager.h"
#include "game/events/WeaponsBoxSpawner.h"
#include "game/protocol/ProtocolOps.h"
#include "game/scene/GameApp.h"

#include "bench/AllocationCounter.h"
#include "bench/Goals.h"
#include "tests/support/FinishedGame.h"

using mf::bench::g_allocations;

namespace {

constexpr float kFrame = 1.0f / 40.0f;

// A board of pieces that never pair, one free cell taken by a booster box, every countdown running,
// an offer waiting and three boosters on.
struct BoxesGame {
    mf::GameApp app{mf::FinishedGame()};
    std::vector<mf::Component*> updates;
    mf::DestroyBoxSlider* bar = nullptr;

    BoxesGame() {
        mf::Log::SetEcho(false);
        app.Start();
        app.Frame(kFrame);
        nlohmann::json spawns = nlohmann::json::array();
        for (int i = 1; i < 16; ++i) spawns.push_back({{"tier", 10 + i}, {"cell", i}});
        mf::CheatOp(app, {{"spawn", spawns}, {"gold", 1}});
        for (int i = 0; i < 40 * 7; ++i) app.Frame(kFrame);
        auto* spawner = mf::BoxesSpawner::Instance;
        spawner->DoSpawn(spawner->speedBoostBox);
        mf::WeaponsBoxSpawner::Instance->StartTimer();
        mf::DiscoBombSpawner::Instance->StartTimer();
        auto* offers = mf::RoundBoosterManager::Instance;
        auto* handler = mf::RoundBoosterHandler::Instance;
        offers->ShowBooster(
            mf::BoosterType::Coins, 1e6f, 45, "COINS", [handler] { handler->StartCoins(); },
            [handler] { handler->StopCoins(); }, [spawner] { spawner->StartTimer(); });
        handler->StartCoins();
        handler->StartSpeedUp();
        handler->StartMagnet();
        handler->StartCoinsX10FromCardEvent();
        spawner->StartTimer();
        for (int i = 0; i < 40; ++i) app.Frame(kFrame);
        bar = spawner->Box()->GetComponent<mf::DestroyBoxSlider>();
        updates = {spawner, mf::WeaponsBoxSpawner::Instance, mf::DiscoBombSpawner::Instance, bar, offers,
                   handler};
    }
    // What keeps everything counting for as long as the benchmark runs; not part of a frame.
    void Refresh() {
        auto* h = mf::RoundBoosterHandler::Instance;
        if (h->speedUpTimer < 2) h->speedUpTimer = 45;
        if (h->coinsTimer < 2) h->coinsTimer = 45;
        if (h->coinsX10Timer < 2) h->coinsX10Timer = 300;
        if (h->magnetTimer < 2) h->magnetTimer = 45;
        if (bar->timer < 2) bar->timer = bar->Lifetime();
        for (float* t : {&mf::BoxesSpawner::Instance->timer, &mf::WeaponsBoxSpawner::Instance->timer,
                         &mf::DiscoBombSpawner::Instance->timer})
            if (*t < 2) *t = 1e6f;
        auto* offers = mf::RoundBoosterManager::Instance;
        if (offers->timer < 2) offers->timer = offers->videoWaitingDuration;
    }
};

// The event boxes' frame steps alone; each round moves the boosters' clocks on by a second, so their
// texts are rewritten.
void BM_EventBoxUpdates(benchmark::State& state) {
    BoxesGame game;
    auto* h = mf::RoundBoosterHandler::Instance;
    long long counted = 0;
    for (auto _ : state) {
        state.PauseTiming();
        game.Refresh();
        h->speedUpTimer -= 1;
        h->coinsTimer -= 1;
        state.ResumeTiming();
        long long before = g_allocations.load();
        for (mf::Component* c : game.updates) c->Update();
        counted += g_allocations.load() - before;
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(counted) / static_cast<double>(state.iterations()));
    state.counters["boosting"] = h->speedUpActivated && h->CoinsBoosterActivated ? 1 : 0;
}
BENCHMARK(BM_EventBoxUpdates);

// Whole frames of that game, for the cost of a frame with every event box feature running.
void BM_FrameWithEventBoxes(benchmark::State& state) {
    BoxesGame game;
    long long counted = 0;
    for (auto _ : state) {
        state.PauseTiming();
        game.Refresh();
        state.ResumeTiming();
        long long before = g_allocations.load();
        game.app.Frame(kFrame);
        counted += g_allocations.load() - before;
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(counted) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_FrameWithEventBoxes)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    using mf::bench::Goal;
    // A whole frame also carries the other features' occasional allocations (about 0.004 per frame,
    // the same in tickets_bench's and screen_bonuses_bench's whole frames), so its counter is
    // reported and the goal is on the event boxes' own steps.
    return mf::bench::RunWithGoals(argc, argv,
                                   {Goal::NoAllocations("BM_EventBoxUpdates", "allocs_per_frame")});
}
