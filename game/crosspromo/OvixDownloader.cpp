/*
 * Fetches the kit's configuration with a POST and turns the answer into a MyConfig, checking
 * sizes, types, addresses and numbers on the way. LoadConfig sends the form from GetCommonBody;
 * the reply goes through ParseConfigBody, which opens the envelope, and ReadConfig, which walks
 * groups, apps and placement entries. Faults stay local where they can: a bad entry or app is
 * logged and skipped, while a group that is not an array fails the whole configuration. ToJson
 * writes the same shape back, so ReadConfig can also read a saved copy. A component tracks one
 * request at a time, in request_.
 */
#include "game/crosspromo/OvixDownloader.h"

#include <cctype>
#include <cmath>
#include <limits>

#include "engine/Scene.h"
#include "engine/Services.h"
#include "game/crosspromo/OvixLogs.h"
#include "game/crosspromo/OvixTools.h"

namespace mf {
namespace {

using json = nlohmann::json;
using Level = OvixLogs::LogLevel;

// Reads an optional text field: absent or null is empty; another type or an overlong text is a
// fault (false).
bool ReadText(const json& o, const char* key, std::size_t most, std::string& out) {
    // Cleared first, so a missing field or a fault leaves an empty text and not an earlier value.
    // The limit counts bytes, not characters.
    out.clear();
    auto it = o.find(key);
    if (it == o.end() || it->is_null()) return true;
    if (!it->is_string()) return false;
    const std::string& text = it->get_ref<const std::string&>();
    if (text.size() > most) return false;
    out = text;
    return true;
}

bool ReadInt(const json& o, const char* key, int& out, bool required) {
    auto it = o.find(key);
    // required decides about a missing or null field alone; a value of the wrong type is a fault
    // either way. When nothing is read, out keeps its value.
    if (it == o.end() || it->is_null()) return !required;
    if (it->is_number_integer()) {
        // The parser stores non-negative whole numbers as unsigned. They are compared as such,
        // since one above the signed 64-bit range would turn negative if read as signed. So
        // 2147483648 is refused, and 12.0 is refused too, being a float.
        if (it->is_number_unsigned()) {
            auto v = it->get<std::uint64_t>();
            if (v > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return false;
            out = static_cast<int>(v);
            return true;
        }
        auto v = it->get<std::int64_t>();
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
        out = static_cast<int>(v);
        return true;
    }
    return false;
}

// A server address: empty, the text "null", or one that passes the address check; anything else
// is a fault.
bool ReadAddress(const json& o, const char* key, std::string& out) {
    if (!ReadText(o, key, OvixTools::kMaxAddressLength, out)) return false;
    if (out == "null") out.clear();
    // A refused address stays in out, so callers that go on after false must clear or ignore it,
    // as ReadApp does with its links.
    return out.empty() || OvixTools::IsAllowedAddress(out);
}

bool HasControl(const std::string& text) {
    // Cast to unsigned because bytes of multi-byte UTF-8 characters are negative where char is
    // signed and would count as control characters.
    for (char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return true;
    return false;
}

// Texts shown or logged keep to one line: control characters become blanks.
void Flatten(std::string& text) {
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
}

std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

bool IsKindName(const std::string& upper) {
    return upper == "FULLSCREEN" || upper == "APP_PAGE" || upper == "EMBED" || upper == "NATIVE" ||
           upper == "SQUARE";
}

// Decides which fields a placement has: natives have no layout or media, squares need a video, and
// interstitials need a known layout.
enum class Group { Interstitial, Native, Square };

const char* GroupName(Group g) {
    return g == Group::Interstitial ? "interstitial" : g == Group::Native ? "native" : "square video";
}

std::optional<OvixDownloader::PlacementEntry> ReadEntry(const json& e, Group group, std::string& why) {
    OvixDownloader::PlacementEntry entry;
    if (!e.is_object()) {
        why = "not an object";
        return std::nullopt;
    }
    if (!ReadInt(e, "id", entry.id, true)) {
        why = "no whole \"id\"";
        return std::nullopt;
    }
    if (!ReadText(e, "type", OvixDownloader::kMaxTextLength, entry.type) || entry.type.empty() ||
        HasControl(entry.type)) {
        why = "no placement name in \"type\"";
        return std::nullopt;
    }
    if (group == Group::Native) return entry;
    std::string layout;
    if (!ReadText(e, "layout", OvixDownloader::kMaxTextLength, layout)) {
        why = "\"layout\" is not a text";
        return std::nullopt;
    }
    // Upper-cased before the check, so "fullscreen" is accepted and stored as "FULLSCREEN". For a
    // square placement any text within the length limit passes, even none.
    entry.layout = Upper(layout);
    if (group == Group::Interstitial && !IsKindName(entry.layout)) {
        why = "\"layout\" names no kind";
        return std::nullopt;
    }
    auto media = e.find("media");
    if (media != e.end() && !media->is_null()) {
        if (!media->is_object()) {
            why = "\"media\" is not an object";
            return std::nullopt;
        }
        // One bad media address refuses the entry, unlike a bad app link, which is just dropped.
        if (!ReadAddress(*media, "url_portrait", entry.url_portrait) ||
            !ReadAddress(*media, "url_landscape", entry.url_landscape) ||
            !ReadAddress(*media, "url_video", entry.url_video)) {
            why = "a media address is not an https address";
            return std::nullopt;
        }
    }
    if (group == Group::Square && entry.url_video.empty()) {
        why = "a square placement without a video";
        return std::nullopt;
    }
    // One of the three addresses is enough here, and layouts other than FULLSCREEN may come
    // without a medium.
    if (group == Group::Interstitial && entry.layout == "FULLSCREEN" && entry.url_video.empty() &&
        entry.url_portrait.empty() && entry.url_landscape.empty()) {
        why = "a full-screen placement without any medium";
        return std::nullopt;
    }
    return entry;
}

// placementsLeft is the budget shared by the whole configuration, counted down here for each entry
// kept. An app whose entries were all skipped is still returned, with an empty list.
std::optional<OvixDownloader::App> ReadApp(const json& a, Group group, std::size_t& placementsLeft,
                                           std::string& why) {
    OvixDownloader::App app;
    if (!a.is_object()) {
        why = "not an object";
        return std::nullopt;
    }
    constexpr std::size_t kText = OvixDownloader::kMaxTextLength;
    if (!ReadText(a, "title", kText, app.title) || !ReadText(a, "storeId", kText, app.storeId) ||
        !ReadText(a, "developer", kText, app.developer) || !ReadText(a, "version", kText, app.version) ||
        !ReadText(a, "description", OvixDownloader::kMaxDescriptionLength, app.description)) {
        why = "a text field of the wrong type or too long";
        return std::nullopt;
    }
    // Refused rather than flattened: putting blanks into an id would make it a different id.
    if (HasControl(app.storeId)) {
        why = "a store id with control characters";
        return std::nullopt;
    }
    for (std::string* text : {&app.title, &app.developer, &app.version, &app.description}) Flatten(*text);
    if (!ReadAddress(a, "icon", app.icon) || app.icon.empty()) {
        why = "no https icon address";
        return std::nullopt;
    }
    // The app's own tracking links are optional: a bad one is dropped, not the app.
    if (!ReadAddress(a, "link", app.link)) {
        app.link.clear();
        OvixLogs::LogError("Dropped a store link that is not an https address");
    }
    if (!ReadAddress(a, "impression_link", app.impression_link)) {
        app.impression_link.clear();
        OvixLogs::LogError("Dropped an impression link that is not an https address");
    }
    if (auto r = a.find("rating"); r != a.end() && r->is_number()) {
        // An impossible rating becomes 0 and does not cost the app: 4.5 is kept, while 7, -1 and
        // values that are not finite give 0.
        double v = r->get<double>();
        app.rating = std::isfinite(v) && v >= 0 && v <= 5 ? static_cast<float>(v) : 0.0f;
    }
    if (!ReadInt(a, "ratingCount", app.ratingCount, false) || app.ratingCount < 0) app.ratingCount = 0;
    if (group == Group::Square) {
        if (!ReadText(a, "call_to_action", kText, app.call_to_action) ||
            !ReadText(a, "video_title", kText, app.video_title) ||
            !ReadText(a, "video_app_name", kText, app.video_app_name)) {
            why = "a square video text of the wrong type or too long";
            return std::nullopt;
        }
        for (std::string* text : {&app.call_to_action, &app.video_title, &app.video_app_name}) Flatten(*text);
        if (!ReadInt(a, "urgent", app.urgent, false)) app.urgent = 0;
    }
    auto list = a.find("placements");
    if (list == a.end() || !list->is_array()) {
        why = "no \"placements\" array";
        return std::nullopt;
    }
    std::size_t index = 0;
    for (const json& e : *list) {
        // index counts entries looked at, skipped ones included, while placementsLeft counts down
        // for kept ones. With a per-app limit of 3, two bad entries leave room for one good one.
        if (index++ >= OvixDownloader::kMaxEntriesPerApp || placementsLeft == 0) {
            OvixLogs::LogError("Too many placements: the rest of this app's are skipped");
            break;
        }
        std::string entryWhy;
        if (auto entry = ReadEntry(e, group, entryWhy)) {
            app.placements.push_back(std::move(*entry));
            --placementsLeft;
        } else {
            OvixLogs::LogError(std::string("Skipped a ") + GroupName(group) +
                               " placement entry: " + entryWhy);
        }
    }
    return app;
}

bool ReadGroup(const json& results, const char* key, Group group, std::size_t& placementsLeft,
               std::vector<OvixDownloader::App>& out, std::string& error) {
    auto it = results.find(key);
    // A missing group is simply empty; a group of another type fails ReadConfig as a whole.
    if (it == results.end() || it->is_null()) return true;
    if (!it->is_array()) {
        error = std::string("\"") + key + "\" is not an array";
        return false;
    }
    std::size_t index = 0;
    for (const json& a : *it) {
        // The limit applies to each group on its own, and skipped apps use it up too.
        if (index++ >= OvixDownloader::kMaxApps) {
            OvixLogs::LogError(std::string("Too many ") + GroupName(group) + " apps: the rest are skipped");
            break;
        }
        std::string why;
        if (auto app = ReadApp(a, group, placementsLeft, why)) {
            out.push_back(std::move(*app));
        } else {
            OvixLogs::LogError(std::string("Skipped a ") + GroupName(group) + " app: " + why);
        }
    }
    return true;
}

// Writes the keys that ReadApp and ReadEntry look for, under the same group rules; a field added
// to the reader needs its partner here or it is lost in a saved copy. Empty addresses are written
// as empty texts, which ReadAddress accepts.
json AppJson(const OvixDownloader::App& app, Group group) {
    json a{{"title", app.title},
           {"link", app.link},
           {"impression_link", app.impression_link},
           {"icon", app.icon},
           {"storeId", app.storeId},
           {"developer", app.developer},
           {"version", app.version},
           {"rating", app.rating},
           {"ratingCount", app.ratingCount},
           {"description", app.description}};
    if (group == Group::Square) {
        a["call_to_action"] = app.call_to_action;
        a["video_title"] = app.video_title;
        a["video_app_name"] = app.video_app_name;
        a["urgent"] = app.urgent;
    }
    json list = json::array();
    for (const auto& e : app.placements) {
        json p{{"id", e.id}, {"type", e.type}};
        if (group != Group::Native) {
            p["layout"] = e.layout;
            p["media"] = {{"url_portrait", e.url_portrait},
                          {"url_landscape", e.url_landscape},
                          {"url_video", e.url_video}};
        }
        list.push_back(std::move(p));
    }
    a["placements"] = std::move(list);
    return a;
}

}  // namespace

std::optional<OvixDownloader::MyConfig> OvixDownloader::ReadConfig(const json& results, std::string& error) {
    if (!results.is_object()) {
        error = "\"results\" is not an object";
        return std::nullopt;
    }
    MyConfig config;
    std::string link;
    // A refused address leaves the field at its initial value; a missing one sets it to empty.
    // Neither stops the reading.
    if (ReadAddress(results, "link_click", link)) config.link_click = link;
    if (ReadAddress(results, "link_impression", link)) config.link_impression = link;
    if (ReadAddress(results, "link_redirect", link)) config.link_redirect = link;
    // One budget for the three groups, spent in the order they are read. With a limit of 10 and 8
    // interstitial placements kept, natives and square videos share the remaining 2.
    std::size_t placementsLeft = kMaxPlacements;
    if (!ReadGroup(results, "interstitials", Group::Interstitial, placementsLeft, config.interstitials,
                   error) ||
        !ReadGroup(results, "natives", Group::Native, placementsLeft, config.natives, error) ||
        !ReadGroup(results, "square_videos", Group::Square, placementsLeft, config.square_videos, error))
        return std::nullopt;
    return config;
}

std::optional<OvixDownloader::MyConfig> OvixDownloader::ParseConfigBody(std::string_view text,
                                                                        std::string& error) {
    // Checked before parsing, so an oversized text costs no parsing memory or time.
    if (text.size() > kMaxAnswerBytes) {
        error = "the answer of " + std::to_string(text.size()) + " bytes is over the limit";
        return std::nullopt;
    }
    json body = json::parse(text.begin(), text.end(), nullptr, false);
    if (body.is_discarded() || !body.is_object()) {
        error = "the answer is not a JSON object";
        return std::nullopt;
    }
    auto success = body.find("success");
    // success must be the boolean true; 1 or the text "true" counts as failure.
    if (success == body.end() || !success->is_boolean() || !success->get<bool>()) {
        error = "Could not load kit's config";
        return std::nullopt;
    }
    auto results = body.find("results");
    if (results == body.end()) {
        error = "the answer has no \"results\"";
        return std::nullopt;
    }
    return ReadConfig(*results, error);
}

// Gives the content of "results" without the envelope around it, so the text goes back in through
// ReadConfig and not through ParseConfigBody.
json OvixDownloader::ToJson(const MyConfig& config) {
    json interstitials = json::array(), natives = json::array(), squares = json::array();
    for (const auto& a : config.interstitials) interstitials.push_back(AppJson(a, Group::Interstitial));
    for (const auto& a : config.natives) natives.push_back(AppJson(a, Group::Native));
    for (const auto& a : config.square_videos) squares.push_back(AppJson(a, Group::Square));
    return json{{"link_click", config.link_click},
                {"link_redirect", config.link_redirect},
                {"link_impression", config.link_impression},
                {"square_videos", std::move(squares)},
                {"natives", std::move(natives)},
                {"interstitials", std::move(interstitials)}};
}

std::vector<std::pair<std::string, std::string>> OvixDownloader::GetCommonBody() const {
    // The log gets the udid through UdidForLog; the form below carries the value itself.
    OvixLogs::Log("Preparing common request with infos : udid=" + OvixTools::UdidForLog(udid) +
                      ", appId=" + std::to_string(appId) + ", device=" + device + ", lang=" + lang +
                      ", country=" + country,
                  Level::ALL_EVENTS);
    return {{"udid", udid},
            {"appId", std::to_string(appId)},
            {"device", device},
            {"lang", lang},
            {"country", country}};
}

void OvixDownloader::LoadConfig(std::function<void(std::optional<MyConfig>)> done) {
    HttpClient* http = services().http;
    if (!http) {
        OvixLogs::LogError("Error 0 : no network client");
        // Without a client done runs before LoadConfig returns, so a caller must have its own
        // state ready before the call.
        done(std::nullopt);
        return;
    }
    HttpRequest request;
    request.method = "POST";
    request.url = ConfigURL();
    request.form = GetCommonBody();
    request.timeoutSeconds = 15;
    request.maxResponseBytes = kMaxAnswerBytes;
    // A new load replaces the one still pending; request_ is 0 when there is none.
    if (http) http->Cancel(request_);
    request_ = http->Send(std::move(request), [this, done = std::move(done)](const HttpResponse& response) {
        // Cleared before done runs, so a load started from inside done keeps its own request
        // number.
        request_ = 0;
        if (!response.ok) {
            OvixLogs::LogError("Error " + std::to_string(response.status) + " : " + response.error);
            done(std::nullopt);
            return;
        }
        // The answer itself stays out of the log: its size says enough.
        OvixLogs::Log("Received an answer of " + std::to_string(response.body.size()) + " bytes",
                      Level::ALL_EVENTS);
        std::string error;
        std::optional<MyConfig> config = ParseConfigBody(response.body, error);
        if (!config) OvixLogs::LogError(error);
        done(std::move(config));
    });
}

void OvixDownloader::OnDestroy() {
    // The pending callback holds a pointer to this component, so it must not run once the
    // component is gone.
    if (request_ && services().http) services().http->Cancel(request_);
    request_ = 0;
}

}  // namespace mf
