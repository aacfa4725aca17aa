#pragma once
#include "game/board/SingletonBehaviour.h"

namespace mf {

// The reminders scheduled while the app is away: when it goes to the background or quits, one
// 15 minutes later and one a day for the next 29 days (when notifications are on); when it comes
// back, none. Each reminder has its own id, so the thirty never replace each other.
class CustomNotifications : public SingletonBehaviour<CustomNotifications> {
  public:
    static constexpr const char* kChannelId = "default_test_channel_5";
    static constexpr int kFirstSeconds = 900;
    static constexpr int kDays = 29;

    // Cancels every reminder, then schedules the thirty when notifications are on.
    void SendAllNotifications();
    // Schedules one reminder `seconds` plus `days` days from now; `isCards` picks the daily layout.
    void SendNotification(int id, long long seconds, int days, bool isCards);
    void ClearAllNotifications();

    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    const char* TypeName() const override { return "CustomNotifications"; }

  protected:
    void AwakeSingleton() override;
};

}  // namespace mf
