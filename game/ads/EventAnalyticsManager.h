#pragma once
#include <string_view>

#include "engine/GameObject.h"

namespace mf {

// Sends the game-flow events to the app-events channel and reports each activation of the app.
class EventAnalyticsManager : public Component {
  public:
    static inline EventAnalyticsManager* Instance = nullptr;

    // Reports an event by name; lost, with a warning, while the channel is not ready.
    void TrackEvent(std::string_view evName);
    // Reports an event with a value to sum; the same readiness rule.
    void TrackEvent(std::string_view evName, int number);
    // Reports an event with one text parameter, ready or not.
    void SendEventWithParamethers(std::string_view evName, std::string_view parName, std::string_view value);
    // Reports the highest tier reached ("last_unlocked_minion" with "index").
    void SendMinionEvent(int lastUnlockedMinion);

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    const char* TypeName() const override { return "EventAnalyticsManager"; }

  private:
    // Initialises the channel if needed, then reports the app activation.
    void ActivateOrInitialise();
};

}  // namespace mf
