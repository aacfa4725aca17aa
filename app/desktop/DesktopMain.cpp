#include "app/desktop/DesktopMain.h"

#include "app/desktop/SdlAudio.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "app/desktop/Renderer.h"
#include "engine/EventSystem.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "game/scene/GameApp.h"
#include "game/shell/Preloader.h"

namespace mf {
namespace {

constexpr int kFramesPerSecond = 40;
// The longest the loop sleeps at rest: under the clock's longest counted frame (a third of a second).
constexpr double kMaxIdleSeconds = 0.25;

// SDL's touch fingers as the event system's pointer ids 1 and up (0 is the mouse).
class FingerPointers {
  public:
    int Acquire(SDL_FingerID finger) {
        if (int id = Find(finger); id > 0) return id;
        for (std::size_t i = 0; i < slots_.size(); ++i)
            if (!used_[i]) {
                used_[i] = true;
                slots_[i] = finger;
                return static_cast<int>(i) + 1;
            }
        return -1;
    }
    int Find(SDL_FingerID finger) const {
        for (std::size_t i = 0; i < slots_.size(); ++i)
            if (used_[i] && slots_[i] == finger) return static_cast<int>(i) + 1;
        return -1;
    }
    void Release(int id) {
        if (id > 0 && id <= static_cast<int>(used_.size())) used_[static_cast<std::size_t>(id - 1)] = false;
    }
    void Clear() { used_.fill(false); }

  private:
    std::array<SDL_FingerID, EventSystem::kMaxPointers - 1> slots_{};
    std::array<bool, EventSystem::kMaxPointers - 1> used_{};
};

// The SDL objects of one run, released in order whichever way the run ends.
struct Session {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<Renderer> view;
    ~Session() {
        view.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }
};

// Shows the frame. A software renderer draws into the window's own surface, which keeps its
// pixels, so only the areas redrawn need to reach the screen.
void Present(Session& s) {
    const std::vector<SDL_Rect>& areas = s.view->redrawnAreas();
    if (!s.view->outputKeepsPixels() || areas.empty()) {
        SDL_RenderPresent(s.renderer);
        return;
    }
    SDL_RenderFlush(s.renderer);
    // The areas are in output pixels; the window surface may be larger on a high-density screen.
    int ow = 0, oh = 0, ww = 0, wh = 0;
    SDL_GetRendererOutputSize(s.renderer, &ow, &oh);
    SDL_GetWindowSize(s.window, &ww, &wh);
    if (ow != ww || oh != wh ||
        SDL_UpdateWindowSurfaceRects(s.window, areas.data(), static_cast<int>(areas.size())) != 0)
        SDL_RenderPresent(s.renderer);
}

// Whether the renderer's OpenGL is a software rasterizer (no graphics card, a virtual display).
bool IsSoftwareOpenGl(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(0x1F01 /* GL_RENDERER */) : nullptr;
    if (!name) return false;
    const char* text = reinterpret_cast<const char*>(name);
    for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"})
        if (std::strstr(text, soft)) return true;
    return false;
}

bool SaveScreenshot(SDL_Renderer* renderer, const std::string& path) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
    if (!shot) {
        Log::Write("desktop: screenshot surface failed: ", SDL_GetError());
        return false;
    }
    bool ok = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB24, shot->pixels, shot->pitch) == 0;
    if (!ok) Log::Write("desktop: reading the window's pixels failed: ", SDL_GetError());
    if (ok && IMG_SavePNG(shot, path.c_str()) != 0) {
        Log::Write("desktop: writing ", path, " failed: ", IMG_GetError());
        ok = false;
    }
    SDL_FreeSurface(shot);
    if (ok) Log::Write("desktop: screenshot ", w, "x", h, " written to ", path);
    return ok;
}

// Feeds window events to the app: pointers, the wheel, focus, quitting.
class EventPump {
  public:
    EventPump(GameApp& app, SDL_Window* window) : app_(app), window_(window) {}

    // Handles every pending event; false once the app is to quit. `any` tells whether one came.
    bool Pump(bool& any) {
        SDL_Event ev;
        any = false;
        while (SDL_PollEvent(&ev)) {
            any = true;
            if (!Handle(ev)) return false;
        }
        return true;
    }
    bool background() const { return background_; }
    // The window was shown, uncovered or resized since the last call: its pixels must all be drawn.
    bool TakeExposed() {
        bool e = exposed_;
        exposed_ = false;
        return e;
    }

  private:
    CanvasFit Fit() const {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        return CanvasFit::Compute(app_.scene().canvasSize, w, h);
    }
    Vec2 FingerPosition(const SDL_TouchFingerEvent& f) const {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        return Fit().ToCanvas(f.x * static_cast<float>(w), f.y * static_cast<float>(h));
    }
    void SetBackground(bool background) {
        if (background == background_ || !app_.running()) return;
        background_ = background;
        if (background) {
            // Gestures in progress are dropped, as a phone drops them when the app leaves.
            app_.scene().events().Reset();
            fingers_.Clear();
            app_.Background();
        } else {
            app_.Foreground();
        }
    }

