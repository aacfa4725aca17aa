#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/HttpClient.h"

namespace mf {

// Asks the kit's server for its campaigns and reads the answer: one reader with limits, so a bad
// entry is skipped, caps hold and only a checked configuration reaches the placements and the cache.
class OvixDownloader : public Component {
  public:
    // Caps on what one answer may hold; beyond them the rest is skipped.
    static constexpr std::size_t kMaxAnswerBytes = std::size_t{1} << 20;
    static constexpr std::size_t kMaxApps = 64;
    static constexpr std::size_t kMaxEntriesPerApp = 32;
    static constexpr std::size_t kMaxPlacements = 512;
    static constexpr std::size_t kMaxTextLength = 256;
    static constexpr std::size_t kMaxDescriptionLength = 4096;

    // One placement entry of an app ("InterstitialPlacement" or "NativePlacement").
    struct PlacementEntry {
        int id = 0;
        std::string type;    // the placement name
        std::string layout;  // the kind's name, upper case (empty for natives)
        std::string url_portrait, url_landscape, url_video;
    };
    // One promoted app of "interstitials", "natives" or "square_videos".
    struct App {
        std::string title, link, impression_link, icon, storeId, developer, version, description;
        float rating = 0;
        int ratingCount = 0;
        // Square videos only.
        std::string call_to_action, video_title, video_app_name;
        int urgent = 0;
        std::vector<PlacementEntry> placements;
    };
    // The checked configuration ("results" of the answer).
    struct MyConfig {
        std::string link_click, link_redirect, link_impression;
        std::vector<App> square_videos, natives, interstitials;
    };

    // Reads a whole answer: {"success": bool, "results": {...}}. nullopt when it is not a JSON
    // object or "success" is not the boolean true (why in `error`); otherwise the checked
    // configuration, bad entries skipped with a log line each.
    static std::optional<MyConfig> ParseConfigBody(std::string_view text, std::string& error);
    // Checks a "results" object (the answer's, or the cache's).
    static std::optional<MyConfig> ReadConfig(const nlohmann::json& results, std::string& error);
    // The configuration as JSON, in the answer's own shape (for the cache).
    static nlohmann::json ToJson(const MyConfig& config);

    // Where the requests go: an https origin and path (plain http only for a loopback host).
    std::string baseURL;
    int appId = 0;
    // The common fields, computed once by the manager.
    std::string udid, device, lang, country;

    // "udid", "appId", "device", "lang", "country", in this order.
    std::vector<std::pair<std::string, std::string>> GetCommonBody() const;
    // The configuration address: the base followed by "/campaigns/placements".
    std::string ConfigURL() const { return baseURL + "/campaigns/placements"; }
    // Posts the configuration request; `done` hears the checked configuration or nullopt.
    void LoadConfig(std::function<void(std::optional<MyConfig>)> done);

    void OnDestroy() override;
    const char* TypeName() const override { return "OvixDownloader"; }

  private:
    HttpRequestId request_ = 0;
};

}  // namespace mf
