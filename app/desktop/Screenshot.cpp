/*
 * Renders the app's current scene into memory, saves it as a PNG, and lets a script ask for that
 * through a driver op. The op checks the path and size before a surface is allocated, because the
 * drawing function uses its arguments as given.
 */
#include "app/desktop/Screenshot.h"

#include <SDL.h>
#include <SDL_image.h>

#include "app/desktop/Renderer.h"
#include "app/headless/Driver.h"
#include "engine/Log.h"

namespace mf {

bool SaveSceneScreenshot(GameApp& app, const std::string& path, int width, int height) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        Log::Write("screenshot: no surface (", SDL_GetError(), ")");
        return false;
    }
    bool ok = false;
    if (SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface)) {
        {
            // The inner scope destroys `view` before the SDL renderer it was built on.
            Renderer view(renderer, app.sprites());
            view.Draw(app.scene());
            // Presenting flushes draw calls SDL may still have queued, so the pixels are in the
            // surface before it is saved.
            SDL_RenderPresent(renderer);
        }
        ok = IMG_SavePNG(surface, path.c_str()) == 0;
        if (!ok) Log::Write("screenshot: ", path, " cannot be written (", IMG_GetError(), ")");
        SDL_DestroyRenderer(renderer);
    } else {
        Log::Write("screenshot: no software renderer (", SDL_GetError(), ")");
    }
    SDL_FreeSurface(surface);
    return ok;
}

void AddScreenshotOp(Driver& driver, GameApp& app) {
    // `app` is captured by reference, so it must outlive the op.
    driver.AddOp("screenshot", [&app](const nlohmann::json& c) {
        auto path = c.find("path");
        if (path == c.end() || !path->is_string() || path->get<std::string>().empty())
            return Driver::Error("screenshot needs \"path\"");
        int width = c.value("width", 540);
        int height = c.value("height", 960);
        // At 4 bytes a pixel, 4096 x 4096 caps the surface at 64 MiB.
        if (width < 16 || height < 16 || width > 4096 || height > 4096)
            return Driver::Error("screenshot: width and height are 16 to 4096 pixels");
        if (!SaveSceneScreenshot(app, path->get<std::string>(), width, height))
            return Driver::Error("screenshot could not be written (see log)");
        Driver::Reply r = Driver::Ok();
        r["path"] = path->get<std::string>();
        return r;
    });
}

}  // namespace mf
