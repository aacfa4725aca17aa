// The cross-promotion kit in the whole game, driven through the scripting protocol against a real
// server on 127.0.0.1: start, downloads, a picture and a video placement, a click, and the
// server's faults.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <string>

#include "app/headless/Driver.h"
#include "engine/Log.h"
#include "tests/game/crosspromo/KitWorld.h"
#include "tests/support/FinishedGame.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/MediaFiles.h"

namespace mf {
namespace {

using json = nlohmann::json;
namespace fs = std::filesystem;
using test::LoopbackFault;

const std::string kBase = "/api/v2";

// One run of the whole game with its own server and data folder, so hit counts and files start
// fresh for each instance. The constructor serves the campaign answer and its media, starts the
// game and records the files present. Tests then send protocol commands, let Until alternate
// network and frames, and compare the kit's state with what the server counted.
class KitLoopback {
  public:
    // The callback edits the campaign answer before it is served, so a test's changes are already
    // in the first configuration the kit can fetch.
    explicit KitLoopback(std::function<void(json&)> changeAnswer = {}) {
        std::random_device r;
        // Two random numbers in the name keep runs, including those going at the same time, out of
        // each other's store and media.
        data_ = fs::temp_directory_path() / ("mf-kitloop-" + std::to_string(r()) + std::to_string(r()));
        fs::create_directories(data_);
        json answer = testing::KitAnswer(server.Url(kBase));
        if (changeAnswer) changeAnswer(answer);
        server.Serve(kBase + "/campaigns/placements", answer.dump());
        server.Serve(kBase + "/media/tank/icon.png", test::MakePng(32, 32), "image/png");
        server.Serve(kBase + "/media/tank/portrait.png", test::MakePng(60, 100), "image/png");
        server.Serve(kBase + "/media/tank/landscape.png", test::MakeJpeg(100, 60), "image/jpeg");
        server.Serve(kBase + "/media/tank/clip.mp4", test::MakeVideo(), "video/mp4");
        server.Serve(kBase + "/media/farm/icon.png", test::MakePng(32, 32, 10), "image/png");
        server.Serve(kBase + "/media/boat/icon.png", test::MakePng(32, 32, 90), "image/png");
        for (const char* report : {"/impression", "/click"})
            server.Serve(kBase + report, R"({"success":true})");
        server.Serve(kBase + "/go/tank", "ok", "text/plain");
        server.Serve(kBase + "/seen/tank", "ok", "text/plain");
        Log::SetEcho(false);
        AppOptions options = FinishedGame();
        options.dataDir = data_.string();
        options.kitUrl = server.Url(kBase);
        options.kitAppId = 42;
        app_ = std::make_unique<GameApp>(options);
        app_->Start();
        driver_ = std::make_unique<Driver>(*app_);
        // Taken after Start, so files the game creates while starting are not counted as written
        // by the kit.
        before_ = Files();
    }
    ~KitLoopback() {
        // The driver was built on a reference to the app, so it goes first. The folder is removed
        // only after the app is gone, and the server, declared before the other members, outlives
        // them all.
        driver_.reset();
        app_.reset();
        Log::SetEcho(true);
        // With an error code remove_all reports a failure instead of throwing, which would end the
        // program inside a destructor.
        std::error_code ec;
        fs::remove_all(data_, ec);
    }

