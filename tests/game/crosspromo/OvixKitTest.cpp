// The kit as a host drives it, against a fake server: start-up from the server and the cache,
// media downloads, the full-screen panels, natives, clicks and reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>

#include "engine/UI.h"
#include "game/crosspromo/OvixImageDownloader.h"
#include "game/crosspromo/OvixPanelClicks.h"
#include "game/crosspromo/OvixTracker.h"
#include "tests/game/crosspromo/KitWorld.h"

namespace mf {
namespace {

using testing::Fault;
using testing::KitWorld;
using json = nlohmann::json;
namespace fs = std::filesystem;
using State = OvixManager::SDK_STATE;

// A fresh data folder for one test, removed afterwards.
class TempFolder {
  public:
    // Two random draws keep test processes that run side by side out of each other's folder. Tests
    // declare the folder before the KitWorld that uses it, so the world is destroyed first and the
    // files are removed after it.
    TempFolder() {
        std::random_device r;
        path_ = fs::temp_directory_path() / ("mf-kit-" + std::to_string(r()) + std::to_string(r()));
        fs::create_directories(path_);
    }
    // A destructor must not throw, hence the error_code overloads. Owner rights are given back
    // first, since a folder without write permission could not be emptied.
    ~TempFolder() {
        std::error_code ec;
        fs::permissions(path_, fs::perms::owner_all, ec);
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }
    fs::path media() const { return path_ / ".OvixTemp"; }
    // Every file under the folder, relative to it.
    std::vector<std::string> Files() const {
        // Sorted because directory iteration has no fixed order.
        std::vector<std::string> out;
        for (const auto& e : fs::recursive_directory_iterator(path_))
            if (e.is_regular_file()) out.push_back(fs::relative(e.path(), path_).string());
        std::sort(out.begin(), out.end());
        return out;
    }

  private:
    fs::path path_;
};

// Server paths without scheme or host. The same texts pick out recorded requests, count hits and
// serve as keys for the faults a test sets.
const std::string kPlacements = "/api/v2/campaigns/placements";
const std::string kImpression = "/api/v2/impression";
const std::string kClick = "/api/v2/click";

// Names are kept in sending order and repeats are kept too, so a test can compare the order of the
// form as well as its content.
std::vector<std::string> FieldNames(const HttpRequest& r) {
    std::vector<std::string> out;
    for (const auto& [k, v] : r.form) out.push_back(k);
    return out;
}

// Values from index from onwards. Passing 1 skips the device id, which is random; passing 5 skips
// the common fields of a report and leaves its placement ids. A start past the end gives an empty
// list.
std::vector<std::string> FieldValues(const HttpRequest& r, std::size_t from) {
    std::vector<std::string> out;
    for (std::size_t i = from; i < r.form.size(); ++i) out.push_back(r.form[i].second);
    return out;
}

TEST(OvixKitTest, TheRequestGoesToTheConfiguredBaseWithItsFieldsInOrderAndTheKitIsReadyFromTheServer) {
    KitWorld w;
    // Set before Start, because the request is built from the device during start-up.
    w.device.language = "de";
    w.device.region = "AT";
    w.Start();
    auto requests = w.RequestsTo(kPlacements);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].url, testing::kKitBase + "/campaigns/placements");
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(FieldNames(requests[0]),
              (std::vector<std::string>{"udid", "appId", "device", "lang", "country"}));
    EXPECT_EQ(FieldValues(requests[0], 1), (std::vector<std::string>{"42", "phone", "de", "AT"}));
    // The id differs from run to run, so its shape is checked in place of a value; this is why
    // FieldValues above starts at 1.
    EXPECT_TRUE(OvixTools::IsWellFormedUDID(requests[0].form[0].second));
    EXPECT_EQ(w.kit().state, State::READY);
    EXPECT_EQ(w.Calls(), (std::vector<std::string>{"SdkReady"}));
    EXPECT_EQ(w.kit().fullscreenPlacements.size(), 2u);
    EXPECT_EQ(w.kit().nativePlacements.size(), 2u);
    // Neither the device id nor the answer reaches the log in full.
    std::string udid = requests[0].form[0].second;
    for (const std::string& line : Log::Buffered()) {
        EXPECT_EQ(line.find(udid), std::string::npos) << line;
        EXPECT_EQ(line.find("Tank Rush"), std::string::npos) << line;
    }
    // A second Init only logs.
    EXPECT_FALSE(OvixDevHost::Instance->StartKit());
    w.Seconds(0.5);
    EXPECT_EQ(w.RequestsTo(kPlacements).size(), 1u);
}

