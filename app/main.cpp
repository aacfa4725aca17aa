// mergeforge: the window by default, the scripting protocol with --headless, and a short headless
// demo where there is no display.
#include <charconv>
#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/headless/Demo.h"
#include "app/headless/HeadlessMain.h"
#include "engine/Log.h"
#include "game/scene/GameApp.h"
#ifdef MF_HAVE_DESKTOP
#include "app/desktop/DesktopMain.h"
#include "app/desktop/Screenshot.h"
#endif

namespace {

// Turns the command line into one of three runs: the scripting protocol, the window, or a readable
// demo. Help and --headless are looked for first, across all arguments, so either one skips the
// parsing below. Otherwise the shared parser takes the options it knows, and its leftovers go to
// the window-only parser, whose results are copied into the desktop options if a display is
// available. Without one, control falls through to the demo, unless a screenshot was asked for.
// Status 2 means a bad command line, and 1 a screenshot that cannot be taken.
constexpr const char* kUsage =
    "usage: mergeforge [options]            the game window (a readable headless demo without a display)\n"
    "       mergeforge --headless [options] the scripting protocol on standard input and output\n"
    "options:\n"
    "  --data-dir DIR        data folder (window default: the user's preference folder)\n"
    "  --seed N              random seed\n"
    "  --now ISO8601         device clock start, local time\n"
    "  --tz +HH:MM           device time zone\n"
    "  --device phone|tablet, --screen WxH, --dpi N, --lang xx, --region XX, --model M, --udid ID,\n"
    "  --network none|wifi|carrier, --installed a,b\n"
    "  --ads fill|nofill     whether the simulated ad network fills\n"
    "  --content-dir DIR     content folder\n"
    "  --demo                the platform demo scene instead of the game\n"
    "  --dev-panel           show the developer test panel (a button that spawns a weapon)\n"
    "  --full-version        the simple-version switch off (the full version's gold and tank prestiges)\n"
    "  --tutorial N          a game with no stored tutorial step starts at step N (9: a finished game;\n"
    "                        for tests and demos)\n"
    "  --config-url URL      the served configuration file (https; plain http only on this machine)\n"
    "  --kit-url BASE        the cross-promotion kit's server (https; plain http only on this machine)\n"
    "  --kit-app-id N        the app's id for the kit\n"
    "  --verbose             print the game's running commentary too (the log file in the data\n"
    "                        folder and the log op keep every line either way)\n"
    "window only:\n"
    "  --software            use SDL's software renderer\n"
    "  --size WxH            window size (default 960 high, as wide as the device's screen shape)\n"
    "  --frames N            quit after N frames\n"
    "  --screenshot FILE     after --frames frames (default 40) write the window as a PNG and quit\n";

// Holds the window-only options until main knows whether a window can open. A frames value of 0
// means --frames was not given, since the parser accepts only positive counts.
struct WindowOptions {
    bool software = false;
    int width = 540;
    int height = 960;
    bool sizeGiven = false;
    int frames = 0;
    std::string screenshot;
};

// Succeeds only if the whole text is a number that fits an int: "40" passes, while "40px", "+40",
// " 40" and the empty string fail. A minus sign is accepted, so callers check the range
// themselves.
bool ParseInt(std::string_view text, int& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// Splits at the first x, so "540x960" gives 540 and 960, while "540x960x2" fails because "960x2"
// is not a whole number. The search result must be tested before the substr calls use it. The
// width may already be overwritten when the height turns out bad, so the outputs count only on
// true.
bool ParseSize(std::string_view text, int& w, int& h) {
    std::size_t x = text.find('x');
    return x != std::string_view::npos && ParseInt(text.substr(0, x), w) && ParseInt(text.substr(x + 1), h) &&
           w > 0 && h > 0;
}

// Reads the window-only options left over by the shared parser; false (after saying why) on any
// other or malformed option.
bool ParseWindowOptions(const std::vector<std::string>& rest, WindowOptions& out) {
    for (std::size_t i = 0; i < rest.size(); ++i) {
        const std::string& arg = rest[i];
        if (arg == "--software") {
            out.software = true;
            continue;
        }
        bool takesValue = arg == "--size" || arg == "--frames" || arg == "--screenshot";
        if (!takesValue) {
            std::fprintf(stderr, "mergeforge: unknown option %s\n%s", arg.c_str(), kUsage);
            return false;
        }
        // This check must come before the read below, which would otherwise run past the end when
        // the option is the last argument.
        if (i + 1 >= rest.size()) {
            std::fprintf(stderr, "mergeforge: %s needs a value\n", arg.c_str());
            return false;
        }
        // Stepping the index here consumes the value, so the loop does not take it for an option.
        // The next argument is used whatever it looks like, even if it starts with dashes.
        const std::string& v = rest[++i];
        bool ok = true;
        if (arg == "--size") {
            ok = ParseSize(v, out.width, out.height);
            out.sizeGiven = true;
        } else if (arg == "--frames") {
            ok = ParseInt(v, out.frames) && out.frames > 0;
        } else {
            out.screenshot = v;
        }
        if (!ok) {
            std::fprintf(stderr, "mergeforge: bad value for %s: %s\n", arg.c_str(), v.c_str());
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    for (auto& a : args)
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
    mf::DriverExtension extend;
#ifdef MF_HAVE_DESKTOP
    extend = [](mf::Driver& driver, mf::GameApp& app) { mf::AddScreenshotOp(driver, app); };
#endif
    // The original argc and argv are handed on, because nothing has been parsed yet at this point.
    for (auto& a : args)
        if (a == "--headless") return mf::RunHeadless(argc, argv, extend);

    mf::ParsedAppOptions parsed = mf::ParseAppOptions(args);
    // Every error of the shared parser is printed before exiting, so several mistakes show up in
    // one run.
    for (auto& e : parsed.errors) std::fprintf(stderr, "mergeforge: %s\n", e.c_str());
    WindowOptions window;
    // The short circuit leaves the window options unparsed once the shared parser has failed.
    if (!parsed.errors.empty() || !ParseWindowOptions(parsed.rest, window)) return 2;

#ifdef MF_HAVE_DESKTOP
    // Asked at run time: a build with desktop support still falls through to the demo when this is
    // false.
    if (mf::DesktopAvailable()) {
        mf::DesktopOptions desktop;
        desktop.software = window.software;
        desktop.width = window.width;
        desktop.height = window.height;
        // An explicit --size turns the fitting off, even when it repeats the default 540x960.
        desktop.fitToCanvas = !window.sizeGiven;
        desktop.frames = window.frames;
        desktop.screenshotPath = window.screenshot;
        // A screenshot without --frames needs an end point, so 0 becomes 40; a given count such as
        // 5 is kept.
        if (!desktop.screenshotPath.empty() && desktop.frames == 0) desktop.frames = 40;
        parsed.options.realClock = true;
        // The window speaks and writes numbers as the system does, unless told otherwise: the
        // system's locale goes first, so a --lang or --region given on the command line wins.
        std::vector<std::string> locale = mf::SystemLocaleArgs();
        parsed.options.deviceArgs.insert(parsed.options.deviceArgs.begin(), locale.begin(), locale.end());
        // Only the window run fills in a folder; the demo gets the data directory exactly as
        // parsed.
        if (parsed.options.dataDir.empty()) parsed.options.dataDir = mf::DefaultDesktopDataDir();
        mf::GameApp app(parsed.options);
        return mf::RunDesktop(app, desktop);
    }
#endif
    // Window-only work cannot be done here; saying so beats a demo that looks like success.
    if (!window.screenshot.empty()) {
        mf::Log::Line(
            "mergeforge: --screenshot needs a display (DISPLAY, WAYLAND_DISPLAY or SDL_VIDEODRIVER)");
        return 1;
    }
    return mf::RunReadableDemo(parsed.options, std::cout);
}
