// Feeds arbitrary bytes to the kit's reader of its campaign answer, and of its cached copy: nothing
// throws or crashes, the caps hold, every address kept passes the address check, and the cache's
// round trip keeps the placements.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/Log.h"
#include "engine/MemoryStore.h"
#include "game/crosspromo/OvixCache.h"
#include "game/crosspromo/OvixDownloader.h"
#include "game/crosspromo/OvixLogs.h"
#include "game/crosspromo/OvixTools.h"

namespace {

using mf::OvixDownloader;

// Aborting turns a broken rule into a crash, which the fuzzer reports with its input; unlike
// assert, it stays active in release builds.
void Check(bool holds) {
    if (!holds) std::abort();
}

// An empty address means the field was left out, which passes unless the caller requires it.
// Anything not empty must pass the address check, required or not.
void CheckAddress(const std::string& url, bool required) {
    if (url.empty()) {
        Check(!required);
        return;
    }
    Check(mf::OvixTools::IsAllowedAddress(url));
}

// Holds for a configuration from either source, the parsed answer or the cache, so both readers
// are held to the same limits.
void CheckConfig(const OvixDownloader::MyConfig& config) {
    CheckAddress(config.link_click, false);
    CheckAddress(config.link_impression, false);
    CheckAddress(config.link_redirect, false);
    // Summed over all three groups, because this cap bounds the whole configuration, while the app
    // cap applies per group and the entry cap per app.
    std::size_t placements = 0;
    for (const auto* group : {&config.interstitials, &config.natives, &config.square_videos}) {
        Check(group->size() <= OvixDownloader::kMaxApps);
        for (const auto& app : *group) {
            // The icon is the one address an app cannot lack; the others may be empty.
            CheckAddress(app.icon, true);
            CheckAddress(app.link, false);
            CheckAddress(app.impression_link, false);
            for (const std::string* text : {&app.title, &app.storeId, &app.developer, &app.version,
                                            &app.call_to_action, &app.video_title, &app.video_app_name})
                Check(text->size() <= OvixDownloader::kMaxTextLength);
            Check(app.description.size() <= OvixDownloader::kMaxDescriptionLength);
            Check(app.rating >= 0 && app.rating <= 5 && app.ratingCount >= 0);
            Check(app.placements.size() <= OvixDownloader::kMaxEntriesPerApp);
            for (const auto& entry : app.placements) {
                Check(!entry.type.empty());
                CheckAddress(entry.url_portrait, false);
                CheckAddress(entry.url_landscape, false);
                CheckAddress(entry.url_video, false);
            }
            placements += app.placements.size();
        }
    }
    Check(placements <= OvixDownloader::kMaxPlacements);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    // The engine's log and the kit's own log are silenced separately.
    mf::Log::SetEcho(false);
    mf::OvixLogs::SetLevel(mf::OvixLogs::LogLevel::NONE);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    std::optional<OvixDownloader::MyConfig> config = OvixDownloader::ParseConfigBody(text, error);
    if (config) {
        CheckConfig(*config);
        // A new store for each input, so Load can only find what this configuration wrote.
        mf::MemoryStore store;
        mf::OvixCache cache(&store);
        cache.WriteConfigToCache(*config);
        std::optional<OvixDownloader::MyConfig> back = cache.Load();
        // A configuration without natives and interstitials is no usable cache; any other comes back whole.
        if (config->natives.empty() && config->interstitials.empty()) {
            Check(!back);
        } else {
            // Must come before the comparison, which dereferences the result.
            Check(back.has_value());
            // Compared as written-out JSON, so the check covers the fields that ToJson writes.
            Check(OvixDownloader::ToJson(*back) == OvixDownloader::ToJson(*config));
        }
    }
    // The same bytes as a damaged cache.
    mf::MemoryStore store;
    // Puts the raw bytes under the cache's key without going through the parser or
    // WriteConfigToCache, so Load meets text the kit never wrote. It may return nothing, but
    // whatever it does return must keep the same caps and address rules.
    store.SetString(mf::OvixCache::kKey, text);
    if (auto cached = mf::OvixCache(&store).Load()) CheckConfig(*cached);
    mf::Log::Clear();
    return 0;
}