TEST(OvixKitTest, WithoutAnAppIdNothingIsSentAndAFailedAnswerLeavesTheKitLoading) {
    {
        // The second argument is the app id. At zero the kit stays in LOADING without sending a
        // request.
        KitWorld w({}, 0);
        w.Start();
        EXPECT_TRUE(w.http.Requests().empty());
        EXPECT_EQ(w.kit().state, State::LOADING);
    }
    // Covers an error status, status 0, a 200 with a web page and a 200 that reports failure. In
    // each case nothing is cached and the host gets no callback, so it must cope with a null
    // placement from the kit. Each fault gets a new world, so no state carries over.
    for (auto fault :
         {Fault(500), Fault(0), Fault(200, "<html>portal</html>"), Fault(200, R"({"success":false})")}) {
        KitWorld w;
        w.server.faults[kPlacements] = fault;
        w.Start();
        EXPECT_EQ(w.kit().state, State::LOADING) << fault.status << fault.body;
        EXPECT_TRUE(w.Calls().empty());
        EXPECT_FALSE(w.store.HasKey("ovixnatives"));
        EXPECT_EQ(w.kit().CreateFullscreenPlacement("interstitial"), nullptr);
    }
}

TEST(OvixKitTest, ThePlacementIsReadyOnceItsMediaAreDownloadedAndASharedIconIsFetchedOnce) {
    TempFolder data;
    KitWorld w(data.path());
    json answer = testing::KitAnswer();
    // The boat shares the farm's icon.
    answer["results"]["natives"][1]["icon"] = answer["results"]["natives"][0]["icon"];
    w.server.answer = answer;
    w.Start();
    OvixPlacementPtr picture = w.Create("interstitial");
    ASSERT_TRUE(picture);
    // Creating a placement just starts its downloads. It becomes ready while the frames below run,
    // so a host has to wait for PlacementReady or ask again.
    EXPECT_FALSE(picture->IsReady());
    w.Seconds(0.2);
    EXPECT_TRUE(picture->IsReady());
    EXPECT_EQ(w.Calls(), (std::vector<std::string>{"SdkReady", "PlacementReady:5"}));
    w.Create("native", true);
    w.Seconds(0.2);
    EXPECT_EQ(w.Hits("/api/v2/media/farm/icon.png"), 1);
    for (auto& p : w.kit().nativePlacements) EXPECT_TRUE(p->IsReady());
    // A video placement never downloads pictures; every file lies in the media folder.
    OvixPlacementPtr video = w.Create("video");
    w.Seconds(0.2);
    EXPECT_TRUE(video->IsReady());
    // That one hit was made for the picture placement earlier in this test; a second would mean
    // that the video placement had asked for the icon too.
    EXPECT_EQ(w.Hits("/api/v2/media/tank/icon.png"), 1);
    for (const std::string& file : data.Files())
        EXPECT_TRUE(file.rfind(".OvixTemp/", 0) == 0 || file == "mergeforge.log") << file;
    EXPECT_EQ(fs::path(picture->iconPath).parent_path(), data.media());
}