    bool Handle(const SDL_Event& ev) {
        if (!app_.running()) return false;
        EventSystem& events = app_.scene().events();
        switch (ev.type) {
            case SDL_QUIT:
            case SDL_APP_TERMINATING:
                return false;
            case SDL_KEYDOWN:
                // Back (Escape, a phone's back key) closes the open panel; on the main screen it
                // quits, until settings bring a quit prompt.
                if (ev.key.keysym.sym == SDLK_ESCAPE || ev.key.keysym.sym == SDLK_AC_BACK) return app_.Back();
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (ev.button.which != SDL_TOUCH_MOUSEID && ev.button.button == SDL_BUTTON_LEFT)
                    events.PointerDown(
                        0, Fit().ToCanvas(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y)));
                break;
            case SDL_MOUSEBUTTONUP:
                if (ev.button.which != SDL_TOUCH_MOUSEID && ev.button.button == SDL_BUTTON_LEFT)
                    events.PointerUp(
                        0, Fit().ToCanvas(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y)));
                break;
            case SDL_MOUSEMOTION:
                if (ev.motion.which != SDL_TOUCH_MOUSEID)
                    events.PointerMove(
                        0, Fit().ToCanvas(static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y)));
                break;
            case SDL_MOUSEWHEEL: {
                if (ev.wheel.which == SDL_TOUCH_MOUSEID) break;
                float amount = ev.wheel.preciseY;
                if (ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) amount = -amount;
                int mx = 0, my = 0;
                SDL_GetMouseState(&mx, &my);
                events.Scroll(Fit().ToCanvas(static_cast<float>(mx), static_cast<float>(my)), amount);
                break;
            }
            case SDL_FINGERDOWN:
                if (int id = fingers_.Acquire(ev.tfinger.fingerId); id > 0)
                    events.PointerDown(id, FingerPosition(ev.tfinger));
                break;
            case SDL_FINGERMOTION:
                if (int id = fingers_.Find(ev.tfinger.fingerId); id > 0)
                    events.PointerMove(id, FingerPosition(ev.tfinger));
                break;
            case SDL_FINGERUP:
                if (int id = fingers_.Find(ev.tfinger.fingerId); id > 0) {
                    events.PointerUp(id, FingerPosition(ev.tfinger));
                    fingers_.Release(id);
                }
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                SetBackground(true);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                SetBackground(false);
                break;
            case SDL_WINDOWEVENT:
                switch (ev.window.event) {
                    case SDL_WINDOWEVENT_EXPOSED:
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        exposed_ = true;
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                    case SDL_WINDOWEVENT_MINIMIZED:
                        SetBackground(true);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                    case SDL_WINDOWEVENT_RESTORED:
                        SetBackground(false);
                        exposed_ = true;
                        break;
                    default:
                        break;
                }
                break;
            default:
                break;
        }
        return true;
    }

    GameApp& app_;
    SDL_Window* window_;
    FingerPointers fingers_;
    bool background_ = false;
    bool exposed_ = false;
};

}  // namespace

bool DesktopAvailable() {
    bool named = false;
    for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        const char* value = std::getenv(var);
        if (value && *value) named = true;
    }
    if (!named) return false;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        Log::Write("desktop: no display (", SDL_GetError(), ")");
        SDL_Quit();
        return false;
    }
    SDL_Quit();
    return true;
}

std::vector<std::string> SystemLocaleArgs() {
    std::vector<std::string> args;
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (!locales) return args;
    auto letters = [](const char* text, std::size_t count) {
        if (!text || std::strlen(text) != count) return false;
        for (std::size_t i = 0; i < count; ++i)
            if (!std::isalpha(static_cast<unsigned char>(text[i]))) return false;
        return true;
    };
    // The first entry is the one the system prefers; "C" and "POSIX" name no language.
    if (letters(locales[0].language, 2)) {
        args = {"--lang", locales[0].language};
        if (letters(locales[0].country, 2)) {
            args.push_back("--region");
            args.push_back(locales[0].country);
        }
    }
    SDL_free(locales);
    return args;
}

std::string DefaultDesktopDataDir() {
    char* path = SDL_GetPrefPath("mergeforge", "mergeforge");
    if (!path) {
        Log::Write("desktop: no preference folder (", SDL_GetError(), "); progress is kept in memory only");
        return {};
    }
    std::string dir(path);
    SDL_free(path);
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
}

// The loader picture, on screen while the game's scene is built.
void ShowLoader(Session& s) {
    SpriteRegistry sprites;
    Scene loader;
    Preloader::BuildLoaderScene(loader);
    Renderer view(s.renderer, sprites);
    view.Draw(loader);
    SDL_RenderPresent(s.renderer);
}

