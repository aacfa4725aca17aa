/*
 * Exercises the scheduled notification list and its channels as they are kept under one key of a
 * key-value store. A restart is played by building a second LocalNotifications on the same
 * MemoryStore, so anything it lists must have come through the stored text. One test follows good
 * data through changes and restarts, the other feeds damaged text to the constructor and watches
 * the log, the lists and the store.
 */
#include <gtest/gtest.h>

#include "engine/LocalNotifications.h"
#include "engine/Log.h"
#include "engine/MemoryStore.h"

using mf::LocalNotification;
using mf::LocalNotifications;

namespace {

// Fire times count 100 ns ticks: 86,400 s a day times 10,000,000 ticks a second.
constexpr std::int64_t kDay = 864'000'000'000LL;

mf::NotificationChannel Channel() {
    return {"default_test_channel_5",
            "Default Channel 5",
            "test_channel 5",
            4,
            "custom_sound",
            false,
            false,
            false};
}

// Title and text stay empty, so whole-struct comparisons with a fresh Reminder work for any entry
// that was scheduled without them.
LocalNotification Reminder(int id, std::int64_t fire, std::string layout = "custom_notification_cards") {
    return {id,
            "",
            "",
            fire,
            "default_test_channel_5",
            std::move(layout),
            "notify_icon_small",
            "notify_icon_big"};
}

TEST(LocalNotifications, ScheduledNotificationsAndChannelsSurviveARestart) {
    mf::MemoryStore store;
    {
        LocalNotifications notifications(store);
        notifications.RegisterChannel(Channel());
        notifications.Schedule(Reminder(2, 5 * kDay));
        notifications.Schedule(Reminder(1, 3 * kDay, "custom_notification"));
        notifications.Schedule(Reminder(3, 3 * kDay));
        notifications.Schedule(Reminder(4, 9 * kDay));
        // Reuses id 2 with a later day, and with quotes, a line break and non-ASCII letters that
        // must survive being escaped in the stored JSON.
        LocalNotification titled = Reminder(2, 7 * kDay);
        titled.title = "Épées \"prêtes\"";
        titled.text = "line\nbreak";
        notifications.Schedule(titled);  // same id: replaces the first one
        notifications.Cancel(4);
        // No entry has id 99; cancelling it must leave the list as it was.
        notifications.Cancel(99);
    }
    LocalNotifications restarted(store);
    ASSERT_EQ(restarted.Channels().size(), 1u);
    EXPECT_EQ(restarted.Channels()[0], Channel());
    auto list = restarted.List();
    ASSERT_EQ(list.size(), 3u);
    // Soonest first; equal times by id.
    EXPECT_EQ(list[0], Reminder(1, 3 * kDay, "custom_notification"));
    EXPECT_EQ(list[1], Reminder(3, 3 * kDay));
    EXPECT_EQ(list[2].id, 2);
    EXPECT_EQ(list[2].fireLocalTicks, 7 * kDay);
    EXPECT_EQ(list[2].title, "Épées \"prêtes\"");
    EXPECT_EQ(list[2].text, "line\nbreak");

    restarted.CancelAll();
    EXPECT_TRUE(restarted.List().empty());
    // A third instance shows that CancelAll reached the store and not just memory, and that it
    // spares the channels.
    LocalNotifications again(store);
    EXPECT_TRUE(again.List().empty());
    EXPECT_EQ(again.Channels().size(), 1u);
}

TEST(LocalNotifications, DamagedStoredValueIsLoggedReadAsEmptyAndReplacedOnTheNextChange) {
    // The numeric cases sit just outside their types: 4294967296 is 2^32, which cut to 32 bits
    // would pass as id 0, and 18446744073709551615 is 2^64 - 1, too large for a signed 64-bit
    // time. The last text simply breaks off.
    const char* damaged[] = {
        "not json",
        "[]",
        R"({"scheduled": 5})",
        R"({"scheduled": [7]})",
        R"({"scheduled": [{"id": "one", "fireTime": 1, "channel": "c"}]})",
        R"({"scheduled": [{"id": 1, "channel": "c"}]})",
        // A good entry next to a damaged one is not half-read either.
        R"({"scheduled": [{"id": 1, "fireTime": 1, "channel": "c"}, {"id": 2}]})",
        R"({"scheduled": [{"id": 4294967296, "fireTime": 1}]})",
        R"({"scheduled": [{"id": 1, "fireTime": 18446744073709551615}]})",
        R"({"scheduled": [{"id": 1, "fireTime": 1.5}]})",
        R"({"channels": [{"id": "c", "importance": 9}], "scheduled": []})",
        R"({"channels": [{"id": "c", "importance": 4, "badge": "yes"}]})",
        R"({"scheduled": [{"id": 1, "fireTime": 2)",
    };
    mf::Log::SetEcho(false);
    for (const char* text : damaged) {
        SCOPED_TRACE(text);
        mf::MemoryStore store;
        store.SetString(LocalNotifications::kStoreKey, text);
        mf::Log::Clear();
        LocalNotifications notifications(store);
        ASSERT_EQ(mf::Log::Buffered().size(), 1u);
        EXPECT_NE(mf::Log::Buffered()[0].find("damaged"), std::string::npos);
        EXPECT_TRUE(notifications.List().empty());
        EXPECT_TRUE(notifications.Channels().empty());
        // Loading alone must not write: the damaged text stays in the store until something is
        // changed.
        EXPECT_EQ(store.GetString(LocalNotifications::kStoreKey), text);

        notifications.Schedule(Reminder(1, kDay));
        mf::Log::Clear();
        LocalNotifications restarted(store);
        // A silent second load proves that Schedule replaced the damaged text with a readable one.
        EXPECT_TRUE(mf::Log::Buffered().empty());
        EXPECT_EQ(restarted.List().size(), 1u);
    }
    mf::Log::SetEcho(true);
}

}  // namespace
