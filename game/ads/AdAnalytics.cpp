/*
 * Forwards ad events to the ad-analytics SDK through one registered component, adding whether the
 * device is online, and drops them when there is no SDK.
 */
#include "game/ads/AdAnalytics.h"

#include <string>

#include "engine/AnalyticsSdk.h"
#include "engine/Device.h"
#include "engine/Scene.h"
#include "engine/Services.h"

namespace mf {

void AdAnalytics::Awake() {
    // A second component removes itself; OnDestroy then leaves the first one registered.
    if (Instance && Instance != this) {
        scene().Destroy(this);
        return;
    }
    Instance = this;
}

void AdAnalytics::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void AdAnalytics::SendAdEvent(std::string_view eventName, std::string_view adType, std::string_view placement,
                              std::string_view result) {
    AnalyticsSdk* sdk = services().adAnalytics;
    if (!sdk) return;
    DeviceInfo* device = services().device;
    // A missing device service counts as offline.
    std::int64_t connection = device && device->IsReachable() ? 1 : 0;
    sdk->Track(eventName, {{"ad_type", std::string(adType)},
                           {"placement", std::string(placement)},
                           {"result", std::string(result)},
                           {"connection", connection}});
}

}  // namespace mf