int RunDesktop(GameApp& app, const DesktopOptions& opts) {
    // Touches arrive as fingers only, the mouse as the mouse only: no synthesized doubles.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // The software renderer draws into the window's own surface, shown through shared memory
    // rather than through another (OpenGL) renderer, so only redrawn areas need to be sent.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Write("desktop: SDL video did not start: ", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    Session s;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        Log::Write("desktop: no audio device (", SDL_GetError(), "); the game plays silent");

    s.window = SDL_CreateWindow("mergeforge", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, opts.width,
                                opts.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!s.window) {
        Log::Write("desktop: cannot open the window: ", SDL_GetError());
        return 1;
    }
    if (!opts.software) {
        s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_ACCELERATED);
        if (!s.renderer) {
            Log::Write("desktop: no accelerated renderer (", SDL_GetError(), "); using software");
        } else if (IsSoftwareOpenGl(s.renderer)) {
            // OpenGL drawn by the processor costs far more per frame than SDL's own blitters,
            // which can also show just what changed.
            Log::Info("desktop: OpenGL is a software rasterizer here; drawing with SDL's software renderer");
            SDL_DestroyRenderer(s.renderer);
            s.renderer = nullptr;
        }
    }
    if (!s.renderer) s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_SOFTWARE);
    if (!s.renderer) {
        Log::Write("desktop: cannot create a renderer: ", SDL_GetError());
        return 1;
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(s.renderer, &info) == 0) Log::Info("desktop: renderer ", info.name);

    // The window plays real sound; a device that cannot open falls back to silence by itself.
    if (!app.running()) app.SetAudio(SdlAudio::Create());
    if (!app.running()) {
        ShowLoader(s);
        app.Start();
    }
    s.view = std::make_unique<Renderer>(s.renderer, app.sprites());

    EventPump pump(app, s.window);
    const Uint64 freq = SDL_GetPerformanceFrequency();
    const Uint64 budget = freq / kFramesPerSecond;
    Uint64 last = SDL_GetPerformanceCounter() - budget;
    Uint64 due = last + budget;  // when the next frame starts
    int frame = 0;
    // What the window shows: a frame that would draw the same and came with no input is skipped.
    std::uint64_t shown = 0;
    bool anyShown = false;
    while (true) {
        bool input = false;
        if (!pump.Pump(input)) {
            app.Quit();
            return 0;
        }
        if (pump.background()) {
            // A backgrounded app is suspended, as on a phone: no frames until it comes back, and
            // the time away is the clock's business, not one huge frame.
            SDL_WaitEventTimeout(nullptr, 100);
            last = SDL_GetPerformanceCounter();
            due = last;
            anyShown = false;
            s.view->Invalidate();
            continue;
        }
        Uint64 now = SDL_GetPerformanceCounter();
        app.Frame(static_cast<float>(static_cast<double>(now - last) / static_cast<double>(freq)));
        last = now;
        if (!app.running()) return 0;
        ++frame;
        bool lastFrame = opts.frames > 0 && frame >= opts.frames;
        std::uint64_t state = app.scene().VisualState();
        bool draw = input || !anyShown || state != shown || lastFrame;
        if (pump.TakeExposed()) s.view->Invalidate();
        if (lastFrame) {
            // The picture a screenshot reads is drawn whole.
            s.view->Draw(app.scene());
        } else if (draw) {
            // Only what changed is drawn again; a frame that changed nothing visible shows nothing new.
            draw = s.view->DrawChanges(app.scene());
        }
        if (draw) {
            shown = state;
            anyShown = true;
        }
        if (lastFrame) {
            int status = 0;
            // The pixels are read before presenting: after a present the back buffer is undefined.
            if (!opts.screenshotPath.empty() && !SaveScreenshot(s.renderer, opts.screenshotPath)) status = 1;
            app.Quit();
            return status;
        }
        if (draw) Present(s);
        due += budget;
        Uint64 after = SDL_GetPerformanceCounter();
        // A late frame starts the schedule afresh instead of running a burst of catch-up frames.
        if (after > due + budget) due = after;
        // At rest (nothing on screen changed) the loop sleeps until the scene's next timer is due,
        // or input comes. The sleep stays under the longest frame the clock counts in full, so no
        // game time is lost, and bounds how late an Update hook's change can show. Unattended
        // runs (--frames) keep the steady pace, so a screenshot shows the same moment every time.
        if (!draw && opts.frames == 0) {
            double idle = std::min(app.scene().IdleSeconds(), kMaxIdleSeconds);
            Uint64 wake = now + static_cast<Uint64>(idle * static_cast<double>(freq));
            if (wake > due) {
                if (wake > after)
                    SDL_WaitEventTimeout(nullptr, static_cast<int>((wake - after) * 1000 / freq));
                due = SDL_GetPerformanceCounter();
                continue;
            }
        }
        if (due > after) SDL_Delay(static_cast<Uint32>((due - after) * 1000 / freq));
    }
}

}  // namespace mf
