/*
 * Turns command-line arguments into options and runs the game's life from start-up to quit. Start
 * creates the device, clock, store and other services, puts raw pointers to them into services_,
 * and builds the scene on that table. Frame then moves time on, polls the services and runs the
 * scene. Requests to quit or to switch scenes are only noted when made and are carried out between
 * scene frames. Whenever the store or the clock guard is replaced, the scene must be torn down
 * first and rebuilt afterwards.
 */
#include "game/scene/GameApp.h"

#include <charconv>
#include <filesystem>
#include <random>

#include "engine/CurlHttpClient.h"
#include "engine/Log.h"
#include "engine/MemoryStore.h"
#include "engine/SqliteStore.h"
#include "game/board/UIManager.h"
#include "game/core/Utilities.h"
#include "game/scene/DemoScene.h"
#include "game/scene/MainScene.h"
#include "game/shell/QuitBackButton.h"

namespace mf {
namespace {

// MF_SOURCE_DIR is fixed at compile time, so this default needs that folder to be present on the
// machine that runs the program.
std::string DefaultContentDir() {
    return std::string(MF_SOURCE_DIR) + "/content";
}

// Accepts both spellings. "--seed 7" moves i on to the value, so the caller's loop does not read 7
// as an argument of its own, while "--seed=7" leaves i alone. It returns false when the name comes
// last or when nothing follows the equals sign.
bool TakeValue(const std::vector<std::string>& args, std::size_t& i, std::string_view name,
               std::string& out) {
    const std::string& a = args[i];
    if (a == name) {
        if (i + 1 >= args.size()) return false;
        out = args[++i];
        return true;
    }
    if (a.size() > name.size() + 1 && a.compare(0, name.size(), name) == 0 && a[name.size()] == '=') {
        out = a.substr(name.size() + 1);
        return true;
    }
    return false;
}

// Also matches a bare "--seed=", so that TakeValue can then report the missing value. "--seeds"
// does not match, because the character after the name has to be an equals sign.
bool IsOption(const std::string& a, std::string_view name) {
    return a == name ||
           (a.size() > name.size() && a.compare(0, name.size(), name) == 0 && a[name.size()] == '=');
}

}  // namespace

// A bad value adds an error and parsing goes on, so one run reports all the problems. Arguments
// that nothing here recognises end up in rest, in their original order.
ParsedAppOptions ParseAppOptions(const std::vector<std::string>& args) {
    ParsedAppOptions out;
    static constexpr std::string_view kDeviceOptions[] = {"--device", "--screen",  "--dpi",
                                                          "--lang",   "--region",  "--model",
                                                          "--udid",   "--network", "--installed"};
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::string v;
        if (a == "--headless") {
            out.headless = true;
        } else if (a == "--demo") {
            out.options.demo = true;
        } else if (a == "--dev-panel") {
            out.options.devPanel = true;
        } else if (a == "--full-version") {
            out.options.fullVersion = true;
        } else if (a == "--verbose") {
            out.options.verbose = true;
        } else if (a == "--offline") {
            // This device option takes no value, so it is passed on alone and is not in the list
            // above.
            out.options.deviceArgs.push_back(a);
        } else if (IsOption(a, "--tutorial")) {
            int step = -1;
            if (!TakeValue(args, i, "--tutorial", v)) {
                out.errors.push_back("--tutorial needs a step from 0 to 9");
                continue;
            }
            auto r = std::from_chars(v.data(), v.data() + v.size(), step);
            // Checking r.ptr refuses trailing text: "7x" parses as 7 but stops at the x. "10"
            // parses fully and is refused by the range.
            if (r.ec != std::errc() || r.ptr != v.data() + v.size() || step < 0 || step > 9) {
                out.errors.push_back("--tutorial needs a step from 0 to 9, not '" + v + "'");
            } else {
                out.options.tutorialStep = step;
            }
        } else if (IsOption(a, "--data-dir")) {
            if (!TakeValue(args, i, "--data-dir", out.options.dataDir))
                out.errors.push_back("--data-dir needs a folder");
        } else if (IsOption(a, "--seed")) {
            if (!TakeValue(args, i, "--seed", v)) {
                out.errors.push_back("--seed needs a number");
                continue;
            }
            std::uint64_t seed = 0;
            auto r = std::from_chars(v.data(), v.data() + v.size(), seed);
            // The target is unsigned, so from_chars refuses "-5", and a number too large for 64
            // bits sets ec.
            if (r.ec != std::errc() || r.ptr != v.data() + v.size()) {
                out.errors.push_back("--seed needs a whole number, not '" + v + "'");
            } else {
                out.options.seed = seed;
                // Kept apart from the seed itself, so that BuildScene can tell a typed seed from
                // the default one.
                out.options.seedGiven = true;
            }
        } else if (IsOption(a, "--now")) {
            if (!TakeValue(args, i, "--now", out.options.now))
                out.errors.push_back("--now needs a local time");
        } else if (IsOption(a, "--tz")) {
            if (!TakeValue(args, i, "--tz", out.options.tz))
                out.errors.push_back("--tz needs an offset like +02:00");
        } else if (IsOption(a, "--content-dir")) {
            if (!TakeValue(args, i, "--content-dir", out.options.contentDir))
                out.errors.push_back("--content-dir needs a folder");
        } else if (IsOption(a, "--config-url")) {
            // TakeValue succeeds on an empty separate argument, hence the extra test. An empty
            // problem text from HttpRequestProblem means the address is accepted.
            if (!TakeValue(args, i, "--config-url", v) || v.empty()) {
                out.errors.push_back("--config-url needs the served configuration's https address");
            } else if (std::string problem = HttpRequestProblem(HttpRequest{"GET", v}); !problem.empty()) {
                out.errors.push_back("--config-url '" + UrlForLog(v) + "': " + problem);
            } else {
                out.options.configUrl = v;
            }
        } else if (IsOption(a, "--ads")) {
            if (!TakeValue(args, i, "--ads", v) || (v != "fill" && v != "nofill")) {
                out.errors.push_back("--ads takes fill or nofill");
            } else {
                out.options.adsFill = v == "fill";
            }
        } else {
            bool device = false;
            for (auto name : kDeviceOptions)
                if (IsOption(a, name)) {
                    device = true;
                    out.options.deviceArgs.push_back(a);
                    // Device options are passed on unsplit: "--dpi 320" becomes two entries and
                    // "--dpi=320" one. a still refers to the option after i moves on, so the value
                    // is not compared with the remaining names.
                    if (a == name && i + 1 < args.size()) out.options.deviceArgs.push_back(args[++i]);
                }
            if (!device) out.rest.push_back(a);
        }
    }
    return out;
}