    json Do(const json& command) { return json::parse(driver_->HandleLine(command.dump())); }
    // The arguments are taken by value because the op and call names are written into them;
    // Kit("Init") sends just those two.
    json Kit(const std::string& call, json args = json::object()) {
        args["op"] = "kit";
        args["call"] = call;
        return Do(args);
    }
    json State() { return Do({{"op", "state"}})["state"]["kit"]; }
    // Runs frames, letting the network answer between them, until `done` holds (at most `seconds`
    // of game time); false when it never did.
    bool Until(const std::function<bool(const json&)>& done, double seconds = 10) {
        // The condition is tested before each round, so one that already holds costs no frames.
        // The default 10 seconds gives about 100 rounds of 0.1, with one last test after the final
        // round.
        for (double t = 0; t < seconds; t += 0.1) {
            if (done(State())) return true;
            Do({{"op", "net"}, {"wait", 0.2}});
            Do({{"op", "advance"}, {"seconds", 0.1}, {"jitter", 0.5}});
        }
        return done(State());
    }
    // An id that is not in the list counts as not ready, so this can be polled before the
    // placement appears.
    static bool Ready(const json& kit, int id) {
        for (const auto& p : kit["placements"])
            if (p["id"] == id) return p["ready"].get<bool>();
        return false;
    }
    // Flattens the recorded delegate calls to text in their order: a call with a placement becomes
    // "WillShowAd:5", one without stays "SdkReady".
    std::vector<std::string> Calls() {
        std::vector<std::string> out;
        const json kit = State();
        for (const auto& c : kit["delegate"])
            out.push_back(c.contains("placement")
                              ? c["call"].get<std::string>() + ":" + std::to_string(c["placement"].get<int>())
                              : c["call"].get<std::string>());
        return out;
    }
    // Every file under the data folder, relative to it.
    std::set<std::string> Files() const {
        std::set<std::string> out;
        for (const auto& e : fs::recursive_directory_iterator(data_))
            if (e.is_regular_file()) out.insert(fs::relative(e.path(), data_).string());
        return out;
    }
    // Files the run added outside the media folder, but the store's own and the log.
    std::vector<std::string> WrittenOutsideMedia() const {
        std::vector<std::string> out;
        for (const std::string& f : Files()) {
            // A find from the end limited to position 0 is a prefix test, so "prefs.db" also
            // covers companion files such as "prefs.db-wal".
            if (before_.count(f) || f.rfind(".OvixTemp/", 0) == 0 || f.rfind("prefs.db", 0) == 0 ||
                f.rfind("mergeforge.log", 0) == 0)
                continue;
            out.push_back(f);
        }
        return out;
    }
    int Hits(const std::string& path) const { return server.Hits(kBase + path); }
    GameApp& app() { return *app_; }

    test::LoopbackServer server;

