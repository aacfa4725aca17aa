#pragma once
#include <optional>

#include "game/crosspromo/OvixDownloader.h"

namespace mf {

class KeyValueStore;

// The kit's copy of its last checked configuration, under "ovixnatives" in the key-value store.
// What it reads back is outside input too (a damaged store): it goes through the same checks.
class OvixCache {
  public:
    static constexpr const char* kKey = "ovixnatives";

    explicit OvixCache(KeyValueStore* store) : store_(store) {}

    // Stores a checked configuration and flushes the store.
    void WriteConfigToCache(const OvixDownloader::MyConfig& config);
    // The stored configuration when it is usable: it reads back whole, its "natives" and
    // "interstitials" arrays are both there and one of them holds an app.
    std::optional<OvixDownloader::MyConfig> Load() const;

  private:
    KeyValueStore* store_;
};

}  // namespace mf