// random_ is seeded from options_, so options_ has to be declared before it in the class, as
// members are initialised in declaration order.
GameApp::GameApp(AppOptions options) : options_(std::move(options)), random_(options_.seed) {
    Log::SetVerbose(options_.verbose);
    if (options_.dataDir.empty()) return;
    // Every line of the session, the running commentary and the window's own set-up included, is
    // kept next to the save; the SDKs open their files there too, so the folder is made first.
    std::error_code ec;
    std::filesystem::create_directories(options_.dataDir, ec);
    if (ec) {
        Log::Write("data folder '", options_.dataDir, "' cannot be made: ", ec.message());
        return;
    }
    logFileOpen_ = Log::OpenFile((std::filesystem::path(options_.dataDir) / "mergeforge.log").string());
}

// The scene goes first, while the services it points to still exist, and the log closes after it
// so that lines written during the teardown are kept.
GameApp::~GameApp() {
    TearDownScene();
    if (logFileOpen_) Log::CloseFile();
}

// Call this before Start, which copies the raw pointer into services_. nullAudio_ owns nothing and
// is null for any other kind of output.
void GameApp::SetAudio(std::unique_ptr<AudioOutput> audio) {
    audio_ = std::move(audio);
    nullAudio_ = dynamic_cast<NullAudio*>(audio_.get());
}