TEST(OvixKitTest, TheNextStartIsReadyFromTheCacheWithoutDownloadsAndKeepsItsPlacementsForTheRun) {
    TempFolder data;
    KitWorld w(data.path());
    w.Start();
    w.Create("interstitial");
    w.Create("video");
    w.Create("native", true);
    w.Seconds(0.3);
    ASSERT_TRUE(w.store.HasKey("ovixnatives"));
    // The server's next answer drops the boat; it waits in the cache for the start after.
    w.server.answer["results"]["natives"].erase(1);
    // Both records are cleared so that the counts below cover the second start alone. The store
    // and the data folder live on through Build, which is what makes it a later start of the same
    // installation.
    w.http.ClearRequests();
    w.server.hits.clear();
    w.Build();
    // With no time to run, the server's answer can't have arrived, so the state seen next comes
    // from the cache alone.
    w.Start(0);
    EXPECT_EQ(w.kit().state, State::READY_CACHE);
    EXPECT_EQ(w.Calls(), (std::vector<std::string>{"SdkReady"}));
    for (auto& p : w.kit().AllPlacements()) EXPECT_TRUE(p->IsReady()) << p->ID;
    w.Seconds(0.5);
    // The late answer moves the state from READY_CACHE to READY but raises no second SdkReady, and
    // the placements in use stay as they are: two natives here, although the new answer has one.
    EXPECT_EQ(w.kit().state, State::READY);
    EXPECT_EQ(w.Calls(), (std::vector<std::string>{"SdkReady"}));
    EXPECT_EQ(w.kit().nativePlacements.size(), 2u);
    EXPECT_EQ(w.http.Requests().size(), 1u);  // the configuration only
    // The new answer is in the cache; the boat's icon stays while its placement is in use.
    EXPECT_EQ(json::parse(w.store.GetString("ovixnatives"))["natives"].size(), 1u);
    // Copied as text, because the placement it comes from belongs to the kit that the next Build
    // replaces.
    std::string boatIcon = w.kit().nativePlacements[1]->iconPath;
    EXPECT_TRUE(fs::exists(boatIcon));
    // The start after uses the new answer; media no placement references are deleted.
    w.Build();
    w.Start();
    EXPECT_EQ(w.kit().state, State::READY);
    EXPECT_EQ(w.kit().nativePlacements.size(), 1u);
    EXPECT_FALSE(fs::exists(boatIcon));
    EXPECT_TRUE(fs::exists(w.kit().nativePlacements[0]->iconPath));
}

TEST(OvixKitTest, APartialOrWrongDownloadIsNeverTheMediumAndRetriesAreBounded) {
    // Attempts counts the first try. A server error, status 0 or wrong content is tried five times
    // in all, while 404 and 403 end it after one. The cut body arrives with status 200 and a real
    // PNG start of 40 bytes, so neither the status nor the first bytes may be taken as proof of a
    // whole file.
    struct Case {
        const char* what;
        HttpResponse fault;
        int attempts;
    } cases[] = {
        {"server error", Fault(500), 5},
        {"stall", Fault(0), 5},
        {"cut body", Fault(200, test::MakePng(32, 32).substr(0, 40)), 5},
        {"portal page", Fault(200, "<html>log in</html>"), 5},
        {"not found", Fault(404), 1},
        {"forbidden", Fault(403), 1},
    };
    for (const Case& c : cases) {
        TempFolder data;
        KitWorld w(data.path());
        w.server.faults["/api/v2/media/tank/icon.png"] = c.fault;
        w.Start();
        OvixPlacementPtr p = w.Create("interstitial");
        w.Seconds(60);
        EXPECT_EQ(w.Hits("/api/v2/media/tank/icon.png"), c.attempts) << c.what;
        EXPECT_FALSE(p->IsReady()) << c.what;
        EXPECT_TRUE(p->iconPath.empty()) << c.what;
        // Looks at the disk as well as the placement: a bad file left under the final name could
        // be picked up as held media by a later start.
        EXPECT_FALSE(fs::exists(*OvixTools::MediaPath(data.media(), p->iconURL, OvixTools::MediaKind::Icon)));
        EXPECT_FALSE(w.kit().ShowInterstitial(p)) << c.what;
        EXPECT_EQ(w.Calls(), (std::vector<std::string>{"SdkReady"})) << c.what;
        EXPECT_EQ(w.Hits(kImpression), 0) << c.what;
    }
}

