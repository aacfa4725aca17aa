/*
 * Saves the kit's configuration as JSON text in the key-value store and reads it back. Writing and
 * loading share one key, and loading passes the text through OvixDownloader's own reader, so
 * ToJson and ReadConfig have to agree on the format. Without a store, writing does nothing and
 * loading gives nullopt.
 */
#include "game/crosspromo/OvixCache.h"

#include "engine/KeyValueStore.h"
#include "game/crosspromo/OvixLogs.h"

namespace mf {

void OvixCache::WriteConfigToCache(const OvixDownloader::MyConfig& config) {
    if (!store_) return;
    // Invalid UTF-8 in a text becomes the replacement character; with the default handler dump
    // would throw instead.
    store_->SetString(
        kKey, OvixDownloader::ToJson(config).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    store_->Flush();
    OvixLogs::Log("Loaded JSON put in cache", OvixLogs::LogLevel::ALL_EVENTS);
}

std::optional<OvixDownloader::MyConfig> OvixCache::Load() const {
    if (!store_) return std::nullopt;
    std::string text = store_->GetString(kKey);
    if (text.empty() || text.size() > OvixDownloader::kMaxAnswerBytes) return std::nullopt;
    nlohmann::json stored = nlohmann::json::parse(text, nullptr, false);
    if (stored.is_discarded() || !stored.is_object()) {
        OvixLogs::LogError("The cached configuration is damaged; it is not used");
        return std::nullopt;
    }
    auto natives = stored.find("natives");
    auto interstitials = stored.find("interstitials");
    if (natives == stored.end() || interstitials == stored.end() || !natives->is_array() ||
        !interstitials->is_array() || (natives->empty() && interstitials->empty()))
        return std::nullopt;
    std::string error;
    std::optional<OvixDownloader::MyConfig> config = OvixDownloader::ReadConfig(stored, error);
    if (!config) {
        OvixLogs::LogError("The cached configuration is damaged: " + error);
        return std::nullopt;
    }
    // ReadConfig skips bad apps without failing, so arrays that held something can still come out
    // empty.
    if (config->natives.empty() && config->interstitials.empty()) return std::nullopt;
    return config;
}

}  // namespace mf