// The order matters: the device's language decides the number marks and the texts, the clock and
// the store must exist before the clock guard, and services_ has to be filled before the scene is
// built.
void GameApp::Start() {
    DeviceOptions parsed = ParseDeviceOptions(options_.deviceArgs);
    for (auto& e : parsed.errors) Log::Write("device option: ", e);
    device_ = parsed.device;
    // Amounts are written with the group and decimal marks of the device's language and region.
    Utilities::SetNumberConventions(Utilities::NumberConventionsFor(device_.language, device_.region));

    if (options_.contentDir.empty()) options_.contentDir = DefaultContentDir();
    localization_.Load(options_.contentDir, Localization::LanguageFor(device_.language));

    std::filesystem::path folder = options_.dataDir;
    adAnalytics_ = std::make_unique<AdAnalyticsSdk>(folder, analyticsLog_);
    appEvents_ = std::make_unique<AppEventsSdk>(folder, analyticsLog_);
    ads_.SetFill(options_.adsFill);

    if (!audio_) SetAudio(std::make_unique<NullAudio>());
    StartClock();
    OpenStore();
    http_ = std::make_unique<RecordingHttpClient>(std::make_unique<CurlHttpClient>());
    // The clock option picks the shell too: a run on the test clock gets the recording one.
    if (options_.realClock) {
        shell_ = std::make_unique<XdgShell>();
    } else {
        shell_ = std::make_unique<RecordingShell>();
    }

    services_.random = &random_;
    services_.sprites = &sprites_;
    services_.device = &device_;
    services_.localization = &localization_;
    services_.adAnalytics = adAnalytics_.get();
    services_.appEvents = appEvents_.get();
    services_.ads = &ads_;
    services_.audio = audio_.get();
    StartClockGuard();
    services_.http = http_.get();
    services_.shell = shell_.get();
    services_.dataDir = options_.dataDir;
    // Only a flag is set, because Quit destroys the scene, and the request may come from code
    // running inside it.
    services_.requestQuit = [this] { quitRequested_ = true; };
    // Runs after the table is filled, so the scene is built with whatever this hook has changed.
    if (configurePlatform) configurePlatform(services_);
    BuildScene();
}

void GameApp::StartClock() {
    std::optional<int> offset = options_.tz.empty() ? std::optional<int>(0) : ParseUtcOffset(options_.tz);
    if (!offset) Log::Write("option: --tz '", options_.tz, "' is not an offset like +02:00; using +00:00");
    if (options_.realClock) {
        auto real = std::make_unique<RealClock>();
        if (!options_.tz.empty() && offset) real->SetUtcOffsetMinutes(*offset);
        clock_ = std::move(real);
        return;
    }
    // Headless runs start on a fixed date unless told otherwise, so a script replays the same.
    std::string start = options_.now.empty() ? std::string("2026-01-01T12:00:00") : options_.now;
    std::optional<std::int64_t> local = ParseIsoDateTime(start);
    if (!local) {
        Log::Write("option: --now '", start,
                   "' is not a local time like 2026-12-23T10:00:00; using 2026-01-01T12:00:00");
        local = ParseIsoDateTime("2026-01-01T12:00:00");
    }
    auto test = std::make_unique<TestClock>(0, offset.value_or(0));
    // The offset is given to the constructor first, because the start time is local and can only
    // be placed with the offset known.
    test->SetNowLocalTicks(*local);
    // The plain pointer is taken before ownership moves to clock_. Frame and MoveClock use it to
    // advance time by hand.
    testClock_ = test.get();
    clock_ = std::move(test);
}

// Services see the guard, not the bare clock. The guard is built on the current store, so it has
// to be made again after each OpenStore.
void GameApp::StartClockGuard() {
    clockGuard_ = std::make_unique<ClockGuard>(*clock_, store_.get());
    services_.clock = clockGuard_.get();
}

// Pointers are cleared and the notifications dropped before the store, since they were built on a
// reference to it. The old store is closed before the same file is opened again.
void GameApp::OpenStore() {
    services_.store = nullptr;
    services_.notifications = nullptr;
    notifications_.reset();
    store_.reset();
    if (options_.dataDir.empty()) {
        store_ = std::make_unique<MemoryStore>();
    } else {
        store_ = SqliteStore::Open((std::filesystem::path(options_.dataDir) / "prefs.db").string());
    }
    notifications_ = std::make_unique<LocalNotifications>(*store_);
    services_.store = store_.get();
    services_.notifications = notifications_.get();
}