TEST(OvixKitTest, RetriesWaitLongerEachTimeAndStopAtTeardown) {
    KitWorld w;
    w.server.faults["/api/v2/media/tank/icon.png"] = Fault(503);
    w.Start();
    w.Create("interstitial");
    // Counted from Create, the checks fall at about 0.1, 2.1, 5.6 and 6.2 seconds. The second
    // attempt comes within the first 2.1 seconds and the third between 5.6 and 6.2, so the waits
    // are about two and then four seconds.
    w.Seconds(0.1);
    EXPECT_EQ(w.Hits("/api/v2/media/tank/icon.png"), 1);
    w.Seconds(2);
    EXPECT_EQ(w.Hits("/api/v2/media/tank/icon.png"), 2);
    w.Seconds(3.5);
    EXPECT_EQ(w.Hits("/api/v2/media/tank/icon.png"), 2);
    w.Seconds(0.6);
    EXPECT_EQ(w.Hits("/api/v2/media/tank/icon.png"), 3);
    // Build takes the old kit down while its next retry is still pending. The count staying at 3
    // over 30 seconds shows that the retry ends with the kit.
    w.Build();
    w.Seconds(30);
    EXPECT_EQ(w.Hits("/api/v2/media/tank/icon.png"), 3);
}

TEST(OvixKitTest, AFailedWriteIsNoSuccessAndADamagedHeldFileIsFetchedAgain) {
    TempFolder data;
    {
        // An inner scope, so this world is gone before the next one opens the same folder.
        KitWorld w(data.path());
        // The media folder's name is taken by a file: nothing can be written there.
        std::ofstream(data.media()) << "x";
        w.Start();
        OvixPlacementPtr p = w.Create("interstitial");
        w.Seconds(1);
        EXPECT_FALSE(p->IsReady());
        EXPECT_EQ(w.Calls(), (std::vector<std::string>{"SdkReady"}));
        // Frees the name, so the second world can create its media folder there.
        fs::remove(data.media());
    }
    KitWorld w(data.path());
    w.Start();
    OvixPlacementPtr p = w.Create("interstitial");
    w.Seconds(0.3);
    ASSERT_TRUE(p->IsReady());
    // A cut file left by a crash of an older version.
    std::string icon = p->iconPath;
    // The file keeps its name and place and loses all but 20 bytes, so a test for existence alone
    // would still accept it.
    fs::resize_file(icon, 20);
    w.server.hits.clear();
    w.Build();
    w.Start(0);
    // The cached configuration is there, but its icon no longer passes, so the kit doesn't report
    // READY_CACHE and waits for the server.
    EXPECT_EQ(w.kit().state, State::LOADING);
    w.Seconds(0.3);
    w.Create("interstitial");
    w.Seconds(0.3);
    EXPECT_EQ(w.Hits("/api/v2/media/tank/icon.png"), 1);
    EXPECT_TRUE(w.kit().fullscreenPlacements[0]->IsReady());
}

TEST(OvixKitTest, APictureShowsWithOneImpressionAndARotationRebuildsItWithoutASecond) {
    KitWorld w;
    w.Start();
    OvixPlacementPtr p = w.Create("interstitial");
    w.Seconds(0.3);
    ASSERT_TRUE(w.kit().ShowInterstitial(p));
    w.Seconds(0.2);
    EXPECT_EQ(w.Calls(),
              (std::vector<std::string>{"SdkReady", "PlacementReady:5", "WillShowAd:5", "DidShowAd:5"}));
    // One showing gives one report to the kit's server and one hit on the app's own impression
    // address.
    EXPECT_EQ(w.Hits(kImpression), 1);
    EXPECT_EQ(w.Hits("/api/v2/seen/tank"), 1);
    auto reports = w.RequestsTo(kImpression);
    EXPECT_EQ(FieldNames(reports[0]).back(), "placementIds[0]");
    EXPECT_EQ(reports[0].form.back().second, "5");
    OvixDisplayer& d = *w.kit().displayer;
    ASSERT_TRUE(d.currentPanel());
    EXPECT_EQ(d.currentPanel()->name, "PanelFullscreen");
    EXPECT_EQ(d.shownMedia(), p->portraitPath);
    EXPECT_TRUE(p->seen);
    // A portrait picture of 60 x 100 fills the canvas's width.
    GameObject* media = d.currentPanel()->child(0);
    // The height follows from the width: 720 * 100 / 60 = 1200.
    EXPECT_FLOAT_EQ(media->rect.sizeDelta.x, 720);
    EXPECT_FLOAT_EQ(media->rect.sizeDelta.y, 1200);
    // Swapping the sides is the rotation; the displayer notices it in the frames that follow.
    std::swap(w.device.screenWidth, w.device.screenHeight);
    w.Seconds(0.2);
    // The panel is fetched again because the rotation rebuilds it, and media above points into the
    // old one. The landscape picture is five wide to three high, so a width of 720 gives 720 * 3 /
    // 5 = 432.
    ASSERT_TRUE(d.currentPanel());
    EXPECT_EQ(d.shownMedia(), p->landscapePath);
    EXPECT_FLOAT_EQ(d.currentPanel()->child(0)->rect.sizeDelta.x, 720);
    EXPECT_FLOAT_EQ(d.currentPanel()->child(0)->rect.sizeDelta.y, 432);
    EXPECT_EQ(w.Hits(kImpression), 1);
    EXPECT_EQ(w.Calls().size(), 4u);
    // Another show while one is up is refused.
    EXPECT_FALSE(w.kit().ShowInterstitial(p));
}

