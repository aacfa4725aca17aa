// The window's frame: a full board of 20 pieces played as the window plays it (the game's frame,
// the check whether anything on screen changed, and the redraw of only what did), drawn by SDL's
// software renderer into a surface as the window's own. Goal: no heap allocation of ours in a
// steady frame, pop-ups rising, counters counting and new texts drawn included.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>

#include "app/desktop/Renderer.h"
#include "bench/AllocationCounter.h"
#include "bench/GameWorld.h"
#include "bench/Goals.h"

using mf::bench::kFrame;

namespace {

constexpr int kFramesPerRound = 400;  // ten seconds of play, five production ticks

struct Window {
    Window() {
        SDL_Init(SDL_INIT_VIDEO);
        surface = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_RGBA32);
        renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    }
    ~Window() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
        SDL_Quit();
    }
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
};

void BM_WindowFrame(benchmark::State& state) {
    Window window;
    if (!window.renderer) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    auto app = mf::bench::FullBoard();
    mf::Renderer view(window.renderer, app->sprites());
    std::uint64_t shown = 0;
    long long drawn = 0;
    auto frame = [&] {
        app->Frame(kFrame);
        std::uint64_t now = app->scene().VisualState();
        if (now != shown && view.DrawChanges(app->scene())) {
            SDL_RenderFlush(window.renderer);
            shown = now;
            ++drawn;
        }
    };
    // A minute of play first: every picture scaled once and the texts of the board drawn once.
    for (int i = 0; i < 2400; ++i) frame();
    long long before = mf::bench::Allocations();
    long long frames = 0;
    drawn = 0;
    for (auto _ : state) {
        for (int i = 0; i < kFramesPerRound; ++i) frame();
        frames += kFramesPerRound;
    }
    // Counted before the counters are added: adding one allocates.
    double allocations = static_cast<double>(mf::bench::Allocations() - before);
    state.counters["allocs_per_frame"] = allocations / static_cast<double>(frames ? frames : 1);
    state.counters["drawn_per_frame"] = static_cast<double>(drawn) / static_cast<double>(frames ? frames : 1);
}
BENCHMARK(BM_WindowFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    using mf::bench::Goal;
    return mf::bench::RunWithGoals(
        argc, argv, {Goal::NoAllocations("BM_WindowFrame/iterations:3/real_time", "allocs_per_frame")});
}