void GameApp::BuildScene() {
    scene_ = std::make_unique<Scene>(services_);
    if (options_.demo) {
        BuildDemoScene(*scene_);
        return;
    }
    // Tests and demos that play a finished game say so; a stored step (a restart) is kept.
    if (options_.tutorialStep >= 0 && services_.store && !services_.store->HasKey("TutorialStep"))
        services_.store->SetInt("TutorialStep", options_.tutorialStep);
    MainSceneContent content = LoadMainSceneContent(options_.contentDir);
    content.showTestPanel = options_.devPanel;
    content.simpleVersion = !options_.fullVersion;
    content.config.url = options_.configUrl;
    content.config.timeoutSeconds = options_.configTimeoutSeconds;
    // The stored switch counts only when a configuration address is set, so a run without one
    // follows its own options.
    if (!options_.configUrl.empty() && services_.store && services_.store->GetInt("SimpleVersion", 0) == 1) {
        // A served switch turned the simple version on in an earlier run; it stays on.
        content.simpleVersion = true;
    }
    // A cohort draw repeats under --seed; otherwise every install draws its own.
    content.config.drawSeed =
        options_.seedGiven
            ? options_.seed ^ 0x2545f4914f6cdd1dULL
            : (static_cast<std::uint64_t>(std::random_device{}()) << 32) ^ std::random_device{}();
    content.config.carried = std::move(carriedConfig_);
    // A moved-from optional still counts as filled, so it is emptied here. Otherwise the next
    // build would be given a used hand-off.
    carriedConfig_.reset();
    // The scene making this request is still running, so the hand-off is only stored. Frame does
    // the switch once the scene's own frame has returned.
    content.config.requestSimpleScene = [this](ConfigHandOff handOff) {
        simpleSceneRequest_ = std::move(handOff);
    };

    content.networkRequests = options_.realClock;
    BuildMainScene(*scene_, content);
}

void GameApp::TearDownScene() {
    scene_.reset();
}

// Time moves first, so the guard, the services and the scene all work with the new moment. HTTP
// and ads are handled before the scene's frame, and requests raised on the way are carried out
// after it.
void GameApp::Frame(float seconds) {
    // A quit asked for between frames (a scripted click) happens before the next one runs.
    QuitIfRequested();
    if (!scene_) return;
    if (testClock_) testClock_->Advance(seconds);
    clockGuard_->Frame(seconds);
    http_->Poll();
    ads_.Update(seconds);
    adAnalytics_->Update();
    appEvents_->Update();
    scene_->Frame(seconds);
    SwitchSceneIfRequested();
    QuitIfRequested();
}

void GameApp::SwitchSceneIfRequested() {
    if (!simpleSceneRequest_) return;
    carriedConfig_ = std::move(simpleSceneRequest_);
    // Without this reset the scene would be rebuilt on every frame.
    simpleSceneRequest_.reset();
    // The old scene saves as it goes; the new one reads the store back and, the switch being stored,
    // is built as the simple version.
    if (scene_) scene_->ApplicationPause(true);
    TearDownScene();
    BuildScene();
}

void GameApp::QuitIfRequested() {
    if (!quitRequested_) return;
    quitRequested_ = false;
    Quit();
}

void GameApp::Background() {
    if (scene_) scene_->ApplicationPause(true);
    if (clockGuard_) clockGuard_->Persist(true);
}

void GameApp::Foreground() {
    if (scene_) scene_->ApplicationPause(false);
}

// A second call does nothing, because the scene is already gone, and Frame then returns early as
// well.
void GameApp::Quit() {
    if (!scene_) return;
    scene_->ApplicationQuit();
    if (clockGuard_) clockGuard_->Persist(true);
    TearDownScene();
}

void GameApp::Restart() {
    // Hand-offs live only in memory, so a restarted process would not have them.
    simpleSceneRequest_.reset();
    carriedConfig_.reset();
    // The system kills a backgrounded app: it hears the pause, never the quit.
    if (scene_) scene_->ApplicationPause(true);
    if (clockGuard_) clockGuard_->Persist(true);
    TearDownScene();
    // A new process reads the store back from disk, and its clock guard the highest time stored.
    if (!options_.dataDir.empty()) OpenStore();
    StartClockGuard();
    BuildScene();
}

// Returns true when something handled the key. The UI manager is asked first, and the quit button
// only if it declines.
bool GameApp::Back() {
    if (!scene_ || !UIManager::Instance) return false;
    if (UIManager::Instance->OnBackKey()) return true;
    // On the main screen the back key asks before quitting.
    return Features::QuitBackButton::Instance && Features::QuitBackButton::Instance->OnBackKey();
}

bool GameApp::MoveClock(double seconds) {
    if (testClock_) return testClock_->Advance(seconds);
    Log::Line("clock: the device clock is the wall clock here and cannot be moved");
    return true;
}

}  // namespace mf
