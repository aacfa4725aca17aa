#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/AdNetwork.h"
#include "engine/AnalyticsSdk.h"
#include "engine/Audio.h"
#include "engine/Clock.h"
#include "engine/Device.h"
#include "engine/HttpClient.h"
#include "engine/KeyValueStore.h"
#include "engine/LocalNotifications.h"
#include "engine/Localization.h"
#include "engine/Random.h"
#include "engine/RecordingHttpClient.h"
#include "engine/Scene.h"
#include "engine/Services.h"
#include "engine/Shell.h"
#include "engine/Sprites.h"
#include "game/config/Config.h"
#include "game/core/ClockGuard.h"

namespace mf {

// How the app is started: from the command line of the window or the headless driver.
struct AppOptions {
    std::string dataDir;                  // where the store and the SDK files live; empty: memory only
    std::uint64_t seed = 1;               // the random source's seed
    bool seedGiven = false;               // --seed was given: the cohort draw repeats too
    bool realClock = false;               // the window: the wall clock and the real browser opener; headless:
                                          // a test clock moved by frames and a shell that only records
    std::string now;                      // device clock start, local time "2026-12-23T10:00:00" (headless)
    std::string tz;                       // device time zone "+02:00"
    std::vector<std::string> deviceArgs;  // --device/--screen/--dpi/--lang/--region ... as given
    bool adsFill = true;
    std::string contentDir;    // content/ folder; empty: next to the sources
    bool demo = false;         // the platform demo scene instead of the game
    bool devPanel = false;     // shows the developer test panel on the main screen
    bool verbose = false;      // the game's running commentary reaches the terminal too
    bool fullVersion = false;  // the simple-version switch off (developers: the full version's prestiges)
    std::string configUrl;     // the served configuration (--config-url); empty: nothing fetched
    double configTimeoutSeconds = 10;  // the configuration fetch's whole time limit
    int tutorialStep = -1;  // --tutorial N: a store that has no tutorial step starts at step N (tests,
                            // demos: 9 is a finished game); -1: a new player meets the tutorial
};

// Reads the command-line options shared by the window and the headless driver. Unknown options
// are left in `rest`; malformed values are reported in `errors`.
struct ParsedAppOptions {
    AppOptions options;
    std::vector<std::string> rest;
    std::vector<std::string> errors;
    bool headless = false;
};
ParsedAppOptions ParseAppOptions(const std::vector<std::string>& args);

// The composition root: owns the platform services and the main scene, builds the scene, and
// runs the app's life (frames, background, foreground, quit, restart) for the window and the
// headless driver alike.
class GameApp {
  public:
    explicit GameApp(AppOptions options);
    ~GameApp();

    // Builds the services and the main scene.
    void Start();
    // Runs one frame of `seconds` real time: the platform is pumped first, then the scene.
    void Frame(float seconds);
    // The app goes to the background / comes back.
    void Background();
    void Foreground();
    // Quits as the app would (the scene hears the quit and is torn down).
    void Quit();
    // The game asked to quit (services().requestQuit); the app quits at the end of the frame.
    bool quitRequested() const { return quitRequested_; }
    // Quits as the system would quit it and starts again on the same data folder.
    void Restart();
    // The back key: the open panel on top closes; with none open the quit prompt shows. False when
    // neither happened (a scene without the prompt), so the front end does what back does there.
    bool Back();
    // Moves the device clock only (time away, clock changes). False when the test clock refused a
    // move past the calendar's range; the wall clock of the window is never moved (logged).
    bool MoveClock(double seconds);

    Scene& scene() { return *scene_; }
    Services& services() { return services_; }
    AnalyticsEventLog& analyticsLog() { return analyticsLog_; }
    AdNetwork& ads() { return ads_; }
    DeviceInfo& device() { return device_; }
    KeyValueStore& store() { return *store_; }
    // The network as the game reaches it: every request made is kept for the `net` op.
    RecordingHttpClient& http() { return *http_; }
    // The device clock when it is the test clock (headless), else null.
    TestClock* testClock() { return testClock_; }
    // The guard every wait reads the device clock through (services().clock); null before Start.
    ClockGuard* clockGuard() { return clockGuard_.get(); }
    // The recording audio backend, when the app runs without sound (headless and tests).
    NullAudio* nullAudio() { return nullAudio_; }
    // Replaces the audio backend (the window's SDL_mixer); before Start.
    void SetAudio(std::unique_ptr<AudioOutput> audio);
    SpriteRegistry& sprites() { return sprites_; }
    const AppOptions& options() const { return options_; }
    bool running() const { return scene_ != nullptr; }

    // Lets the window put in its own audio backend before Start.
    std::function<void(Services&)> configurePlatform;

  private:
    void BuildScene();
    void TearDownScene();
    void OpenStore();
    void StartClock();
    // Puts the clock guard over the device clock, reading its highest time from the store.
    void StartClockGuard();
    // Quits when the game has asked for it.
    void QuitIfRequested();
    // Replaces the main scene with the simple one when the configuration asked for it.
    void SwitchSceneIfRequested();

    AppOptions options_;
    Services services_;
    SpriteRegistry sprites_;
    Random random_;
    DeviceInfo device_;
    Localization localization_;
    AnalyticsEventLog analyticsLog_;
    std::unique_ptr<AdAnalyticsSdk> adAnalytics_;
    std::unique_ptr<AppEventsSdk> appEvents_;
    AdNetwork ads_;
    std::unique_ptr<AudioOutput> audio_;
    NullAudio* nullAudio_ = nullptr;
    std::unique_ptr<KeyValueStore> store_;
    std::unique_ptr<Clock> clock_;
    TestClock* testClock_ = nullptr;
    std::unique_ptr<ClockGuard> clockGuard_;
    std::unique_ptr<RecordingHttpClient> http_;
    std::unique_ptr<Shell> shell_;
    std::unique_ptr<LocalNotifications> notifications_;
    std::unique_ptr<Scene> scene_;
    bool quitRequested_ = false;
    // A configuration read by a scene that the simple one is to replace, and the one handed over.
    std::optional<ConfigHandOff> simpleSceneRequest_;
    std::optional<ConfigHandOff> carriedConfig_;
    bool logFileOpen_ = false;
};

}  // namespace mf
