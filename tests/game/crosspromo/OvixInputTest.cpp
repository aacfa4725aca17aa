// The kit's outside input: server addresses, media names, the campaign answer and its cache, the
// device id, and downloaded pictures.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>

#include "engine/Device.h"
#include "engine/ImageDecode.h"
#include "engine/Log.h"
#include "engine/MemoryStore.h"
#include "game/crosspromo/OvixCache.h"
#include "game/crosspromo/OvixDownloader.h"
#include "game/crosspromo/OvixImageDownloader.h"
#include "game/crosspromo/OvixTools.h"
#include "tests/game/crosspromo/KitWorld.h"
#include "tests/support/MediaFiles.h"

namespace mf {
namespace {

using json = nlohmann::json;
using OvixTools::MediaKind;

// TEST_F tests run between these two calls with the log echo off. Echo is switched through static
// calls on Log, so the setting would outlast the test; TearDown puts it back, and googletest runs
// TearDown even when a fatal ASSERT has ended the test body early.
class OvixInputTest : public ::testing::Test {
  protected:
    void SetUp() override { Log::SetEcho(false); }
    void TearDown() override { Log::SetEcho(true); }
};

TEST(OvixAddressTest, OnlyHttpsOrLoopbackHttpAddressesWithoutControlCharactersPass) {
    struct Case {
        std::string url;
        bool allowed;
    } cases[] = {
        {"https://kit.example/api/v2", true},
        {"HTTPS://kit.example/a.png?x=1", true},
        {"http://127.0.0.1:8080/api", true},
        {"http://localhost/api", true},
        {"http://[::1]:99/x", true},
        {"http://kit.example/api", false},
        {"http://127.0.0.1.evil.example/api", false},
        {"http://user@127.0.0.1/api", false},
        {"https://user:pw@kit.example/", false},
        {"ftp://kit.example/a.png", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https:///path", false},
        {"https://kit.example/a b.png", false},
        {"https://kit.example/a\r\nHost: x", false},
        {"https://kit.example/a\\..\\b", false},
        {std::string("https://kit.example/\0x", 21), false},
        {"", false},
        {"https://kit.example/" + std::string(OvixTools::kMaxAddressLength, 'a'), false},
    };
    for (const Case& c : cases) EXPECT_EQ(OvixTools::IsAllowedAddress(c.url), c.allowed) << c.url;
}

TEST(OvixMediaNameTest, NamesComeFromAHashOfTheWholeAddressAndStayInsideTheFolder) {
    const std::filesystem::path folder = "/data/.OvixTemp";
    // These addresses try to steer the file name through dots, a trailing slash, query text and
    // percent escapes. Others differ in one part: the same icon.png on two hosts, and with and
    // without a fragment. Equal names for such a pair would show that this part is left out of the
    // hash.
    const std::string hostile[] = {"https://a.example/..",
                                   "https://a.example/media/",
                                   "https://a.example/icon.png?v=../../prefs.db",
                                   "https://a.example/%2e%2e%2fprefs.db",
                                   "https://a.example/..%2F..%2Fprefs.db",
                                   "https://a.example/icon.png",
                                   "https://b.example/icon.png",
                                   "https://a.example/icon.png#frag",
                                   "https://a.example/x.exe",
                                   "https://a.example/clip.MP4"};
    std::set<std::string> names;
    for (const std::string& url : hostile) {
        for (MediaKind kind : {MediaKind::Icon, MediaKind::Video}) {
            std::string name = OvixTools::FilenameFromURL(url, kind);
            EXPECT_EQ(name.find('/'), std::string::npos) << url;
            EXPECT_EQ(name.find(".."), std::string::npos) << url;
            auto path = OvixTools::MediaPath(folder, url, kind);
            // Fatal, because the optional is dereferenced on the next line.
            ASSERT_TRUE(path) << url;
            EXPECT_EQ(path->parent_path(), folder) << url;
        }
        // Just the icon name goes into the set, once per address, so ten addresses must leave ten
        // names. One collision would leave nine and fail the size check after the loop; adding the
        // video names here as well would break that comparison.
        names.insert(OvixTools::FilenameFromURL(url, MediaKind::Icon));
    }
    // Two apps' "icon.png" (and every other address) get names of their own.
    EXPECT_EQ(names.size(), std::size(hostile));
    // A name is 32 characters followed by its extension, so substr(32) yields the extension alone.
    // The media kind has a say in it: .exe gives way to .png for an icon, .MP4 is lowered to .mp4
    // for a video, and .jpeg is kept for a picture.
    EXPECT_EQ(OvixTools::FilenameFromURL("https://a.example/x.exe", MediaKind::Icon).substr(32), ".png");
    EXPECT_EQ(OvixTools::FilenameFromURL("https://a.example/clip.MP4", MediaKind::Video).substr(32), ".mp4");
    EXPECT_EQ(OvixTools::FilenameFromURL("https://a.example/p.jpeg", MediaKind::Picture).substr(32), ".jpeg");
    // Inside means directly inside. A path that climbs out through ".." is refused, and so is one
    // that lies a folder deeper, in line with the parent_path check in the loop above.
    EXPECT_FALSE(OvixTools::IsInsideFolder(folder, folder / ".." / "prefs.db"));
    EXPECT_FALSE(OvixTools::IsInsideFolder(folder, folder / "sub" / "x.png"));
    // SHA-256 works on blocks of 64 bytes. "abc" and its padding fit into one block, while 64
    // letters fill a block exactly and push the padding and the length into a second one, so the
    // two inputs cover different paths through the padding.
    EXPECT_EQ(OvixTools::Sha256Hex("abc"),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(OvixTools::Sha256Hex(std::string(64, 'a')),
              "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb");
}

TEST_F(OvixInputTest, TheSelfMadeDeviceIdHasItsShapeComesFromEntropyAndAWrongStoredOneIsMadeAgain) {
    MemoryStore store;
    DeviceInfo device = DeviceInfo::Phone();
    // With an empty store the id is made and saved under "udid"; the second call must then return
    // the saved one. Without that, the server would see a new device at each call.
    std::string first = OvixTools::GetUDID(&store, device);
    EXPECT_TRUE(OvixTools::IsWellFormedUDID(first)) << first;
    EXPECT_EQ(first.substr(0, 2), "mf");
    EXPECT_EQ(store.GetString("udid"), first);
    EXPECT_EQ(OvixTools::GetUDID(&store, device), first);
    // Not the game's seeded draw: two fresh ids differ.
    EXPECT_NE(OvixTools::MakeUDID(), OvixTools::MakeUDID());
    // Each damaged value is written straight into the store, in place of the good id from the
    // round before. The last two start with the right "mf", so the prefix alone must not be
    // enough. The replacement has to be stored as well as returned, or the next call would make
    // yet another id.
    for (const char* damaged :
         {"", "short", "mf!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!", "mfAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"}) {
        store.SetString("udid", damaged);
        std::string id = OvixTools::GetUDID(&store, device);
        EXPECT_TRUE(OvixTools::IsWellFormedUDID(id)) << damaged;
        EXPECT_EQ(store.GetString("udid"), id);
    }
    // The store still holds a well-formed id from the loop above, so this shows that an id given
    // by the platform goes before a stored one.
    device.uniqueId = "platform-id";
    EXPECT_EQ(OvixTools::GetUDID(&store, device), "platform-id");
}

TEST(OvixDeviceInfoTest, LanguageCountryAndDeviceKindFollowTheKitsRules) {
    DeviceInfo d = DeviceInfo::Phone();
    // The rows cover old or narrower codes that are mapped (iw to he, in to id, nb to no), upper
    // case that is lowered, and unknown or empty codes, which fall back to en.
    struct Lang {
        const char* in;
        const char* out;
    } langs[] = {{"fr", "fr"}, {"iw", "he"}, {"nb", "no"}, {"in", "id"},
                 {"xx", "en"}, {"", "en"},   {"ZH", "zh"}};
    for (auto l : langs) {
        d.language = l.in;
        EXPECT_EQ(OvixTools::GetLanguage(d), l.out) << l.in;
    }
    // A region is taken over when it is two letters, as DE is. Empty text, three letters, a lone
    // digit and a digit mixed with a letter all end as US.
    struct Region {
        const char* in;
        const char* out;
    } regions[] = {{"DE", "DE"}, {"", "US"}, {"USA", "US"}, {"4", "US"}, {"1A", "US"}};
    for (auto r : regions) {
        d.region = r.in;
        EXPECT_EQ(OvixTools::GetCountry(d), r.out) << r.in;
    }
    EXPECT_FALSE(OvixTools::IsTablet(DeviceInfo::Phone()));
    EXPECT_TRUE(OvixTools::IsTablet(DeviceInfo::Tablet()));
    // The screen and other values stay those of the tablet and just the model changes, so the
    // model name alone is enough to turn the answer to "not a tablet".
    d = DeviceInfo::Tablet();
    d.model = "iPhone 15";
    EXPECT_FALSE(OvixTools::IsTablet(d));
}

TEST_F(OvixInputTest, ABadEntryIsSkippedAndTheRestOfTheAnswerKept) {
    json answer = testing::KitAnswer();
    // A reference into the answer, so the assignment to apps further down replaces the list inside
    // it. The variants start from good, which is a copy, and changing one leaves the others alone.
    json& apps = answer["results"]["interstitials"];
    json good = apps[0];
    json wrongTypes = good;
    wrongTypes["title"] = 12;
    json noIcon = good;
    noIcon.erase("icon");
    json httpIcon = good;
    httpIcon["icon"] = "http://evil.example/icon.png";
    json entries = good;
    entries["storeId"] = "com.example.entries";
    // Of these nine entries just id 13 survives. It has an empty media object, like id 11 has
    // none, but its layout is app_page, which needs no medium; the lower-case layout comes back as
    // APP_PAGE. 1e20 is a number but doesn't fit an int, the address of id 12 contains a line
    // break, and 42 is no object.
    entries["placements"] =
        json::array({{{"type", "interstitial"}, {"layout", "FULLSCREEN"}},  // no id
                     {{"id", "5"}, {"type", "interstitial"}},               // id a text
                     {{"id", 1e20}, {"type", "x"}, {"layout", "FULLSCREEN"}},
                     {{"id", 9}, {"type", "x"}, {"layout", "sideways"}},
                     {{"id", 10}, {"type", "x"}},                            // no layout
                     {{"id", 11}, {"type", "x"}, {"layout", "FULLSCREEN"}},  // no medium
                     {{"id", 12},
                      {"type", "x"},
                      {"layout", "FULLSCREEN"},
                      {"media", {{"url_video", "https://kit.test/a\nb.mp4"}}}},
                     {{"id", 13}, {"type", "ok"}, {"layout", "app_page"}, {"media", json::object()}},
                     42});
    // These faults sit in fields an app can do without, so the app is kept and each bad value
    // falls back: links to empty text, rating and ratingCount to 0. The line break in the title
    // becomes a space, which keeps the title on one line when it is logged.
    json badLinks = good;
    badLinks["storeId"] = "com.example.links";
    badLinks["link"] = "javascript:alert(1)";
    badLinks["impression_link"] = "http://tracker.example/seen";
    badLinks["rating"] = "five";
    badLinks["ratingCount"] = -3;
    badLinks["title"] = "Line one\nFake log line";
    apps = json::array({wrongTypes, noIcon, httpIcon, entries, badLinks, "not an app", nullptr});
    answer["results"]["link_click"] = "http://plain.example/click";
    std::string error;
    auto config = OvixDownloader::ParseConfigBody(answer.dump(), error);
    ASSERT_TRUE(config) << error;
    // Seven elements went in. The number as title, the missing icon, the http icon, the plain text
    // and the null each cost their whole app, which leaves entries and badLinks, in their order.
    // The size check is fatal because both are indexed below.
    ASSERT_EQ(config->interstitials.size(), 2u);
    EXPECT_EQ(config->interstitials[0].storeId, "com.example.entries");
    ASSERT_EQ(config->interstitials[0].placements.size(), 1u);
    EXPECT_EQ(config->interstitials[0].placements[0].id, 13);
    EXPECT_EQ(config->interstitials[0].placements[0].layout, "APP_PAGE");
    const auto& links = config->interstitials[1];
    EXPECT_EQ(links.link, "");
    EXPECT_EQ(links.impression_link, "");
    EXPECT_EQ(links.rating, 0);
    EXPECT_EQ(links.ratingCount, 0);
    EXPECT_EQ(links.title, "Line one Fake log line");
    EXPECT_EQ(config->link_click, "");
    EXPECT_EQ(config->link_impression, "https://kit.test/api/v2/impression");
    EXPECT_EQ(config->natives.size(), 2u);
}

TEST_F(OvixInputTest, AnAnswerThatIsNotASuccessOrNotAnObjectGivesNoConfiguration) {
    // Success must be the boolean true: the text "true" and the number 1 don't count. Results must
    // be an object, and a list inside it must be an array when it is present.
    const std::string bodies[] = {"",
                                  "<html>portal</html>",
                                  "[1,2]",
                                  R"({"success":"true","results":{}})",
                                  R"({"success":1,"results":{}})",
                                  R"({"success":false,"results":{}})",
                                  R"({"results":{}})",
                                  R"({"success":true})",
                                  R"({"success":true,"results":[]})",
                                  R"({"success":true,"results":{"natives":{}}})",
                                  R"({"success":true,"results":{"interstitials":"x"}})"};
    for (const std::string& body : bodies) {
        // Declared inside the loop, so a message left by an earlier body can't satisfy the check
        // that this one gave a reason.
        std::string error;
        EXPECT_FALSE(OvixDownloader::ParseConfigBody(body, error)) << body;
        EXPECT_FALSE(error.empty()) << body;
    }
    std::string error;
    EXPECT_FALSE(
        OvixDownloader::ParseConfigBody(std::string(OvixDownloader::kMaxAnswerBytes + 1, ' '), error));
}

TEST_F(OvixInputTest, CapsHoldOnAppsEntriesAndTexts) {
    json answer = testing::KitAnswer();
    // Copied before the natives list is emptied below; afterwards there would be no app left to
    // copy.
    json app = answer["results"]["natives"][0];
    app["placements"] = json::array();
    // 100 apps with 100 entries each make 10,000 entries, to press on the caps per app, per list
    // and in total at once. The entries have no layout or media, which a native can do without.
    for (int i = 0; i < 100; ++i) app["placements"].push_back({{"id", i}, {"type", "native"}});
    answer["results"]["natives"] = json::array();
    for (int i = 0; i < 100; ++i) answer["results"]["natives"].push_back(app);
    json longTitle = app;
    longTitle["title"] = std::string(OvixDownloader::kMaxTextLength + 1, 'x');
    answer["results"]["natives"][0] = longTitle;
    std::string error;
    auto config = OvixDownloader::ParseConfigBody(answer.dump(), error);
    ASSERT_TRUE(config) << error;
    EXPECT_LE(config->natives.size(), OvixDownloader::kMaxApps);
    std::size_t total = 0;
    for (const auto& a : config->natives) {
        EXPECT_LE(a.placements.size(), OvixDownloader::kMaxEntriesPerApp);
        // The over-long title may be cut or its app dropped; either keeps this bound.
        EXPECT_LE(a.title.size(), OvixDownloader::kMaxTextLength);
        total += a.placements.size();
    }
    EXPECT_LE(total, OvixDownloader::kMaxPlacements);
    // Without this, a parser that threw everything away would meet all the upper bounds above.
    EXPECT_GT(total, 0u);
}

TEST_F(OvixInputTest, TheCacheKeepsTheCheckedConfigurationAndRefusesADamagedOne) {
    MemoryStore store;
    OvixCache cache(&store);
    std::string error;
    auto config = OvixDownloader::ParseConfigBody(testing::KitAnswer().dump(), error);
    ASSERT_TRUE(config);
    cache.WriteConfigToCache(*config);
    auto back = cache.Load();
    ASSERT_TRUE(back);
    EXPECT_EQ(OvixDownloader::ToJson(*back), OvixDownloader::ToJson(*config));
    const std::string damaged[] = {"{not json", "[]", R"({"natives":[],"interstitials":[]})",
                                   R"({"natives":[{"x":1}]})",
                                   R"({"natives":[],"interstitials":[{"icon":"ftp://x"}]})"};
    for (const std::string& text : damaged) {
        // Written past WriteConfigToCache, straight under the cache's key, as damage would be.
        // Load must check the content again and not just the syntax: well-formed JSON with two
        // empty lists, or with an ftp icon, is refused too.
        store.SetString(OvixCache::kKey, text);
        EXPECT_FALSE(cache.Load()) << text;
    }
}

TEST(OvixMediaCheckTest, OnlyWholePicturesAndVideosOfTheirKindAndSizePass) {
    std::string png = test::MakePng(40, 30);
    std::string jpeg = test::MakeJpeg(40, 30);
    std::string error;
    // Shows first that the generated pictures decode whole, so that the refusal of their cut
    // halves below is due to the cut.
    auto decoded = DecodeImage(png, {}, error);
    ASSERT_TRUE(decoded) << error;
    EXPECT_EQ(decoded->width, 40);
    EXPECT_EQ(decoded->height, 30);
    ASSERT_TRUE(DecodeImage(jpeg, {}, error)) << error;
    // The bytes decide, together with the kind asked for: a good video fails as an icon and a good
    // picture fails as a video. The 5000 x 1 picture is intact and small in bytes, and is refused
    // for its width.
    struct Case {
        const char* what;
        std::string bytes;
        MediaKind kind;
        bool passes;
    } cases[] = {
        {"png icon", png, MediaKind::Icon, true},
        {"jpeg picture", jpeg, MediaKind::Picture, true},
        {"cut png", png.substr(0, png.size() / 2), MediaKind::Icon, false},
        {"cut jpeg", jpeg.substr(0, jpeg.size() / 2), MediaKind::Picture, false},
        {"portal page", "<html><body>Sign in to the Wi-Fi</body></html>", MediaKind::Icon, false},
        {"empty", "", MediaKind::Picture, false},
        {"video as icon", test::MakeVideo(), MediaKind::Icon, false},
        {"video", test::MakeVideo(), MediaKind::Video, true},
        {"picture as video", png, MediaKind::Video, false},
        {"huge sides", test::MakePng(5000, 1), MediaKind::Picture, false},
        {"over the icon size", std::string(OvixImageDownloader::kMaxIconBytes + 1, 'x'), MediaKind::Icon,
         false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OvixImageDownloader::CheckMedia(c.bytes, c.kind, error), c.passes) << c.what;
}

}  // namespace
}  // namespace mf