TEST(OvixKitTest, OnlyOnePictureIsLetterboxedInTheOtherOrientation) {
    KitWorld w;
    // Emptied before Start, which is when the answer is fetched. The placement must still become
    // ready with the landscape picture alone.
    w.server.answer["results"]["interstitials"][0]["placements"][0]["media"]["url_portrait"] = "";
    w.Start();
    OvixPlacementPtr p = w.Create("interstitial");
    w.Seconds(0.3);
    ASSERT_TRUE(p->IsReady());
    ASSERT_TRUE(w.kit().ShowInterstitial(p));
    EXPECT_EQ(w.kit().displayer->shownMedia(), p->landscapePath);
    // The screen is upright and the picture is not: it keeps its shape at the full width, 720 by
    // 432, and leaves the rest of the height free.
    EXPECT_FLOAT_EQ(w.kit().displayer->currentPanel()->child(0)->rect.sizeDelta.y, 432);
}

TEST(OvixKitTest, TwoTapsInOneFrameOpenTheStoreOnceAndReportOneClick) {
    KitWorld w;
    w.Start();
    OvixPlacementPtr p = w.Create("interstitial");
    w.Seconds(0.3);
    ASSERT_TRUE(w.kit().ShowInterstitial(p));
    GameObject* panel = w.kit().displayer->currentPanel();
    GameObject* media = panel->child(0);
    // All three taps are sent with no frame between them, so the panel is still standing for each.
    // The first must settle the outcome: the second opens no second store page, and the one on
    // Close doesn't turn the click into a close.
    w.scene().events().TapOn(0, *media);
    w.scene().events().TapOn(0, *media);
    w.scene().events().TapOn(0, *panel->Find("Close"));
    w.Seconds(0.2);
    EXPECT_EQ(w.shell.Urls(), (std::vector<std::string>{"market://details?id=com.example.tank"}));
    EXPECT_EQ(w.Hits(kClick), 1);
    auto clicks = w.RequestsTo(kClick);
    EXPECT_EQ(clicks[0].form.back(), (std::pair<std::string, std::string>{"placementId", "5"}));
    // The ping carries the device id in a query built properly.
    auto pings = w.RequestsTo("/api/v2/go/tank");
    ASSERT_EQ(pings.size(), 1u);
    // Field 0 of the click report is the device id, so the ping and the report must name the same
    // device.
    EXPECT_EQ(pings[0].url, testing::kKitBase + "/go/tank?remote_click_id=" + clicks[0].form[0].second);
    EXPECT_FALSE(w.kit().displayer->currentPanel());
    std::vector<std::string> calls = w.Calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "DidClickOnAd:5"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "DidCloseAd:5"), 0);
}

TEST(OvixKitTest, AStoreThatDoesNotOpenReportsNoClick) {
    KitWorld w;
    // The shell now reports that it could not open the address. A click counts once the store has
    // opened, so none may be sent although the tap itself found its target.
    w.shell.SetResult(false);
    w.Start();
    OvixPlacementPtr p = w.Create("interstitial");
    w.Seconds(0.3);
    ASSERT_TRUE(w.kit().ShowInterstitial(p));
    ASSERT_TRUE(w.Tap("OvixPanelClicks.OnAdClick"));
    w.Seconds(0.2);
    EXPECT_EQ(w.Hits(kClick), 0);
}

