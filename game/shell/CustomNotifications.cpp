/*
 * Keeps the scheduled reminders in step with whether the app is in front: pausing or quitting
 * rebuilds them, starting or resuming clears them. A rebuild cancels first, so a pause followed by
 * a quit leaves one set, not two. The channel is registered at awake, and each reminder names it
 * by the same id.
 */
#include "game/shell/CustomNotifications.h"

#include "engine/Clock.h"
#include "engine/DateTime.h"
#include "engine/LocalNotifications.h"
#include "engine/Log.h"
#include "game/shell/Settings.h"

namespace mf {

void CustomNotifications::AwakeSingleton() {
    LocalNotifications* n = services().notifications;
    if (!n) return;
    n->CancelAll();
    NotificationChannel channel;
    channel.id = kChannelId;
    channel.name = "Default Channel 5";
    channel.description = "test_channel 5";
    channel.importance = 4;
    channel.sound = "custom_sound";
    n->RegisterChannel(channel);
}

void CustomNotifications::ClearAllNotifications() {
    if (LocalNotifications* n = services().notifications) n->CancelAll();
}

void CustomNotifications::SendNotification(int id, long long seconds, int days, bool isCards) {
    LocalNotifications* n = services().notifications;
    Clock* clock = services().clock;
    if (!n || !clock) return;
    LocalNotification note;
    note.id = id;
    // 0 seconds and 2 days give 172800 seconds from now, turned into ticks. The cast makes the
    // product 64-bit before it can overflow an int.
    note.fireLocalTicks =
        clock->NowLocalTicks() + (seconds + static_cast<long long>(days) * 86400) * kTicksPerSecond;
    note.channel = kChannelId;
    note.layout = isCards ? "custom_notification_cards" : "custom_notification";
    note.smallIcon = "notify_icon_small";
    note.largeIcon = "notify_icon_big";
    n->Schedule(note);
}

void CustomNotifications::SendAllNotifications() {
    ClearAllNotifications();
    // The cancel has already run, so turning the setting off also drops earlier reminders. Without
    // a Settings instance they count as on.
    if (Settings::Instance && !Settings::Instance->IsNotificationsEnable()) return;
    SendNotification(1, kFirstSeconds, 0, false);
    // Id 1 is taken by the first reminder, so day 1 gets id 2 and day 29 gets id 30.
    for (int day = 1; day <= kDays; ++day) SendNotification(1 + day, 0, day, true);
    Log::Info("notifications: ", kDays + 1, " reminders scheduled");
}

void CustomNotifications::OnApplicationPause(bool paused) {
    if (paused)
        SendAllNotifications();
    else
        ClearAllNotifications();
}

void CustomNotifications::OnApplicationQuit() {
    SendAllNotifications();
}

}  // namespace mf