  private:
    fs::path data_;
    std::unique_ptr<GameApp> app_;
    std::unique_ptr<Driver> driver_;
    std::set<std::string> before_;
};

TEST(KitLoopbackTest, AHeadlessRunStartsTheKitShowsAPictureAndAVideoWithOneImpressionEachAndReportsAClick) {
    KitLoopback run;
    ASSERT_TRUE(run.server.ok());
    EXPECT_EQ(run.State()["state"], "NONE");
    EXPECT_EQ(run.Kit("Init")["started"], true);
    // The configuration request, as the net op lists it: the configured base, the fields in order.
    json net = run.Do({{"op", "net"}, {"wait", 5}});
    // Further requests may already be listed after the wait, so only a minimum is required and the
    // first entry is examined.
    ASSERT_GE(net["requests"].size(), 1u);
    const json& request = net["requests"][0];
    EXPECT_EQ(request["method"], "POST");
    EXPECT_EQ(request["url"], run.server.Url(kBase + "/campaigns/placements"));
    std::vector<std::string> fields;
    for (const auto& f : request["form"]) fields.push_back(f[0]);
    EXPECT_EQ(fields, (std::vector<std::string>{"udid", "appId", "device", "lang", "country"}));
    ASSERT_TRUE(run.Until([](const json& k) { return k["state"] == "READY"; }));

    EXPECT_NE(run.Kit("CreateFullscreenPlacement", {{"name", "interstitial"}})["placement"], nullptr);
    EXPECT_NE(run.Kit("CreateFullscreenPlacement", {{"name", "video"}})["placement"], nullptr);
    ASSERT_TRUE(
        run.Until([](const json& k) { return KitLoopback::Ready(k, 5) && KitLoopback::Ready(k, 7); }));

    EXPECT_EQ(run.Kit("ShowInterstitial", {{"name", "interstitial"}})["shown"], true);
    json kit = run.State();
    EXPECT_EQ(kit["panel"]["panel"], "PanelFullscreen");
    EXPECT_EQ(kit["panel"]["id"], 5);
    // The report reaches the server some time after the panel opens, so the test polls the
    // server's own counter and ignores the kit's state.
    ASSERT_TRUE(run.Until([&](const json&) { return run.Hits("/impression") == 1; }, 3));
    // Turning the screen rebuilds the panel without a second report.
    run.Kit("SetOrientation", {{"landscape", true}});
    // The frames and the wait give a second report time to arrive; without them the count of 1
    // below would prove little.
    run.Do({{"op", "advance"}, {"seconds", 0.5}});
    run.Do({{"op", "net"}, {"wait", 0.5}});
    EXPECT_EQ(run.State()["panel"]["id"], 5);
    EXPECT_EQ(run.Hits("/impression"), 1);
    run.Kit("SetOrientation", {{"landscape", false}});
    EXPECT_EQ(run.Do({{"op", "click"}, {"action", "OvixPanelClicks.OnAdClick"}})["ok"], true);
    // A click leads to two requests, the report and the campaign's target page. They may arrive in
    // either order, so both are awaited together.
    ASSERT_TRUE(
        run.Until([&](const json&) { return run.Hits("/click") == 1 && run.Hits("/go/tank") == 1; }, 3));
    EXPECT_EQ(run.State()["panel"], nullptr);

    EXPECT_EQ(run.Kit("ShowInterstitial", {{"name", "video"}})["shown"], true);
    EXPECT_EQ(run.State()["panel"]["panel"], "PanelFullscreenVideo");
    // The counter covers the whole run: one impression from the picture and one from the video
    // make 2.
    ASSERT_TRUE(run.Until([&](const json&) { return run.Hits("/impression") == 2; }, 5));
    // Nothing is clicked here; the video panel has to go away by itself within 10 seconds of game
    // time.
    ASSERT_TRUE(run.Until([](const json& k) { return k["panel"].is_null(); }, 10));
    // The two placements become ready in the order their media arrive.
    std::vector<std::string> calls = run.Calls();
    // Eight is one SdkReady, two PlacementReady, three calls for the clicked picture and two for
    // the video. The size is asserted first because the sort below needs at least three entries.
    // It reorders only the second and third, so the order of the rest is still checked.
    ASSERT_EQ(calls.size(), 8u);
    std::sort(calls.begin() + 1, calls.begin() + 3);
    EXPECT_EQ(calls,
              (std::vector<std::string>{"SdkReady", "PlacementReady:5", "PlacementReady:7", "WillShowAd:5",
                                        "DidShowAd:5", "DidClickOnAd:5", "WillShowAd:7", "DidShowAd:7"}));
    EXPECT_TRUE(run.State()["retryImpressionIDs"].empty());
    EXPECT_TRUE(run.WrittenOutsideMedia().empty());
    // The media downloaded once each.
    EXPECT_EQ(run.Hits("/media/tank/icon.png"), 1);
    EXPECT_EQ(run.Hits("/media/tank/portrait.png"), 1);
}

// Breaks one file, the portrait picture, in a different way on each pass. The configuration and
// other media are still served, so the kit itself must become READY while placement 5 must not.
TEST(KitLoopbackTest, TheKitSurvivesEveryInjectedMediaFaultAndShowsNothingItLacks) {
    const LoopbackFault faults[] = {LoopbackFault::Status500,       LoopbackFault::Status404,
                                    LoopbackFault::ShortBody,       LoopbackFault::CutNoLength,
                                    LoopbackFault::HtmlPage,        LoopbackFault::Huge,
                                    LoopbackFault::RedirectToScheme};
    for (LoopbackFault fault : faults) {
        KitLoopback run;
        run.server.SetFault(kBase + "/media/tank/portrait.png", fault);
        run.Kit("Init");
        ASSERT_TRUE(run.Until([](const json& k) { return k["state"] == "READY"; }))
            << test::LoopbackFaultName(fault);
        run.Kit("CreateFullscreenPlacement", {{"name", "interstitial"}});
        // The result is dropped on purpose: this only allows up to 40 seconds of game time for a
        // failure to be listed, and the checks below apply either way.
        run.Until([](const json& k) { return !k["failedDownloads"].empty(); }, 40);
        json kit = run.State();
        EXPECT_FALSE(KitLoopback::Ready(kit, 5)) << test::LoopbackFaultName(fault);
        EXPECT_EQ(run.Kit("ShowInterstitial", {{"name", "interstitial"}})["shown"], false);
        EXPECT_EQ(run.State()["panel"], nullptr);
        EXPECT_EQ(run.Hits("/impression"), 0);
        // Retries are allowed but bounded: at most five requests for the broken picture in this
        // time.
        EXPECT_LE(run.Hits("/media/tank/portrait.png"), 5) << test::LoopbackFaultName(fault);
        EXPECT_TRUE(run.WrittenOutsideMedia().empty());
        // No name may contain ".part", so a broken transfer must not leave a partial file behind.
        for (const std::string& f : run.Files()) EXPECT_EQ(f.find(".part"), std::string::npos) << f;
    }
}

// Here the configuration answer itself is at fault, so the kit has nothing to work with. Each pass
// ends by destroying the run while the kit is still LOADING, which exercises teardown in that
// state.
TEST(KitLoopbackTest, AnAnswerThatFailsOrStallsLeavesTheKitLoadingAndItsTeardownIsClean) {
    for (LoopbackFault fault : {LoopbackFault::Status500, LoopbackFault::HtmlPage, LoopbackFault::DeepNesting,
                                LoopbackFault::CutNoLength, LoopbackFault::Stall}) {
        KitLoopback run;
        run.server.SetFault(kBase + "/campaigns/placements", fault);
        run.Kit("Init");
        // The condition is never true, so this simply runs the full second of frames and network
        // waits.
        run.Until([](const json&) { return false; }, 1);
        EXPECT_EQ(run.State()["state"], "LOADING") << test::LoopbackFaultName(fault);
        EXPECT_TRUE(run.Calls().empty());
        // The kit's cache key must be absent, as a bad answer may not be stored for later use.
        EXPECT_EQ(run.Do({{"op", "prefs"}})["prefs"].count("ovixnatives"), 0u);
    }
}

TEST(KitLoopbackTest, ARedirectIsFollowedAndTraversalNamesStayInTheMediaFolder) {
    // The run is still being constructed when this is called, so its server cannot be asked for an
    // address. The base is cut out of the tank icon's address instead, by dropping everything from
    // "/media/" on.
    KitLoopback run([](json& answer) {
        json& tank = answer["results"]["interstitials"][0];
        std::string base = tank["icon"].get<std::string>();
        base = base.substr(0, base.find("/media/"));
        tank["icon"] = base + "/media/moved.png";
        auto& media = tank["placements"][0]["media"];
        // Each address tries to yield an awkward local file name: a query with "../../prefs.db",
        // then an escaped form where %2F stands for a slash. The two native icons end in an empty
        // last segment and in "..".
        media["url_portrait"] = base + "/media/p.png?name=../../prefs.db";
        media["url_landscape"] = base + "/media/..%2F..%2Fprefs.db";
        answer["results"]["natives"][0]["icon"] = base + "/media/";
        answer["results"]["natives"][1]["icon"] = base + "/media/..";
    });
    run.server.Redirect(kBase + "/media/moved.png", run.server.Url(kBase + "/media/tank/icon.png"));
    run.server.Serve(kBase + "/media/p.png", test::MakePng(60, 100), "image/png");
    // The escaped and the decoded spelling are both served, as are the dotted folder and the base
    // below, because a path may be rewritten on its way. A file should arrive in each case, so
    // that its local name is put to the test.
    run.server.Serve(kBase + "/media/..%2F..%2Fprefs.db", test::MakeJpeg(100, 60), "image/jpeg");
    run.server.Serve(kBase + "/media/../../prefs.db", test::MakeJpeg(100, 60), "image/jpeg");
    run.server.Serve(kBase + "/media/", test::MakePng(32, 32), "image/png");
    run.server.Serve(kBase + "/media/..", test::MakePng(32, 32), "image/png");
    run.server.Serve(kBase, test::MakePng(32, 32), "image/png");
    run.Kit("Init");
    ASSERT_TRUE(run.Until([](const json& k) { return k["state"] == "READY"; }));
    run.Kit("CreateFullscreenPlacement", {{"name", "interstitial"}});
    run.Kit("CreateNativePlacement", {{"name", "native"}});
    // Also waiting for the download list to empty lets the native icons settle, not just the
    // placement. The readiness check below covers the case where time runs out.
    run.Until([](const json& k) { return KitLoopback::Ready(k, 5) && k["downloads"].empty(); }, 10);
    json kit = run.State();
    EXPECT_TRUE(KitLoopback::Ready(kit, 5));
    // This check skips the store's own files, so a picture saved over the store would not show
    // here; the query of the stored keys that follows covers that.
    EXPECT_TRUE(run.WrittenOutsideMedia().empty());
    // The store is whole: the kit's cache is still in it.
    EXPECT_EQ(run.Do({{"op", "prefs"}})["prefs"].count("ovixnatives"), 1u);
    std::set<std::string> names;
    for (const std::string& f : run.Files())
        if (f.rfind(".OvixTemp/", 0) == 0) names.insert(f);
    // Names in the set are distinct, so media saved over one another would lower the count.
    EXPECT_GE(names.size(), 3u);
}

}  // namespace
}  // namespace mf