TEST(OvixKitTest, AVideoPlaysWithOneImpressionAndEndsItsPanel) {
    KitWorld w;
    w.Start();
    OvixPlacementPtr p = w.Create("video");
    w.Seconds(0.3);
    ASSERT_TRUE(w.kit().ShowInterstitial(p));
    OvixDisplayer& d = *w.kit().displayer;
    ASSERT_TRUE(d.currentPanel());
    EXPECT_EQ(d.currentPanel()->name, "PanelFullscreenVideo");
    // Not on screen yet: no report, and the ad area waits for the picture.
    EXPECT_FALSE(w.Tap("OvixPanelClicks.OnAdClick") && w.Hits(kClick));
    EXPECT_EQ(w.Hits(kImpression), 0);
    w.Seconds(0.6);
    EXPECT_TRUE(d.player() && d.player()->isPlaying());
    EXPECT_EQ(w.Hits(kImpression), 1);
    // The clip runs out and takes its panel down without a tap. That end isn't reported as
    // DidCloseAd, so the list stops at DidShowAd.
    w.Seconds(2.2);
    EXPECT_FALSE(d.currentPanel());
    EXPECT_EQ(w.Calls(),
              (std::vector<std::string>{"SdkReady", "PlacementReady:7", "WillShowAd:7", "DidShowAd:7"}));
}

TEST(OvixKitTest, AVideoThatNeverPreparesCanBeClosedAtOnceAndIsTakenDownWithoutAReport) {
    for (bool closeAtOnce : {true, false}) {
        KitWorld w;
        // A file that downloads as a video but that the player cannot prepare in time.
        w.content.videoPrepareSeconds = 1000;
        w.Build();
        w.Start();
        OvixPlacementPtr p = w.Create("video");
        w.Seconds(0.3);
        ASSERT_TRUE(w.kit().ShowInterstitial(p));
        w.Frames(1);
        // Two ways out of the same state: a close tap after one frame, or no tap, where the kit
        // gives up by itself within about three seconds. Both must end alike, with no impression
        // and DidCloseAd as the last call.
        if (closeAtOnce) {
            EXPECT_TRUE(w.Tap("OvixPanelClicks.OnVoidClick"));
            w.Frames(1);
        } else {
            w.Seconds(3.1);
        }
        EXPECT_FALSE(w.kit().displayer->currentPanel()) << closeAtOnce;
        EXPECT_EQ(w.Hits(kImpression), 0);
        EXPECT_EQ(w.Calls().back(), "DidCloseAd:7");
        // An empty currentPanel could also mean that the displayer merely forgot the panel; this
        // shows that the object has left the scene.
        EXPECT_EQ(w.scene().FindByName("PanelFullscreenVideo"), nullptr);
    }
}

TEST(OvixKitTest, AfterEveryPlacementOfANameWasSeenTheNextShowStartsAgain) {
    KitWorld w;
    json& placements = w.server.answer["results"]["interstitials"][0]["placements"];
    // A copy under the same name with another id, so "interstitial" now stands for two placements,
    // 5 and 6.
    json second = placements[0];
    second["id"] = 6;
    placements.push_back(second);
    w.Start();
    OvixPlacementPtr p = w.Create("interstitial");
    w.Seconds(0.3);
    std::set<int> shown;
    // The same p is passed each time, and the kit picks an unseen placement of that name. Two
    // rounds use up 5 and 6 in either order, hence the set; the third finds both seen and must
    // still show one. Each round closes its panel, since a show is refused while one is up.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(w.kit().ShowInterstitial(p)) << i;
        shown.insert(w.kit().displayer->currentPlacement()->ID);
        ASSERT_TRUE(w.Tap("OvixPanelClicks.OnVoidClick"));
        w.Frames(2);
        if (i == 1) {
            EXPECT_EQ(shown, (std::set<int>{5, 6}));
        }
    }
    EXPECT_EQ(w.Hits(kImpression), 3);
}

