#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mf {

class KeyValueStore;

// A channel the device groups notifications under, with how they present themselves.
struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    // 0 (none) to 4 (high).
    int importance = 3;
    std::string sound;
    bool showBadge = false;
    bool lights = false;
    bool vibration = false;

    bool operator==(const NotificationChannel&) const = default;
};

// One scheduled notification.
struct LocalNotification {
    int id = 0;
    std::string title;
    std::string text;
    // When it fires, as local wall-clock ticks.
    std::int64_t fireLocalTicks = 0;
    std::string channel;
    std::string layout;
    std::string smallIcon;
    std::string largeIcon;

    bool operator==(const LocalNotification&) const = default;
};

// The local-notification service: channels and scheduled notifications, kept as one JSON text in
// the key-value store so that they outlive a restart as the device's own would. Nothing is shown
// on the desktop; the list is what a device would deliver.
class LocalNotifications {
  public:
    // The store key that holds the JSON.
    static constexpr std::string_view kStoreKey = "LocalNotifications";

    // Reads what an earlier run left; a damaged value is logged and read as nothing scheduled.
    explicit LocalNotifications(KeyValueStore& store);

    // Registers a channel, replacing one with the same id.
    void RegisterChannel(const NotificationChannel& channel);
    // The registered channels, in registration order.
    const std::vector<NotificationChannel>& Channels() const { return channels_; }

    // Schedules a notification, replacing a scheduled one with the same id.
    void Schedule(const LocalNotification& notification);
    // Cancels the notification with this id, if one is scheduled.
    void Cancel(int id);
    // Cancels every scheduled notification (the channels stay).
    void CancelAll();
    // The scheduled notifications, soonest first (ties by id).
    std::vector<LocalNotification> List() const;

  private:
    void Load();
    void Save();

    KeyValueStore& store_;
    std::vector<NotificationChannel> channels_;
    std::vector<LocalNotification> scheduled_;
};

}  // namespace mf
