/*
 * Drives the cross-promotion kit from JSON commands and reports its condition as JSON. KitOp picks
 * the operation by the text in "call", checks its arguments, calls the kit singleton and, on
 * success, adds a fresh KitState under "kit", so one reply shows both the result and what it
 * changed. What the kit hands back is kept in the dev host's lists, which later operations and
 * KitState draw on, so a placement has to be created before it can be shown by name. A refused
 * command answers with "ok" false and a text, without the state.
 */
#include "game/protocol/KitOps.h"

#include <filesystem>
#include <string>

#include "engine/Device.h"
#include "engine/HttpClient.h"
#include "game/crosspromo/OvixDevHost.h"
#include "game/crosspromo/OvixImageDownloader.h"
#include "game/crosspromo/OvixLogs.h"
#include "game/crosspromo/OvixManager.h"
#include "game/crosspromo/OvixTracker.h"
#include "game/scene/GameApp.h"

namespace mf {
namespace {

using json = nlohmann::json;
using State = OvixManager::SDK_STATE;

json Error(std::string message) {
    return json{{"ok", false}, {"error", std::move(message)}};
}

// The switch has no default, so a compiler can warn when a state is added without a name here; the
// return after it covers a value outside the enum's named ones.
const char* StateName(State s) {
    switch (s) {
        case State::NONE:
            return "NONE";
        case State::LOADING:
            return "LOADING";
        case State::READY_CACHE:
            return "READY_CACHE";
        case State::READY:
            return "READY";
    }
    return "NONE";
}

// Keeps the last part of a path, so replies do not depend on where the media folder lies:
// "/tmp/kit/icon.png" gives "icon.png". An empty path gives null, which tells a missing medium
// from a named one.
json FileName(const std::string& path) {
    if (path.empty()) return nullptr;
    return std::filesystem::path(path).filename().string();
}

// Takes a raw pointer that may be null and answers JSON null for it, so callers can pass the get()
// of an empty shared pointer without a test of their own.
json PlacementJson(const OvixPlacement* p) {
    if (!p) return nullptr;
    return json{{"id", p->ID},
                {"name", p->name},
                {"kind", OvixPlacement::TypeName(p->type)},
                {"ready", p->IsReady()},
                {"seen", p->seen},
                {"media",
                 {{"icon", FileName(p->iconPath)},
                  {"portrait", FileName(p->portraitPath)},
                  {"landscape", FileName(p->landscapePath)},
                  {"video", FileName(p->videoPath)}}}};
}

// The icon is reported as a flag, whether one is set, because its value would mean nothing to a
// script.
json CardJson(const OvixPlacement::AppInfos& a) {
    return json{{"title", a.title},   {"storeId", a.storeId},         {"developer", a.developer},
                {"rating", a.rating}, {"ratingCount", a.ratingCount}, {"icon", a.icon != 0}};
}

// A missing key and a value that is not a string both come back as an empty string, so a caller
// that needs the argument has to test for empty itself.
std::string Text(const json& c, const char* key) {
    auto it = c.find(key);
    return it != c.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The pointer is borrowed from the dev host's shared owner: use it within the call and do not keep
// it. It is null when either the dev host or its host is absent.
OvixHost* Host() {
    OvixDevHost* dev = OvixDevHost::Instance;
    return dev && dev->host ? dev->host.get() : nullptr;
}

}  // namespace

// Once the kit exists, each key is set whatever parts the kit has: a missing downloader, tracker
// or host gives empty arrays, and a missing panel or native request gives null. A script can
// therefore read a key without testing for it first.
json KitState() {
    OvixManager* kit = OvixManager::Instance;
    if (!kit) return nullptr;
    json s;
    s["state"] = StateName(kit->state);
    json placements = json::array();
    for (const auto& p : kit->AllPlacements()) placements.push_back(PlacementJson(p.get()));
    s["placements"] = std::move(placements);
    json downloads = json::array();
    json failed = json::array();
    if (OvixImageDownloader* d = kit->imageDownloader) {
        for (const auto& item : d->currentLoadings())
            downloads.push_back(
                {{"url", UrlForLog(item->url)}, {"attempts", item->attempts}, {"waiting", item->waiting}});
        for (const auto& [url, why] : d->failed())
            failed.push_back({{"url", UrlForLog(url)}, {"error", why}});
    }
    s["downloads"] = std::move(downloads);
    s["failedDownloads"] = std::move(failed);
    json retry = json::array();
    if (OvixTracker* t = kit->tracker)
        for (int id : t->retryImpressionIDs()) retry.push_back(id);
    s["retryImpressionIDs"] = std::move(retry);
    json panel = nullptr;
    if (OvixDisplayer* d = kit->displayer; d && d->currentPanel()) {
        panel = PlacementJson(d->currentPlacement().get());
        // A panel can be up with no placement behind it; starting from an empty object still lets
        // its name and media be reported.
        if (panel.is_null()) panel = json::object();
        panel["panel"] = d->currentPanel()->name;
        panel["shows"] = FileName(d->shownMedia());
        // The three playback fields are added just while the displayer has a player, so their
        // absence means no video is set up, not that it stands at frame 0.
        if (const SimulatedVideoPlayer* player = d->player()) {
            panel["prepared"] = player->isPrepared();
            panel["frame"] = player->frame();
            panel["frameCount"] = player->frameCount();
        }
    }
    s["panel"] = std::move(panel);
    json delegate = json::array();
    json natives = json::array();
    if (OvixHost* host = Host()) {
        for (const auto& c : host->calls) {
            json call{{"call", c.call}};
            // "SdkReady" is recorded without a placement, so those two fields are left out for it.
            // The comma keeps both assignments under the one condition.
            if (c.call != "SdkReady") call["placement"] = c.placement, call["name"] = c.name;
            delegate.push_back(std::move(call));
        }
        for (const auto& n : host->natives) {
            json cards = json::array();
            for (const auto& card : n.cards) cards.push_back(CardJson(card));
            natives.push_back({{"name", n.name}, {"cards", std::move(cards)}});
        }
    }
    s["delegate"] = std::move(delegate);
    s["natives"] = std::move(natives);
    // The pair holds how many cards were asked for and how many are ready; null means no request
    // is waiting.
    if (auto pending = kit->PendingNativeRequest()) {
        s["pendingNative"] = {{"asked", pending->first}, {"ready", pending->second}};
    } else {
        s["pendingNative"] = nullptr;
    }
    return s;
}

// Both singletons must exist, but the dev host's own host may still be null, which is why each
// branch that uses it tests it again.
json KitOp(GameApp& app, const json& command) {
    OvixManager* kit = OvixManager::Instance;
    OvixDevHost* dev = OvixDevHost::Instance;
    if (!kit || !dev) return Error("the main scene is not running");
    auto call = command.find("call");
    if (call == command.end() || !call->is_string())
        return Error("kit needs \"call\": a host operation's name");
    // The reference points into the command, which outlives this call. The string check above has
    // to come first, since get_ref throws on another type.
    const std::string& name = call->get_ref<const std::string&>();
    json reply{{"ok", true}};
    if (name == "Init") {
        reply["started"] = dev->StartKit();
    } else if (name == "IsReady") {
        reply["ready"] = kit->IsReady();
    } else if (name == "CreateFullscreenPlacement" || name == "CreateNativePlacement" ||
               name == "CreateSquareVideoPlacement") {
        std::string placementName = Text(command, "name");
        if (placementName.empty()) return Error("kit " + name + " needs \"name\"");
        // The branch admits three names, so the last arm can only be the square video one.
        OvixPlacementPtr p =
            name == "CreateFullscreenPlacement" ? kit->CreateFullscreenPlacement(placementName)
            : name == "CreateNativePlacement"   ? kit->CreateNativePlacement(placementName)
                                                : kit->CreateSquareVideoPlacement(placementName);
        // The host keeps a share of the placement so that later operations can find it by name. If
        // the kit gives none, nothing is stored and the reply has "placement" null with "ok" still
        // true.
        if (p && dev->host) dev->host->placements.push_back(p);
        reply["placement"] = PlacementJson(p.get());
    } else if (name == "ShowInterstitial" || name == "GetNativeInfos" || name == "GetSquareVideoInfos") {
        // The host passes the placement the kit gave it under that name (none: the kit hears null).
        OvixPlacementPtr p = dev->host ? dev->host->Placement(Text(command, "name")) : nullptr;
        if (name == "ShowInterstitial") {
            reply["shown"] = kit->ShowInterstitial(p);
        } else if (name == "GetNativeInfos") {
            // The range is tested on the 64-bit value before the cut to int; otherwise 4294967297
            // would pass as 1.
            auto count = command.find("count");
            if (count == command.end() || !count->is_number_integer() || count->get<long long>() < 0 ||
                count->get<long long>() > 100)
                return Error("kit GetNativeInfos needs \"count\" from 0 to 100");
            // The callback holds the host weakly, so a request still waiting does not keep it
            // alive; cards that arrive after the host is gone are dropped. If they arrive after
            // this operation returns, they show under "natives" in a later reply, not in this one.
            std::weak_ptr<OvixHost> host = dev->host;
            kit->GetNativeInfos(p, count->get<int>(),
                                [host](OvixPlacement& asked, std::vector<OvixPlacement::AppInfos> cards) {
                                    if (auto h = host.lock())
                                        h->natives.push_back({asked.name, std::move(cards)});
                                });
        } else {
            // No value means the kit had no infos to give: "infos" is then null and the reply
            // still counts as a success.
            std::optional<OvixPlacement::SquareInfos> infos = kit->GetSquareVideoInfos(p);
            if (infos) {
                if (dev->host) dev->host->squares.push_back(*infos);
                reply["infos"] = {{"video_url", FileName(infos->video_url)},
                                  {"button", infos->button},
                                  {"title", infos->title},
                                  {"app_name", infos->app_name},
                                  {"exclamation", infos->exclamation}};
            } else {
                reply["infos"] = nullptr;
            }
        }
    } else if (name == "HandleNativeClick") {
        // Only the store id is filled in; the other card fields keep their defaults.
        OvixPlacement::AppInfos infos;
        infos.storeId = Text(command, "storeId");
        kit->HandleNativeClick(infos);
    } else if (name == "HandleVideoClick") {
        // The square infos the host received last carry the local video file.
        OvixPlacement::SquareInfos infos;
        // With no square infos received yet, the kit gets default ones.
        if (dev->host && !dev->host->squares.empty()) infos = dev->host->squares.back();
        kit->HandleVideoClick(infos);
    } else if (name == "SetLevel") {
        // The position in this table is cast straight to LogLevel, so its order must match the
        // enum: "SOME_EVENTS" gives 2. The loop bound below has to follow the table's size.
        static constexpr const char* kLevels[] = {"NONE", "ALL_EVENTS", "SOME_EVENTS", "FEW_EVENTS"};
        std::string level = Text(command, "level");
        int found = -1;
        for (int i = 0; i < 4; ++i)
            if (level == kLevels[i]) found = i;
        if (found < 0)
            return Error("kit SetLevel needs \"level\": NONE, ALL_EVENTS, SOME_EVENTS or FEW_EVENTS");
        OvixLogs::SetLevel(static_cast<OvixLogs::LogLevel>(found));
    } else if (name == "SetOrientation") {
        auto landscape = command.find("landscape");
        if (landscape == command.end() || !landscape->is_boolean())
            return Error("kit SetOrientation needs \"landscape\": true or false");
        DeviceInfo& device = app.device();
        // Both sides are read before either is written, and sorted rather than swapped, so asking
        // twice changes nothing more: 1080 by 1920 with landscape true becomes 1920 by 1080 and
        // stays so.
        int shortSide = std::min(device.screenWidth, device.screenHeight);
        int longSide = std::max(device.screenWidth, device.screenHeight);
        device.screenWidth = landscape->get<bool>() ? longSide : shortSide;
        device.screenHeight = landscape->get<bool>() ? shortSide : longSide;
    } else if (name == "SetVideoPlayer") {
        // Either key may be left out, and its setting then keeps its value.
        for (const char* key : {"prepareSeconds", "durationSeconds"}) {
            auto it = command.find(key);
            if (it == command.end()) continue;
            if (!it->is_number() || it->get<double>() < 0 || it->get<double>() > 3600)
                return Error(std::string("kit SetVideoPlayer: \"") + key + "\" is seconds from 0 to 3600");
            float v = it->get<float>();
            // With a displayer, its settings are the ones changed, and the copy below keeps the
            // kit's in step; without one, the reference already is the kit's.
            SimulatedVideoPlayer::Settings& s =
                kit->displayer ? kit->displayer->videoSettings : kit->videoSettings;
            (std::string(key) == "prepareSeconds" ? s.prepareSeconds : s.durationSeconds) = v;
            if (kit->displayer) kit->videoSettings = s;
        }
    } else {
        return Error("kit: unknown call '" + name + "'");
    }
    // Read last, so the state includes what the operation just did.
    reply["kit"] = KitState();
    return reply;
}

}  // namespace mf