TEST(OvixKitTest, NativesDeliverAtMostWhatExistsOnceAndCountReadinessOncePerPlacement) {
    KitWorld w;
    w.Start();
    OvixPlacementPtr native = w.Create("native", true);
    ASSERT_TRUE(native);
    // Shared and captured by value, because the kit holds the callback until the icons have
    // arrived and calls it later.
    auto deliveries = std::make_shared<std::vector<std::size_t>>();
    auto record = [deliveries](OvixPlacement&, std::vector<OvixPlacement::AppInfos> cards) {
        deliveries->push_back(cards.size());
        for (auto& c : cards) EXPECT_NE(c.icon, 0);
    };
    // Asked before the icons arrive, twice (the newer request replaces the older), and for more
    // cards than exist.
    w.kit().GetNativeInfos(native, 2, record);
    w.kit().GetNativeInfos(native, 5, record);
    EXPECT_TRUE(deliveries->empty());
    w.Seconds(0.3);
    // A single entry means that just one of the two requests was answered. The newer asked for
    // five cards and got the two that exist, and each card made one impression.
    EXPECT_EQ(*deliveries, (std::vector<std::size_t>{2}));
    EXPECT_EQ(w.Hits(kImpression), 2);
    for (auto& p : w.kit().nativePlacements) {
        EXPECT_TRUE(p->seen);
    }
    // Ready ones answer at once; seen ones fill up.
    w.kit().GetNativeInfos(native, 1, record);
    EXPECT_EQ(deliveries->back(), 1u);
    // A card click opens its store; the farm's "null" link sends no ping.
    OvixPlacement::AppInfos card;
    // The store id is enough for the kit to find the app of a clicked card. An id that no native
    // has, as further down, adds no click.
    card.storeId = "com.example.farm";
    w.kit().HandleNativeClick(card);
    w.Seconds(0.1);
    EXPECT_EQ(w.Hits(kClick), 1);
    EXPECT_EQ(w.shell.Urls().back(), "market://details?id=com.example.farm");
    card.storeId = "com.example.none";
    w.kit().HandleNativeClick(card);
    w.Seconds(0.1);
    EXPECT_EQ(w.Hits(kClick), 1);
}

TEST(OvixKitTest, RetryIdsTravelOnceAndAreKeptAcrossAFailedReport) {
    KitWorld w;
    w.Start();
    OvixTracker& t = *w.kit().tracker;
    OvixPlacement p5, p7, p9;
    p5.ID = 5, p7.ID = 7, p9.ID = 9;
    w.server.faults[kImpression] = Fault(500);
    t.TrackImpressions({&p5, &p7});
    w.Frames(1);
    // A failed report moves its ids to the retry set, which the next impression report takes
    // along.
    EXPECT_EQ(t.retryImpressionIDs(), (std::set<int>{5, 7}));
    // A 200 whose answer is not a boolean success fails too.
    for (std::string body :
         {R"({"success":"true"})", R"({"message":"\"success\":true"})", "\"success\":true"}) {
        w.server.faults[kImpression] = Fault(200, body);
        t.TrackImpression(p9);
        w.Frames(1);
        EXPECT_EQ(t.retryImpressionIDs(), (std::set<int>{5, 7, 9})) << body;
    }
    w.server.faults.erase(kImpression);
    w.http.ClearRequests();
    // Answers are held back, so the first report stays in flight while the second is made. The
    // first carries its own id 9, then the waiting 5 and 7, without repeating 9. The second
    // carries just 5, for its own new impression, and leaves 7 and 9 to the report under way.
    w.http.Hold(true);
    t.TrackImpression(p9);
    // A report made while one is in flight does not carry its ids again.
    t.TrackImpression(p5);
    auto reports = w.RequestsTo(kImpression);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(FieldValues(reports[0], 5), (std::vector<std::string>{"9", "5", "7"}));
    EXPECT_EQ(FieldValues(reports[1], 5), (std::vector<std::string>{"5"}));
    w.http.Hold(false);
    w.Frames(1);
    EXPECT_TRUE(t.retryImpressionIDs().empty());
    EXPECT_TRUE(t.inFlightIDs().empty());
}

