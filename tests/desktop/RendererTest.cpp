// The window's renderer, drawn off screen with SDL's software renderer.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>

#include "app/desktop/Renderer.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Sprites.h"
#include "engine/UI.h"
#include "game/boosts/UnlockCellForVideo.h"
#include "game/protocol/ProtocolOps.h"
#include "game/scene/GameApp.h"
#include "tests/support/FinishedGame.h"

namespace mf {
namespace {

// A 540 x 960 picture in memory with a software renderer that draws straight into it. The surface
// is declared first because the renderer is made from it, and it is freed last for the same
// reason.
struct Surface {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ~Surface() {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    // Counts differing bytes, not pixels, so one pixel can add up to 4. Rows are found through
    // each surface's own pitch, which may be wider than w * 4; both surfaces must have the same
    // size.
    long Differences(const Surface& other) const {
        long n = 0;
        for (int y = 0; y < surface->h; ++y)
            for (int x = 0; x < surface->w * 4; ++x)
                n += static_cast<const Uint8*>(surface->pixels)[y * surface->pitch + x] !=
                     static_cast<const Uint8*>(other.surface->pixels)[y * other.surface->pitch + x];
        return n;
    }
};

TEST(Renderer, RedrawingOnlyTheChangesShowsWhatAWholeDrawShows) {
    Log::SetEcho(false);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    {
        // The block ends before SDL_Quit, so the renderers and surfaces are destroyed while SDL is
        // still running.
        GameApp app(FinishedGame());
        app.Start();
        app.Frame(1.0f / 40);
        // A full board: the locked cells open first.
        Features::UnlockCellForVideo::Instance->CountVideos(10);
        nlohmann::json spawns = nlohmann::json::array();
        for (int cell = 0; cell < 20; ++cell) spawns.push_back({{"tier", cell % 10}, {"cell", cell}});
        CheatOp(app, {{"spawn", spawns}});
        for (int i = 0; i < 120; ++i) app.Frame(1.0f / 40);
        Surface kept, whole;
        Renderer changes(kept.renderer, app.sprites()), full(whole.renderer, app.sprites());
        long partialFrames = 0;
        // Three production ticks: pop-ups rise and fade over pieces, counters change.
        for (int frame = 0; frame < 240; ++frame) {
            app.Frame(1.0f / 40);
            // On frame 0 nothing has been drawn on the kept surface, so this call has to paint the
            // whole picture; later calls build on what is already there.
            changes.DrawChanges(app.scene());
            // SDL may queue draw commands; the flush puts them into the pixels before they are
            // compared.
            SDL_RenderFlush(kept.renderer);
            full.Draw(app.scene());
            SDL_RenderFlush(whole.renderer);
            ASSERT_EQ(kept.Differences(whole), 0) << "frame " << frame;
            if (changes.redrawnPixels() < 540L * 960 / 2) ++partialFrames;
        }
        // Redrawing everything each time would also match, so more than 200 of the 240 frames must
        // touch less than half the picture, 259200 pixels.
        EXPECT_GT(partialFrames, 200);
    }
    SDL_Quit();
    Log::SetEcho(true);
}

// The rows of pixels and the columns that hold light text, within an area.
struct Ink {
    int top = -1, bottom = -1, left = -1, right = -1;
};
// Rows are scanned from the top, so the first hit sets top and the latest one bottom, while left
// and right widen as needed. With no light pixel all four stay -1.
Ink InkOf(const Surface& s) {
    Ink ink;
    for (int y = 0; y < s.surface->h; ++y)
        for (int x = 0; x < s.surface->w; ++x) {
            const Uint8* p = static_cast<const Uint8*>(s.surface->pixels) + y * s.surface->pitch + x * 4;
            if (p[0] < 128) continue;
            if (ink.top < 0) ink.top = y;
            ink.bottom = y;
            if (ink.left < 0 || x < ink.left) ink.left = x;
            ink.right = std::max(ink.right, x);
        }
    return ink;
}

// A label that shrinks to fit stays on one line inside its width; without it the same text wraps.
TEST(Renderer, AShrinkingLabelKeepsItsTextOnOneLineInsideItsWidth) {
    Log::SetEcho(false);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    {
        for (bool shrink : {false, true}) {
            Scene scene;
            GameObject* o = scene.CreateObject("Title");
            o->rect.anchorMin = o->rect.anchorMax = {0.5f, 0.5f};
            o->rect.sizeDelta = {160, 40};
            auto* label = o->AddComponent<Label>();
            label->text = "WEAPONS DELIVERY";
            label->fontSize = 28;
            label->bold = true;
            label->color = Color{1, 1, 1, 1};
            label->shrinkToFit = shrink;
            SpriteRegistry sprites;
            Surface out;
            Renderer renderer(out.renderer, sprites);
            renderer.Draw(scene);
            SDL_RenderFlush(out.renderer);
            Ink ink = InkOf(out);
            // Without this check a blank picture would pass as one line, since -1 - -1 + 1 gives a
            // height of 1.
            ASSERT_GE(ink.top, 0) << "the text is drawn";
            // The label is 160 x 40 canvas units at 0.75 pixels a unit, centred on 540 x 960.
            int lineHeight = ink.bottom - ink.top + 1;
            if (shrink) {
                // 40 units at 0.75 are 30 pixels of height, and 160 units are 120 of width, 60 to
                // each side of x = 270.
                EXPECT_LE(lineHeight, 30) << "one line";
                EXPECT_GE(ink.left, 270 - 60);
                EXPECT_LE(ink.right, 270 + 60);
            } else {
                EXPECT_GT(lineHeight, 30) << "the same text wraps onto a second line";
            }
        }
    }
    SDL_Quit();
    Log::SetEcho(true);
}

}  // namespace
}  // namespace mf
