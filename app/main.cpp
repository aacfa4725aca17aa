// mergeforge: the window by default, the scripting protocol with --headless, and a short headless
// demo where there is no display.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

#include "app/headless/HeadlessMain.h"
#include "engine/Log.h"
#include "game/scene/GameApp.h"
#ifdef MF_HAVE_DESKTOP
#include "app/desktop/DesktopMain.h"
#endif

namespace {

constexpr const char* kUsage =
    "usage: mergeforge [options]            the game window (a headless demo without a display)\n"
    "       mergeforge --headless [options] the scripting protocol on standard input and output\n"
    "options:\n"
    "  --data-dir DIR        data folder (window default: the user's preference folder)\n"
    "  --seed N              random seed\n"
    "  --now ISO8601         device clock start, local time\n"
    "  --tz +HH:MM           device time zone\n"
    "  --device phone|tablet, --screen WxH, --dpi N, --lang xx, --region XX\n"
    "  --ads fill|nofill     whether the simulated ad network fills\n"
    "  --content-dir DIR     content folder\n"
    "window only:\n"
    "  --software            use SDL's software renderer\n"
    "  --size WxH            window size (default 540x960)\n"
    "  --frames N            quit after N frames\n"
    "  --screenshot FILE     after --frames frames (default 40) write the window as a PNG and quit\n";

// A few seconds of play for machines without a display.
constexpr const char* kDemoScript =
    "{\"op\":\"state\"}\n"
    "{\"op\":\"advance\",\"seconds\":2}\n"
    "{\"op\":\"drag\",\"from\":5,\"to\":6}\n"
    "{\"op\":\"advance\",\"seconds\":1}\n"
    "{\"op\":\"state\"}\n"
    "{\"op\":\"log\"}\n"
    "{\"op\":\"quit\"}\n";

constexpr std::string_view kValueOptions[] = {
    "--data-dir", "--content-dir", "--seed",   "--now", "--tz",   "--device", "--screen",
    "--dpi",      "--lang",        "--region", "--ads", "--size", "--frames", "--screenshot"};

struct CommandLine {
    mf::AppOptions app;
    bool software = false;
    int width = 540;
    int height = 960;
    int frames = 0;
    std::string screenshot;
};

bool ParseInt(std::string_view text, int& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

bool ParseSize(std::string_view text, int& w, int& h) {
    std::size_t x = text.find('x');
    return x != std::string_view::npos && ParseInt(text.substr(0, x), w) && ParseInt(text.substr(x + 1), h) &&
           w > 0 && h > 0;
}

// Fills `cl` from the arguments; false (after saying why) when they do not parse.
bool Parse(int argc, char** argv, CommandLine& cl) {
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        auto value = [&](std::string_view& out) {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "mergeforge: %s needs a value\n", argv[i]);
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string_view v;
        if (arg == "--software") {
            cl.software = true;
            continue;
        }
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            std::exit(0);
        }
        bool known = false;
        for (std::string_view name : kValueOptions) known = known || arg == name;
        if (!known) {
            std::fprintf(stderr, "mergeforge: unknown option %s\n%s", argv[i], kUsage);
            return false;
        }
        if (!value(v)) return false;
        bool ok = true;
        if (arg == "--data-dir") {
            cl.app.dataDir = v;
        } else if (arg == "--content-dir") {
            cl.app.contentDir = v;
        } else if (arg == "--seed") {
            auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), cl.app.seed);
            ok = ec == std::errc() && end == v.data() + v.size();
        } else if (arg == "--now") {
            cl.app.now = v;
        } else if (arg == "--tz") {
            cl.app.tz = v;
        } else if (arg == "--device" || arg == "--screen" || arg == "--dpi" || arg == "--lang" ||
                   arg == "--region") {
            cl.app.deviceArgs.emplace_back(arg);
            cl.app.deviceArgs.emplace_back(v);
        } else if (arg == "--ads") {
            ok = v == "fill" || v == "nofill";
            cl.app.adsFill = v == "fill";
        } else if (arg == "--size") {
            ok = ParseSize(v, cl.width, cl.height);
        } else if (arg == "--frames") {
            ok = ParseInt(v, cl.frames) && cl.frames > 0;
        } else if (arg == "--screenshot") {
            cl.screenshot = v;
        }
        if (!ok) {
            std::fprintf(stderr, "mergeforge: bad value for %s: %s\n", argv[i - 1], argv[i]);
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]) == "--headless") return mf::RunHeadless(argc, argv);

    CommandLine cl;
    if (!Parse(argc, argv, cl)) return 2;

#ifdef MF_HAVE_DESKTOP
    if (mf::DesktopAvailable()) {
        mf::DesktopOptions desktop;
        desktop.software = cl.software;
        desktop.width = cl.width;
        desktop.height = cl.height;
        desktop.frames = cl.frames;
        desktop.screenshotPath = cl.screenshot;
        if (!desktop.screenshotPath.empty() && desktop.frames == 0) desktop.frames = 40;
        cl.app.realClock = true;
        if (cl.app.dataDir.empty()) cl.app.dataDir = mf::DefaultDesktopDataDir();
        mf::GameApp app(cl.app);
        return mf::RunDesktop(app, desktop);
    }
#endif
    // Window-only work cannot be done here; saying so beats a demo that looks like success.
    if (!cl.screenshot.empty()) {
        mf::Log::Line(
            "mergeforge: --screenshot needs a display (DISPLAY, WAYLAND_DISPLAY or SDL_VIDEODRIVER)");
        return 1;
    }
    mf::Log::Line("mergeforge: no display; running the built-in headless demo (--headless for the protocol)");
    std::istringstream demo(kDemoScript);
    return mf::RunHeadlessScript(cl.app, demo, std::cout);
}