TEST(OvixKitTest, TheTrackerKeepsItsLastGoodAddresses) {
    KitWorld w;
    w.Start();
    OvixTracker& t = *w.kit().tracker;
    // Both addresses are refused, one for plain http to a foreign host and one for its scheme, and
    // the ones from the server's answer stay in force.
    t.SetURLs("http://evil.example/seen", "javascript:x");
    EXPECT_EQ(t.impressionURL(), testing::kKitBase + "/impression");
    EXPECT_EQ(t.clickURL(), testing::kKitBase + "/click");
    // An address that already has a query is continued with "&", otherwise "?" opens one. The id
    // is escaped, since its own "&" would start another parameter: "id 1&2" becomes id%201%262.
    EXPECT_EQ(OvixTracker::ClickPingURL("https://a.example/go?x=1", "id 1&2"),
              "https://a.example/go?x=1&remote_click_id=id%201%262");
    EXPECT_EQ(OvixTracker::ClickPingURL("https://a.example/go", "abc"),
              "https://a.example/go?remote_click_id=abc");
}

}  // namespace
}  // namespace mf

namespace mf {
namespace {

TEST(OvixKitSquareTest, SquareVideosAreReadyEachReportTheirImpressionAndTheirClick) {
    testing::KitWorld w;
    json square = w.server.answer["results"]["interstitials"][0];
    square["call_to_action"] = "Play";
    square["video_title"] = "Roll out";
    square["video_app_name"] = "Tank Rush";
    square["urgent"] = 1;
    // json::array is spelled out because nlohmann's json otherwise guesses between object and
    // array from the braces. Both entries name the same clip, which is why one download below must
    // make both ready.
    square["placements"] =
        json::array({{{"id", 21},
                      {"type", "square"},
                      {"layout", "SQUARE"},
                      {"media", {{"url_video", testing::kKitBase + "/media/tank/clip.mp4"}}}},
                     {{"id", 22},
                      {"type", "square"},
                      {"layout", "SQUARE"},
                      {"media", {{"url_video", testing::kKitBase + "/media/tank/clip.mp4"}}}}});
    w.server.answer["results"]["square_videos"] = json::array({square});
    w.Start();
    OvixPlacementPtr p = w.kit().CreateSquareVideoPlacement("square");
    ASSERT_TRUE(p);
    w.Seconds(0.3);
    EXPECT_EQ(w.Calls(), (std::vector<std::string>{"SdkReady", "PlacementReady:21", "PlacementReady:22"}));
    EXPECT_EQ(w.Hits("/api/v2/media/tank/clip.mp4"), 1);
    std::optional<OvixPlacement::SquareInfos> infos = w.kit().GetSquareVideoInfos(p);
    ASSERT_TRUE(infos);
    EXPECT_EQ(infos->button, "Play");
    EXPECT_TRUE(infos->exclamation);
    // The host gets the path of the downloaded file to play, not the server's address.
    EXPECT_EQ(infos->video_url, p->videoPath);
    w.Frames(1);
    EXPECT_EQ(w.Hits("/api/v2/impression"), 1);
    w.kit().HandleVideoClick(*infos);
    w.Frames(1);
    EXPECT_EQ(w.Hits("/api/v2/click"), 1);
}

TEST(OvixKitSquareTest, TheDeveloperButtonStartsTheKitAndThenShowsItsPlacement) {
    testing::KitWorld w;
    EXPECT_EQ(w.kit().state, OvixManager::SDK_STATE::NONE);
    // The same button is pressed three times and acts by the kit's state: the first press takes it
    // from NONE to READY. The pause after the second gives the placement time to download its
    // media, and the panel must stand right after the third press, without another frame.
    ASSERT_TRUE(w.Tap("OvixDevHost.OnClick_Kit"));
    w.Seconds(0.3);
    EXPECT_EQ(w.kit().state, OvixManager::SDK_STATE::READY);
    ASSERT_TRUE(w.Tap("OvixDevHost.OnClick_Kit"));
    w.Seconds(0.3);
    ASSERT_TRUE(w.Tap("OvixDevHost.OnClick_Kit"));
    ASSERT_TRUE(w.kit().displayer->currentPanel());
    EXPECT_EQ(w.kit().displayer->currentPlacement()->name, "interstitial");
}

}  // namespace
}  // namespace mf