namespace mf {
namespace {

TEST(KitOptionsTest, TheServerBaseMustBeHttpsOrLoopbackAndTheAppIdAWholeNumber) {
    // Each row gives the arguments, the expected address and id, and whether parsing reports no
    // error. A refused value leaves the defaults, an empty address and -1. The first row also
    // loses its trailing slash, the second uses the "=" form with plain http on loopback, and
    // "12x" fails because the whole text must be a number.
    struct Case {
        std::vector<std::string> args;
        std::string url;
        int appId;
        bool ok;
    } cases[] = {
        {{"--kit-url", "https://kit.example/api/v2/"}, "https://kit.example/api/v2", -1, true},
        {{"--kit-url=http://127.0.0.1:8080/api"}, "http://127.0.0.1:8080/api", -1, true},
        {{"--kit-url", "http://kit.example/api"}, "", -1, false},
        {{"--kit-url", "ftp://kit.example"}, "", -1, false},
        {{"--kit-url"}, "", -1, false},
        {{"--kit-app-id", "1234"}, "", 1234, true},
        {{"--kit-app-id", "-1"}, "", -1, false},
        {{"--kit-app-id", "12x"}, "", -1, false},
    };
    for (const Case& c : cases) {
        ParsedAppOptions parsed = ParseAppOptions(c.args);
        // The id -1 is also the unset value, so for "-1" only the error list tells a refusal from
        // an absent option.
        EXPECT_EQ(parsed.errors.empty(), c.ok) << c.args[0];
        EXPECT_EQ(parsed.options.kitUrl, c.url) << c.args[0];
        EXPECT_EQ(parsed.options.kitAppId, c.appId) << c.args[0];
    }
}

}  // namespace
}  // namespace mf
