/*
 * Drives campaign data from configuration to screen to report. Init builds the helper components,
 * and both the cached and the fetched configuration pass through ParseConfig and
 * SetLoadedPlacements into three lists, one per kind. The state field gates the host's calls:
 * making, showing or asking for placements is refused while it is NONE or LOADING. The host's
 * placement serves mainly as a name, since the show and info calls pick among the listed
 * placements that share it. The seen flag rotates that choice, and clicks are matched back to a
 * listed placement before the store opens and the click is reported.
 */
#include "game/crosspromo/OvixManager.h"

#include <algorithm>
#include <set>

#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Services.h"
#include "engine/Shell.h"
#include "game/crosspromo/OvixImageDownloader.h"
#include "game/crosspromo/OvixLogs.h"
#include "game/crosspromo/OvixTools.h"
#include "game/crosspromo/OvixTracker.h"

namespace mf {
namespace {

using Level = OvixLogs::LogLevel;
using Type = OvixPlacement::OvixPlacementType;

// Copies the app's details into each placement, so one app with three entries yields three
// independent placements. The name the host looks up later is the entry's type, not its id. The
// card's icon sprite is not set here; ChooseNativePlacements fills it in on the copy it delivers.
OvixPlacementPtr MakePlacement(const OvixDownloader::App& app, const OvixDownloader::PlacementEntry& entry,
                               Type type) {
    auto p = std::make_shared<OvixPlacement>();
    p->ID = entry.id;
    p->name = entry.type;
    p->type = type;
    p->iconURL = app.icon;
    OvixPlacement::AppInfos& infos = p->appInfos;
    infos.title = app.title;
    infos.link = app.link;
    infos.impression_link = app.impression_link;
    infos.iconURL = app.icon;
    infos.storeId = app.storeId;
    infos.developer = app.developer;
    infos.version = app.version;
    infos.rating = app.rating;
    infos.ratingCount = app.ratingCount;
    infos.description = app.description;
    return p;
}

const char* kNotInitialised = "You have to call OvixManager.init before anything else";

}  // namespace

// The first instance to wake keeps the static pointer. A later one only logs and stays alive
// without being reachable through Instance.
void OvixManager::Awake() {
    if (Instance && Instance != this) {
        Log::Line("OvixManager: An instance of this singleton already exists.");
        return;
    }
    Instance = this;
}

// Only the instance that holds the pointer clears it, so destroying a duplicate leaves the working
// manager reachable.
void OvixManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

std::string OvixManager::MediaFolder() const {
    if (services().dataDir.empty()) return {};
    return (std::filesystem::path(services().dataDir) / ".OvixTemp").string();
}

// The result is used directly as an index, so count must be at least 1; the callers check for an
// empty list first. Without a random service the pick is 0, the first element.
int OvixManager::Draw(int count) {
    Random* random = services().random;
    return random ? random->Range(0, count) : 0;
}

// The state leaves NONE at the first call and no code here sets it back, so the kit starts at most
// once per instance, even if loading fails. The helpers are built before the cache is read because
// parsing a cached configuration already uses the tracker and the image downloader.
void OvixManager::Init(std::shared_ptr<OvixDelegate> userDelegate) {
    if (state != SDK_STATE::NONE) {
        OvixLogs::LogError("You already called OvixManager.Init!");
        return;
    }
    state = SDK_STATE::LOADING;
    nativePlacements.clear();
    fullscreenPlacements.clear();
    squarePlacements.clear();
    cache = std::make_unique<OvixCache>(services().store);
    ovixdelegate = std::move(userDelegate);

    DeviceInfo device = services().device ? *services().device : DeviceInfo::Phone();
    downloader = gameObject().AddComponent<OvixDownloader>();
    downloader->baseURL = baseURL;
    downloader->udid = OvixTools::GetUDID(services().store, device);
    downloader->device = OvixTools::IsTablet(device) ? "tablet" : "phone";
    downloader->lang = OvixTools::GetLanguage(device);
    downloader->country = OvixTools::GetCountry(device);
    imageDownloader = gameObject().AddComponent<OvixImageDownloader>();
    imageDownloader->folder = MediaFolder();
    tracker = gameObject().AddComponent<OvixTracker>();
    tracker->downloader = downloader;
    displayer = gameObject().AddComponent<OvixDisplayer>();
    displayer->fullscreenPanelTemplate = fullscreenPanelTemplate;
    displayer->fullscreenVideoTemplate = fullscreenVideoTemplate;
    displayer->videoSettings = videoSettings;
    displayer->maxPrepareSeconds = maxVideoPrepareSeconds;
    displayer->imageDownloader = imageDownloader;
    displayer->onAdClick = [this](const OvixPlacementPtr& p) { HandleClickedAd(p); };
    displayer->onCloseClick = [this](const OvixPlacementPtr& p) { HandleClosedAd(p); };
    // A video that cannot play leaves the screen as a close would, so the host resumes its game;
    // it was never shown, so nothing is reported.
    displayer->onVideoFailed = [this](const OvixPlacementPtr& p) { HandleClosedAd(p); };
    OvixLogs::Log(std::string("Ovixdisplayer is ready ") + (fullscreenPanelTemplate ? "true" : "false"),
                  Level::ALL_EVENTS);

    // Set before the server is asked: after a usable cache, HandleLoadingEnd finds the flag true
    // and does not announce readiness a second time.
    readySent = LoadPlacementsFromCache();
    OvixLogs::Log("Using Android ID for this session", Level::FEW_EVENTS);
    downloader->appId = androidAppID;
    // An id of 0 or below only stops the request. Cached placements loaded just above stay in use,
    // and the host still hears SdkReady for them below.
    if (androidAppID <= 0) {
        OvixLogs::LogError(
            "You didn't specify any appID for this platform (or used 0), ovixkit won't initialize");
    } else if (!OvixTools::IsAllowedAddress(baseURL)) {
        OvixLogs::LogError("The kit's server address is not an https address; no request is sent");
    } else {
        downloader->LoadConfig(
            [this](std::optional<OvixDownloader::MyConfig> config) { OnConfig(std::move(config)); });
    }
    // Announced last, so a host that creates placements from inside SdkReady finds every helper
    // wired and the state already READY_CACHE.
    if (readySent && ovixdelegate) ovixdelegate->SdkReady();
}

// Returns true only when a stored configuration exists and each of its placements loaded its media
// from disk. An empty stored list counts as loaded, because nothing in it can fail.
bool OvixManager::LoadPlacementsFromCache() {
    OvixLogs::Log("Checking cache...", Level::ALL_EVENTS);
    std::optional<OvixDownloader::MyConfig> config = cache ? cache->Load() : std::nullopt;
    if (!config) {
        OvixLogs::Log("No cache found", Level::ALL_EVENTS);
        return false;
    }
    OvixLogs::Log("Found previous JSON, loading it", Level::ALL_EVENTS);
    std::vector<OvixPlacementPtr> list = ParseConfig(*config, true);
    bool all = true;
    // Every placement is asked, even after one has failed.
    for (auto& p : list) all = imageDownloader->LoadFromCache(*p) && all;
    SetLoadedPlacements(std::move(list), false);
    // With three cached placements and one missing its media, the state stays LOADING: the host is
    // not told yet, and the server's answer will replace the whole list.
    if (all) state = SDK_STATE::READY_CACHE;
    return all;
}

// The order matters. The configuration is parsed and cached before it is moved away, it is stored
// before HandleLoadingEnd because PruneMedia reads it, and the lists are set while the state can
// still be READY_CACHE, which SetLoadedPlacements checks.
void OvixManager::OnConfig(std::optional<OvixDownloader::MyConfig> config) {
    if (!config) {
        HandleLoadingFailed();
        return;
    }
    std::vector<OvixPlacementPtr> list = ParseConfig(*config, false);
    WriteConfigToCache(*config);
    lastServerConfig_ = std::move(config);
    SetLoadedPlacements(std::move(list), true);
    HandleLoadingEnd();
}

void OvixManager::WriteConfigToCache(const OvixDownloader::MyConfig& config) {
    if (cache) cache->WriteConfigToCache(config);
}

void OvixManager::AddTrackingURLs(const std::string& impression, const std::string& click) {
    if (tracker) tracker->SetURLs(impression, click);
}

// Builds the placements without touching the manager's lists, but it does pass the report
// addresses to the tracker at once. A server answer therefore updates those addresses even when
// its placements are held back for the next start.
std::vector<OvixPlacementPtr> OvixManager::ParseConfig(const OvixDownloader::MyConfig& config,
                                                       bool fromCache) {
    AddTrackingURLs(config.link_impression, config.link_click);
    std::vector<OvixPlacementPtr> out;
    auto report = [&](std::size_t count, const char* what) {
        OvixLogs::Log((fromCache ? "Loaded " : "Found ") + std::to_string(count) + " " + what +
                          (fromCache ? " placements from cache" : " placements"),
                      Level::ALL_EVENTS);
    };
    std::size_t count = 0;
    for (const auto& app : config.interstitials)
        for (const auto& entry : app.placements) {
            // Interstitial entries with another layout are dropped and not counted in the log.
            if (entry.layout != "FULLSCREEN") continue;
            OvixPlacementPtr p = MakePlacement(app, entry, Type::FULLSCREEN);
            // A video entry leaves its image addresses unset, since a placement waits for each
            // address it has. A video interstitial is thus ready with its icon and video alone.
            if (!entry.url_video.empty()) {
                p->videoURL = entry.url_video;
            } else {
                p->portraitURL = entry.url_portrait;
                p->landscapeURL = entry.url_landscape;
            }
            out.push_back(std::move(p));
            ++count;
        }
    report(count, "interstitial");
    count = 0;
    for (const auto& app : config.natives)
        for (const auto& entry : app.placements) {
            out.push_back(MakePlacement(app, entry, Type::NATIVE));
            ++count;
        }
    report(count, "native");
    count = 0;
    for (const auto& app : config.square_videos)
        for (const auto& entry : app.placements) {
            OvixPlacementPtr p = MakePlacement(app, entry, Type::SQUARE);
            p->squareInfos.title = app.video_title;
            p->squareInfos.app_name = app.video_app_name;
            p->squareInfos.button = app.call_to_action;
            // Only the exact value 1 turns the mark on; any other number leaves it off.
            p->squareInfos.exclamation = app.urgent == 1;
            p->videoURL = entry.url_video;
            // This is the remote address, which Match and the downloads can work from; the copy
            // given to the host by GetSquareInfos carries the local file path instead.
            p->squareInfos.video_url = entry.url_video;
            out.push_back(std::move(p));
            ++count;
        }
    report(count, "square");
    return out;
}

void OvixManager::SetLoadedPlacements(std::vector<OvixPlacementPtr> list, bool fromServer) {
    // With a usable cache the cached placements stay in use for the run; the new answer waits in
    // the cache for the next start.
    if (fromServer && state == SDK_STATE::READY_CACHE) return;
    // The lists are replaced, not merged. A placement the host already holds stays alive through
    // its shared pointer, and because later calls look up by name, it still leads to the new
    // placements of that name.
    nativePlacements.clear();
    fullscreenPlacements.clear();
    squarePlacements.clear();
    for (auto& p : list) {
        if (p->type == Type::SQUARE) {
            squarePlacements.push_back(std::move(p));
        } else if (p->type == Type::NATIVE) {
            nativePlacements.push_back(std::move(p));
        } else {
            fullscreenPlacements.push_back(std::move(p));
        }
    }
}

// Reached only after a server answer. The state becomes READY even when the cached placements stay
// in use, so READY does not tell which of the two sources filled the lists.
void OvixManager::HandleLoadingEnd() {
    state = SDK_STATE::READY;
    PruneMedia();
    if (!readySent) {
        readySent = true;
        if (ovixdelegate) ovixdelegate->SdkReady();
    }
}

void OvixManager::HandleLoadingFailed() {
    if (!readySent && state == SDK_STATE::READY_CACHE) {
        readySent = true;
        if (ovixdelegate) ovixdelegate->SdkReady();
    }
}

// Collects the addresses to keep from two sources, the placements in use and the last server
// answer, and has the rest of the folder pruned. If this run shows cached icon A while the new
// answer lists icon B, both stay. A set absorbs addresses shared by several placements.
void OvixManager::PruneMedia() {
    if (!imageDownloader) return;
    std::set<std::string> keep;
    for (const auto& p : AllPlacements())
        for (auto& url : p->MediaURLs()) keep.insert(url);
    // The stored answer's media stay too: the next start shows them from the cache.
    if (lastServerConfig_)
        for (const auto* group : {&lastServerConfig_->interstitials, &lastServerConfig_->natives,
                                  &lastServerConfig_->square_videos})
            for (const auto& app : *group) {
                keep.insert(app.icon);
                for (const auto& entry : app.placements)
                    for (const std::string* url :
                         {&entry.url_portrait, &entry.url_landscape, &entry.url_video})
                        if (!url->empty()) keep.insert(*url);
            }
    imageDownloader->PruneFolder(keep);
}

std::vector<OvixPlacementPtr> OvixManager::AllPlacements() const {
    std::vector<OvixPlacementPtr> all = fullscreenPlacements;
    all.insert(all.end(), nativePlacements.begin(), nativePlacements.end());
    all.insert(all.end(), squarePlacements.begin(), squarePlacements.end());
    return all;
}

std::vector<OvixPlacementPtr> OvixManager::Named(const std::vector<OvixPlacementPtr>& list,
                                                 const std::string& name) {
    std::vector<OvixPlacementPtr> out;
    for (const auto& p : list)
        if (p->name == name) out.push_back(p);
    return out;
}

// Lets both READY_CACHE and READY through, so a host can create placements from the cache before
// the server has answered.
bool OvixManager::ReadyForPlacements() const {
    if (state == SDK_STATE::NONE) {
        OvixLogs::LogError(kNotInitialised);
        return false;
    }
    if (state == SDK_STATE::LOADING) {
        OvixLogs::LogError("Please wait for delegate.SdkReady() before creating placements");
        return false;
    }
    return true;
}

// Starts loading for every placement of the name, so that ShowInterstitial has several to rotate
// through, but returns the first one and announces only that one as ready.
OvixPlacementPtr OvixManager::CreateFullscreenPlacement(const std::string& name) {
    if (!ReadyForPlacements()) return nullptr;
    std::vector<OvixPlacementPtr> matches = Named(fullscreenPlacements, name);
    for (auto& p : matches) imageDownloader->LoadResources(p);
    if (matches.empty()) {
        OvixLogs::LogError("Fullscreen placement " + name + " doesn't exist");
        return nullptr;
    }
    if (ovixdelegate) {
        // The callback holds the delegate weakly, so a placement still waiting for its media does
        // not keep the host's delegate alive. If the placement is already ready, the callback runs
        // at once and PlacementReady arrives before this method returns.
        std::weak_ptr<OvixDelegate> host = ovixdelegate;
        matches.front()->SetResourceReadyCallback([host](OvixPlacement& p) {
            if (auto d = host.lock()) d->PlacementReady(p);
        });
    }
    return matches.front();
}

// No readiness callback is registered here: native cards reach the host through GetNativeInfos,
// which does its own waiting.
OvixPlacementPtr OvixManager::CreateNativePlacement(const std::string& name) {
    if (!ReadyForPlacements()) return nullptr;
    std::vector<OvixPlacementPtr> matches = Named(nativePlacements, name);
    for (auto& p : matches) imageDownloader->LoadResources(p);
    if (matches.empty()) {
        OvixLogs::LogError("Native placement " + name + " doesn't exist");
        return nullptr;
    }
    return matches.front();
}

// Unlike the full-screen version, each placement of the name gets the callback, so the host can
// hear PlacementReady several times for one call. Repeating the call while media are still loading
// adds a further callback to each.
OvixPlacementPtr OvixManager::CreateSquareVideoPlacement(const std::string& name) {
    if (!ReadyForPlacements()) return nullptr;
    std::vector<OvixPlacementPtr> matches = Named(squarePlacements, name);
    for (auto& p : matches) {
        imageDownloader->LoadResources(p);
        if (ovixdelegate) {
            std::weak_ptr<OvixDelegate> host = ovixdelegate;
            p->SetResourceReadyCallback([host](OvixPlacement& placement) {
                if (auto d = host.lock()) d->PlacementReady(placement);
            });
        }
    }
    if (matches.empty()) {
        OvixLogs::LogError("Square placement " + name + " doesn't exist");
        return nullptr;
    }
    return matches.front();
}

// Rotates through a name's placements. With A seen and B unseen but ready, only B is returned;
// once both are seen, the flags are cleared and both are offered again. An unseen placement that
// is not ready does not block the refresh: with A seen and B still loading, A comes back.
std::vector<OvixPlacementPtr> OvixManager::Candidates(const std::vector<OvixPlacementPtr>& list,
                                                      const std::string& name) {
    std::vector<OvixPlacementPtr> named = Named(list, name);
    std::vector<OvixPlacementPtr> candidates;
    bool anySeen = false, anyNotReady = false;
    for (auto& p : named) {
        if (p->seen) {
            anySeen = true;
        } else if (!p->IsReady()) {
            anyNotReady = true;
        } else {
            candidates.push_back(p);
        }
    }
    if (!candidates.empty()) return candidates;
    // Nothing has been seen, so a refresh could not help: either the matches are still loading or
    // the name has none.
    if (!anySeen) {
        if (anyNotReady) {
            OvixLogs::LogError("Cannot show placement " + name + " : no visual is ready");
        } else {
            OvixLogs::LogError("Cannot show : unknown placement '" + name + "'");
        }
        return {};
    }
    OvixLogs::Log("Refreshing all 'seen' flags for " + name + " placements", Level::SOME_EVENTS);
    for (auto& p : named) {
        p->seen = false;
        // A seen placement may have lost its readiness, so this list can still be empty and
        // callers must check it.
        if (p->IsReady()) candidates.push_back(p);
    }
    return candidates;
}

// The argument supplies only the name, so the placement shown may be a different one with the same
// name. The return value is the displayer's answer to the request; the impression is reported
// later, from the callback.
bool OvixManager::ShowInterstitial(const OvixPlacementPtr& placement) {
    if (!placement) {
        OvixLogs::LogError("Invalid placement");
        return false;
    }
    if (state == SDK_STATE::LOADING) {
        OvixLogs::LogError("Please wait for delegate.SdkReady() before showing interstitial");
        return false;
    }
    if (state == SDK_STATE::NONE) {
        OvixLogs::LogError(kNotInitialised);
        return false;
    }
    // Without a device service the connection check is skipped and the show goes on.
    if (services().device && !services().device->IsReachable()) {
        OvixLogs::LogError("Without Internet, an interstitial click would lead nowhere : cancel show");
        return false;
    }
    std::vector<OvixPlacementPtr> candidates = Candidates(fullscreenPlacements, placement->name);
    if (candidates.empty()) return false;
    OvixPlacementPtr chosen = candidates[static_cast<std::size_t>(Draw(static_cast<int>(candidates.size())))];
    // The host hears this before the displayer is asked, so it can come without a DidShowAd after
    // it.
    if (ovixdelegate) ovixdelegate->WillShowAd(*chosen);
    // The weak pointer keeps the stored callback from prolonging the placement's life; if the
    // placement is gone by then, neither the host nor the tracker is told.
    std::weak_ptr<OvixPlacement> weak = chosen;
    return displayer->ShowPlacement(chosen, [this, weak] {
        OvixPlacementPtr p = weak.lock();
        if (!p) return;
        if (ovixdelegate) ovixdelegate->DidShowAd(*p);
        tracker->TrackImpression(*p);
    });
}

// Answers within the call when enough cards are ready, otherwise keeps one pending request that
// HandleNativeReady completes. Only one request can wait at a time.
void OvixManager::GetNativeInfos(const OvixPlacementPtr& placement, int appCount,
                                 HandleNativesInfos callback) {
    if (!placement) {
        OvixLogs::LogError("Invalid native placement");
        return;
    }
    if (state == SDK_STATE::LOADING) {
        OvixLogs::LogError("Please wait for delegate.SdkReady() before using natives");
        return;
    }
    if (state == SDK_STATE::NONE) {
        OvixLogs::LogError(kNotInitialised);
        return;
    }
    std::vector<OvixPlacementPtr> named = Named(nativePlacements, placement->name);
    std::vector<OvixPlacementPtr> notReady;
    int ready = 0;
    for (auto& p : named) {
        if (p->IsReady()) {
            ++ready;
        } else {
            notReady.push_back(p);
        }
    }
    // Never more cards than exist: a request for more is answered once all of them are ready.
    int wanted = std::min(std::max(appCount, 0), static_cast<int>(named.size()));
    // With three placements of the name and a request for five, wanted is 3, so three ready ones
    // are enough. A count of zero or less, or an unknown name, gives wanted 0 and the callback
    // runs at once with no cards.
    if (ready >= wanted) {
        ChooseNativePlacements(placement->name, appCount, *placement, callback);
        return;
    }
    // A newer request replaces an older one; readiness heard for the older one counts for nothing.
    pending_ = true;
    // Callbacks already registered on placements cannot be withdrawn, so each carries the serial
    // of its request and HandleNativeReady ignores those with an old one.
    ++pendingSerial_;
    pendingNativeAskedCount_ = wanted;
    pendingNativeCount_ = ready;
    pendingNativeCallback_ = std::move(callback);
    pendingNativePlacement_ = placement;
    std::uint64_t serial = pendingSerial_;
    // Registered only after the pending fields are filled, because a placement that is already
    // ready runs the callback immediately.
    for (auto& p : notReady)
        p->SetResourceReadyCallback([this, serial](OvixPlacement&) { HandleNativeReady(serial); });
}

// Counts up to the asked number: with three asked and one ready at the start, the first call
// reaches 2 and returns, and the second reaches 3 and delivers. Calls after delivery stop at the
// pending_ check.
void OvixManager::HandleNativeReady(std::uint64_t requestSerial) {
    if (!pending_ || requestSerial != pendingSerial_) return;
    if (++pendingNativeCount_ < pendingNativeAskedCount_) return;
    OvixLogs::Log("At least enough natives should be ready", Level::ALL_EVENTS);
    // The request is cleared before the host's callback runs, so that callback can call
    // GetNativeInfos again without its new request being wiped. The moved-from function is reset
    // by hand because a move leaves its content unspecified.
    pending_ = false;
    HandleNativesInfos callback = std::move(pendingNativeCallback_);
    OvixPlacementPtr asked = std::move(pendingNativePlacement_);
    pendingNativeCallback_ = nullptr;
    pendingNativePlacement_.reset();
    if (asked) ChooseNativePlacements(asked->name, pendingNativeAskedCount_, *asked, callback);
}

// The first number is the count after capping to the placements that exist, not the host's
// original figure.
std::optional<std::pair<int, int>> OvixManager::PendingNativeRequest() const {
    if (!pending_) return std::nullopt;
    return std::make_pair(pendingNativeAskedCount_, pendingNativeCount_);
}

// Picks unseen cards first and fills up with seen ones. For three cards with two unseen and four
// seen, both unseen ones are taken and one seen one is drawn. Native seen flags are not cleared
// here; they only decide who goes first.
void OvixManager::ChooseNativePlacements(const std::string& name, int appCount, OvixPlacement& asked,
                                         const HandleNativesInfos& callback) {
    std::vector<OvixPlacementPtr> unseen, seenOnes;
    for (auto& p : Named(nativePlacements, name)) {
        if (!p->IsReady()) continue;
        (p->seen ? seenOnes : unseen).push_back(p);
    }
    std::vector<OvixPlacementPtr> chosen;
    auto take = [&](std::vector<OvixPlacementPtr>& from) {
        while (!from.empty() && static_cast<int>(chosen.size()) < appCount) {
            std::size_t i = static_cast<std::size_t>(Draw(static_cast<int>(from.size())));
            chosen.push_back(from[i]);
            // Removing the drawn entry keeps a placement from appearing twice in one delivery.
            from.erase(from.begin() + static_cast<std::ptrdiff_t>(i));
        }
    };
    take(unseen);
    take(seenOnes);
    std::vector<OvixPlacement::AppInfos> cards;
    for (auto& p : chosen) {
        // The impression is reported on delivery, before the host has drawn the card, so a host
        // should ask only for cards it is about to show.
        tracker->TrackImpression(*p);
        p->seen = true;
        // The sprite goes into a copy, which leaves the placement's own details unchanged.
        OvixPlacement::AppInfos copy = p->appInfos;
        copy.icon = imageDownloader->SpriteFor(p->iconPath);
        cards.push_back(std::move(copy));
    }
    if (callback) callback(asked, std::move(cards));
}

// Handing out the details counts as showing the video: the impression is reported and the
// placement marked seen here, and no DidShowAd follows.
std::optional<OvixPlacement::SquareInfos> OvixManager::GetSquareVideoInfos(
    const OvixPlacementPtr& placement) {
    if (!placement) {
        OvixLogs::LogError("Invalid native placement");
        return std::nullopt;
    }
    if (state == SDK_STATE::LOADING) {
        OvixLogs::LogError("Please wait for delegate.SdkReady() before using natives");
        return std::nullopt;
    }
    if (state == SDK_STATE::NONE) {
        OvixLogs::LogError(kNotInitialised);
        return std::nullopt;
    }
    std::vector<OvixPlacementPtr> candidates = Candidates(squarePlacements, placement->name);
    if (candidates.empty()) return std::nullopt;
    OvixPlacementPtr chosen = candidates[static_cast<std::size_t>(Draw(static_cast<int>(candidates.size())))];
    if (ovixdelegate) ovixdelegate->WillShowAd(*chosen);
    tracker->TrackImpression(*chosen);
    chosen->seen = true;
    return chosen->GetSquareInfos();
}

// The first native placement that matches the card wins. With no match the host still hears the
// click, with a null placement, and GoToStore returns false for null, so found is dereferenced
// only when it is set.
void OvixManager::HandleNativeClick(const OvixPlacement::AppInfos& infos) {
    OvixPlacementPtr found;
    for (auto& p : nativePlacements)
        if (p->Match(infos)) {
            found = p;
            break;
        }
    if (!found) OvixLogs::LogError("Could not find searched placement");
    if (ovixdelegate) ovixdelegate->DidClickOnAd(found.get());
    if (GoToStore(found.get())) tracker->TrackClick(*found);
}

// Follows the same path as HandleNativeClick over the square placements, including the null
// placement passed to the host when nothing matches.
void OvixManager::HandleVideoClick(const OvixPlacement::SquareInfos& infos) {
    OvixPlacementPtr found;
    for (auto& p : squarePlacements)
        if (p->Match(infos)) {
            found = p;
            break;
        }
    if (!found) OvixLogs::LogError("Could not find searched placement");
    if (ovixdelegate) ovixdelegate->DidClickOnAd(found.get());
    if (GoToStore(found.get())) tracker->TrackClick(*found);
}

// The host is told of the tap whatever happens next, while the tracker hears of it only once the
// store page has opened.
void OvixManager::HandleClickedAd(const OvixPlacementPtr& placement) {
    if (ovixdelegate) ovixdelegate->DidClickOnAd(placement.get());
    if (GoToStore(placement.get())) tracker->TrackClick(*placement);
}

void OvixManager::HandleClosedAd(const OvixPlacementPtr& placement) {
    if (ovixdelegate && placement) ovixdelegate->DidCloseAd(*placement);
}

// Returns true only when the shell reports the page opened, and callers rely on that both to
// report the click and to dereference their placement. The address is built from the store id, not
// from the app's link field.
bool OvixManager::GoToStore(OvixPlacement* placement) {
    Shell* shell = services().shell;
    if (!placement || placement->appInfos.storeId.empty() || !shell) {
        OvixLogs::LogError("Could not open store");
        return false;
    }
    OvixLogs::Log("Go To Store : " + placement->appInfos.title + " ; ID " + placement->appInfos.storeId,
                  Level::SOME_EVENTS);
    // A store page that did not open is no click to report.
    if (!shell->OpenUrl(StorePageUrl(placement->appInfos.storeId))) {
        OvixLogs::LogError("Could not open store");
        return false;
    }
    return true;
}

}  // namespace mf
