#pragma once
#include <string>
#include <vector>

namespace mf {

class GameApp;

// How the window runs: renderer choice, size, and the unattended screenshot mode.
struct DesktopOptions {
    bool software = false;  // force SDL's software renderer (stable pixels for screenshots)
    int width = 540;        // window size in screen units
    int height = 960;
    // The size was not asked for: the window takes the canvas's shape at that height, so a
    // tablet's canvas fills it too.
    bool fitToCanvas = false;
    int frames = 0;              // stop after this many frames; 0 runs until the window is closed
    std::string screenshotPath;  // after `frames` frames write the window's pixels here as a PNG
};

// Whether a window can be opened here: a display is named (DISPLAY, WAYLAND_DISPLAY or
// SDL_VIDEODRIVER) and SDL's video starts.
bool DesktopAvailable();

// The app's data folder for the window: SDL's preference path for mergeforge, or empty.
std::string DefaultDesktopDataDir();

// The system's preferred language and region as device options ("--lang", "de", "--region", "DE"),
// for a window started without them; empty when the system names no usable locale.
std::vector<std::string> SystemLocaleArgs();

// Opens the window, starts the app (after letting the window put in its platform backends), and
// runs it at 40 frames per second until it is closed; returns the process exit status.
int RunDesktop(GameApp& app, const DesktopOptions& opts);

}  // namespace mf
