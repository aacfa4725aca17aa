/*
 * Forwards named game events to the SDK in services().appEvents and reports the app's activation,
 * both at start and when a pause ends. Awake claims Instance and OnDestroy gives it up, so callers
 * reach one object. Both TrackEvent overloads drop their event until the SDK is initialised, while
 * the path with a text parameter checks only that the SDK exists.
 */
#include "game/ads/EventAnalyticsManager.h"

#include <string>

#include "engine/AnalyticsSdk.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Services.h"

namespace mf {

void EventAnalyticsManager::Awake() {
    if (Instance && Instance != this) {
        scene().Destroy(this);
        return;
    }
    Instance = this;
    ActivateOrInitialise();
}

void EventAnalyticsManager::OnDestroy() {
    // A destroyed duplicate must not clear the pointer to the live instance.
    if (Instance == this) Instance = nullptr;
}

void EventAnalyticsManager::OnApplicationPause(bool paused) {
    if (!paused) ActivateOrInitialise();
}

void EventAnalyticsManager::ActivateOrInitialise() {
    AnalyticsSdk* sdk = services().appEvents;
    if (!sdk) return;
    if (sdk->IsInitialised()) {
        sdk->Track(AppEventsSdk::kActivateAppEvent);
        return;
    }
    AnalyticsSdkSettings settings = sdk->Settings();
    settings.locale = "en_US";
    // The activation waits for the completion callback, because the SDK is not running yet. The
    // callback captures sdk and not this, so it does not depend on the component still existing.
    sdk->Initialise(settings, [sdk] { sdk->Track(AppEventsSdk::kActivateAppEvent); });
}

void EventAnalyticsManager::TrackEvent(std::string_view evName) {
    AnalyticsSdk* sdk = services().appEvents;
    if (!sdk || !sdk->IsInitialised()) {
        Log::Write("EventAnalyticsManager: the event channel is not ready; '", evName, "' is lost");
        return;
    }
    sdk->Track(evName);
}

void EventAnalyticsManager::TrackEvent(std::string_view evName, int number) {
    AnalyticsSdk* sdk = services().appEvents;
    if (!sdk || !sdk->IsInitialised()) {
        Log::Write("EventAnalyticsManager: the event channel is not ready; '", evName, "' is lost");
        return;
    }
    sdk->Track(evName, {}, static_cast<double>(number));
}

void EventAnalyticsManager::SendEventWithParamethers(std::string_view evName, std::string_view parName,
                                                     std::string_view value) {
    if (AnalyticsSdk* sdk = services().appEvents)
        sdk->Track(evName, {{std::string(parName), std::string(value)}});
}

void EventAnalyticsManager::SendMinionEvent(int lastUnlockedMinion) {
    SendEventWithParamethers("last_unlocked_minion", "index", std::to_string(lastUnlockedMinion));
}

}  // namespace mf
