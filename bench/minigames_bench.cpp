// Per-frame cost of the minigames with everything of theirs running at once: the pinata's
// countdown counting and a speed-up running (double game speed), the cards' double drop chance and
// power-up counting down with their clocks on screen, and a knife duel with a throw every 0.3 s (the
// knives flying, the pictures shaking, the bars draining, the fighters bobbing). Goal: no heap
// allocation per frame (clocks are written into the labels' buffers, coroutine frames are pooled).
// The taps that throw and the refills that keep everything going are left out of the count: they
// are input and setup, not frames. The program exits with status 1 when a goal is missed.
#include <benchmark/benchmark.h>

#include <memory>
#include <string_view>

#include "engine/KeyValueStore.h"
#include "engine/Scene.h"
#include "game/board/MinionsManager.h"
#include "game/minigames/CardsEventManager.h"
#include "game/minigames/Pinata.h"
#include "game/minigames/ThrowingKnifesManager.h"
#include "game/scene/GameApp.h"

#include "bench/GameWorld.h"
#include "bench/Goals.h"

using mf::bench::g_allocations;
using mf::bench::kFrame;

namespace {

// Frames between two throws of the duel (0.3 s: a throw takes 0.25 s).
constexpr int kFramesPerThrow = 12;

struct MinigamesGame {
    // A full board (no crate drops on it), so the frames are the minigames' and the steady game's.
    std::unique_ptr<mf::GameApp> app = mf::bench::FullBoard();
    int frame = 0;

    explicit MinigamesGame(bool running) {
        app->ads().SetBannerRefreshInterval(0);
        for (int i = 0; i < 40; ++i) app->Frame(kFrame);
        if (!running) return;
        TakeCard("double drop");
        TakeCard("power up");
        mf::Pinata::Instance->StartTimeSpeed(1e6f);
        mf::Pinata::Instance->countdown->Reset();
        // Tier 14 (health 145) against enemy 14 (health 150): 20 a throw each, eight throws a duel.
        mf::MinionsManager::Instance->LastUnlockedMinion = 14;
        app->store().SetInt(mf::ThrowingKnifesManager::kCurrentEnemyKey, 14);
        mf::ThrowingKnifesManager::Instance->OpenPanel();
        for (int i = 0; i < 40 * 20; ++i) {
            Step();
            app->Frame(kFrame);
        }
    }
    mf::Scene& scene() { return app->scene(); }

    // Opens a card box's panel and takes the card of `kind`.
    void TakeCard(std::string_view kind) {
        mf::CardsEventManager& cards = *mf::CardsEventManager::Instance;
        cards.OpenBox();
        for (int i = 0; i < mf::CardsEventManager::kCards; ++i)
            if (cards.CardKind(i) == kind) cards.OnClick_Card(i);
        for (int i = 0; i < 40 * 4; ++i) app->Frame(kFrame);
        cards.OnClick_Nice();
    }

    // What keeps every minigame going: a throw every 0.3 s, a fresh duel once one is decided, the
    // countdown kept short of firing, the cards' bonuses granted again before they end.
    void Step() {
        mf::ThrowingKnifesManager& knives = *mf::ThrowingKnifesManager::Instance;
        if (knives.FightResult() != mf::ThrowingKnifesManager::Result::Fighting)
            knives.OpenPanel();
        else if (++frame % kFramesPerThrow == 0)
            knives.Tap();
        mf::Pinata::Timer& countdown = *mf::Pinata::Instance->countdown;
        if (countdown.currTimer > countdown.timer - 10) countdown.currTimer = 0;
        mf::CardsEventManager& cards = *mf::CardsEventManager::Instance;
        if (cards.secondChanceTimer < 30 || cards.strongerMinionTimer < 30) {
            TakeCard("double drop");
            TakeCard("power up");
        }
    }
    bool AllRunning() const {
        mf::Pinata& pinata = *mf::Pinata::Instance;
        mf::CardsEventManager& cards = *mf::CardsEventManager::Instance;
        return pinata.isActivated && !pinata.countdown->effectActivated && cards.secondChanceActivated &&
               cards.strongerMinionActivated && mf::ThrowingKnifesManager::Instance->PanelOpen();
    }
};

// Whole frames with every minigame running; only the frames' own allocations are counted.
void BM_FrameWithMinigames(benchmark::State& state) {
    MinigamesGame game(true);
    long long counted = 0, decided = 0;
    int throws = 0, duels = 0;
    for (auto _ : state) {
        state.PauseTiming();
        int left = mf::ThrowingKnifesManager::Instance->tapsCounter;
        game.Step();
        throws += mf::ThrowingKnifesManager::Instance->tapsCounter < left ? 1 : 0;
        state.ResumeTiming();
        long long before = g_allocations.load();
        game.app->Frame(kFrame);
        // The frame a duel is decided pays out, stores the enemy and sends its analytics line: an
        // event once a duel, counted apart from the running frames.
        if (mf::ThrowingKnifesManager::Instance->FightResult() ==
            mf::ThrowingKnifesManager::Result::Fighting) {
            counted += g_allocations.load() - before;
        } else {
            decided += g_allocations.load() - before;
            ++duels;
        }
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(counted) / static_cast<double>(state.iterations()));
    state.counters["throws_per_frame"] =
        benchmark::Counter(static_cast<double>(throws) / static_cast<double>(state.iterations()));
    state.counters["allocs_per_decided_duel"] =
        benchmark::Counter(duels ? static_cast<double>(decided) / duels : 0.0);
    state.counters["tweens"] = game.scene().tweens().ActiveCount();
    if (!game.AllRunning()) state.SkipWithError("a minigame stopped running");
}
BENCHMARK(BM_FrameWithMinigames)->Unit(benchmark::kMicrosecond);

// The same game with no minigame running, for the minigames' share of a frame.
void BM_FrameWithoutMinigames(benchmark::State& state) {
    MinigamesGame game(false);
    long long before = g_allocations.load();
    for (auto _ : state) game.app->Frame(kFrame);
    state.counters["allocs_per_frame"] = benchmark::Counter(
        static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_FrameWithoutMinigames)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    using mf::bench::Goal;
    return mf::bench::RunWithGoals(argc, argv,
                                   {Goal::NoAllocations("BM_FrameWithMinigames", "allocs_per_frame")});
}
