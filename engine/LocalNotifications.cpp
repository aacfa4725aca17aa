/*
 * Keeps channels and scheduled notifications in memory and mirrors them to the store as one JSON
 * text. The constructor loads that text once; from then on the two vectors are what callers read,
 * and each change to them rewrites the whole text through Save. Loading is all or nothing: entries
 * are checked field by field through Reader and reach the members only when every one of them
 * passed. Items are identified by id, so adding one with a known id overwrites it.
 */
#include "engine/LocalNotifications.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/KeyValueStore.h"
#include "engine/Log.h"

namespace mf {
namespace {

using nlohmann::json;

// Field readers that never throw: a field of the wrong type marks the whole value as damaged.
struct Reader {
    // Refers to the caller's JSON element, so a Reader must not outlive the loop step that made
    // it.
    const json& object;
    bool ok = true;

    // A missing text is accepted as empty, so only a present field of another type clears ok. Flag
    // treats a missing field the same way, as false.
    std::string Text(const char* name) {
        auto it = object.find(name);
        if (it == object.end()) return {};
        if (!it->is_string()) {
            ok = false;
            return {};
        }
        return it->get<std::string>();
    }
    bool Flag(const char* name) {
        auto it = object.find(name);
        if (it == object.end()) return false;
        if (!it->is_boolean()) {
            ok = false;
            return false;
        }
        return it->get<bool>();
    }
    // Stricter than Text and Flag: a missing number also counts as damage. The bound high must not
    // be negative, because it is cast to unsigned for the comparison below.
    std::int64_t Integer(const char* name, std::int64_t low, std::int64_t high) {
        auto it = object.find(name);
        if (it == object.end() || !it->is_number_integer()) {
            ok = false;
            return 0;
        }
        // Unsigned numbers above the signed range are refused before the signed read.
        if (it->is_number_unsigned() && it->get<std::uint64_t>() > static_cast<std::uint64_t>(high)) {
            ok = false;
            return 0;
        }
        auto value = it->get<std::int64_t>();
        // An out-of-range value is still returned, so callers must look at ok before they use it:
        // importance 7 against the range 0 to 4 returns 7 and clears ok.
        if (value < low || value > high) ok = false;
        return value;
    }
};

// Puts item in place of the element with the same id, or at the end.
template <class T, class Id>
void ReplaceOrAppend(std::vector<T>& items, const T& item, const Id& id) {
    // Overwriting in place keeps the element's position, which is what holds channels in
    // registration order: registering A, B and then A again leaves A, B.
    auto it = std::find_if(items.begin(), items.end(), [&](const T& existing) { return existing.id == id; });
    if (it != items.end()) {
        *it = item;
    } else {
        items.push_back(item);
    }
}

// Held as 64-bit values so that Integer can compare before the result is narrowed to int.
constexpr std::int64_t kIntMin = std::numeric_limits<int>::min();
constexpr std::int64_t kIntMax = std::numeric_limits<int>::max();

}  // namespace

LocalNotifications::LocalNotifications(KeyValueStore& store) : store_(store) {
    Load();
}

void LocalNotifications::Load() {
    std::string text = store_.GetString(kStoreKey);
    // Nothing stored, as on a first run, leaves both lists empty without a log line.
    if (text.empty()) return;
    // The false turns exceptions off: malformed text gives a discarded value, which fails the
    // is_object test below.
    json root = json::parse(text, nullptr, false);
    // The is_object test must come first, since value() throws on anything but an object. A
    // missing list reads as an empty one and is no damage.
    bool ok = root.is_object() && root.value("channels", json::array()).is_array() &&
              root.value("scheduled", json::array()).is_array();
    // Filled aside from the members, so damage found late, even in the last notification, leaves
    // nothing half loaded.
    std::vector<NotificationChannel> channels;
    std::vector<LocalNotification> scheduled;
    if (ok) {
        for (const json& item : root.value("channels", json::array())) {
            if (!item.is_object()) {
                ok = false;
                break;
            }
            Reader r{item};
            NotificationChannel c;
            c.id = r.Text("id");
            c.name = r.Text("name");
            c.description = r.Text("description");
            c.importance = static_cast<int>(r.Integer("importance", 0, 4));
            c.sound = r.Text("sound");
            c.showBadge = r.Flag("badge");
            c.lights = r.Flag("lights");
            c.vibration = r.Flag("vibration");
            // Checked once after all fields, as ok stays false once any of them has failed.
            ok = r.ok;
            if (!ok) break;
            channels.push_back(std::move(c));
        }
    }
    if (ok) {
        for (const json& item : root.value("scheduled", json::array())) {
            if (!item.is_object()) {
                ok = false;
                break;
            }
            Reader r{item};
            LocalNotification n;
            n.id = static_cast<int>(r.Integer("id", kIntMin, kIntMax));
            n.title = r.Text("title");
            n.text = r.Text("text");
            n.fireLocalTicks = r.Integer("fireTime", std::numeric_limits<std::int64_t>::min(),
                                         std::numeric_limits<std::int64_t>::max());
            n.channel = r.Text("channel");
            n.layout = r.Text("layout");
            n.smallIcon = r.Text("smallIcon");
            n.largeIcon = r.Text("largeIcon");
            ok = r.ok;
            if (!ok) break;
            scheduled.push_back(std::move(n));
        }
    }
    if (!ok) {
        Log::Write("LocalNotifications: stored \"", kStoreKey,
                   "\" is damaged; nothing counts as scheduled and the next change replaces it");
        return;
    }
    // Reached only when both lists were read in full.
    channels_ = std::move(channels);
    scheduled_ = std::move(scheduled);
}

// Writes both lists every time. The field names must match those Load reads: a renamed number
// would make the stored text count as damaged, while a renamed text or flag would silently read as
// its default.
void LocalNotifications::Save() {
    json channels = json::array();
    for (const NotificationChannel& c : channels_) {
        channels.push_back({{"id", c.id},
                            {"name", c.name},
                            {"description", c.description},
                            {"importance", c.importance},
                            {"sound", c.sound},
                            {"badge", c.showBadge},
                            {"lights", c.lights},
                            {"vibration", c.vibration}});
    }
    json scheduled = json::array();
    for (const LocalNotification& n : scheduled_) {
        scheduled.push_back({{"id", n.id},
                             {"title", n.title},
                             {"text", n.text},
                             {"fireTime", n.fireLocalTicks},
                             {"channel", n.channel},
                             {"layout", n.layout},
                             {"smallIcon", n.smallIcon},
                             {"largeIcon", n.largeIcon}});
    }
    json root = {{"channels", std::move(channels)}, {"scheduled", std::move(scheduled)}};
    // Replacement of invalid UTF-8 keeps a stray byte in a title from making the dump throw.
    store_.SetString(kStoreKey, root.dump(-1, ' ', false, json::error_handler_t::replace));
}

void LocalNotifications::RegisterChannel(const NotificationChannel& channel) {
    ReplaceOrAppend(channels_, channel, channel.id);
    Save();
}

void LocalNotifications::Schedule(const LocalNotification& notification) {
    ReplaceOrAppend(scheduled_, notification, notification.id);
    Save();
}

void LocalNotifications::Cancel(int id) {
    // erase_if returns how many elements went, so an unknown id causes no write to the store.
    auto removed = std::erase_if(scheduled_, [id](const LocalNotification& n) { return n.id == id; });
    if (removed > 0) Save();
}

void LocalNotifications::CancelAll() {
    if (scheduled_.empty()) return;
    scheduled_.clear();
    Save();
}

std::vector<LocalNotification> LocalNotifications::List() const {
    // Sorts a copy, so the stored order stays as it was. With ticks and ids (50, 7), (50, 3) and
    // (20, 9), the result has ids 9, 3, 7.
    std::vector<LocalNotification> out = scheduled_;
    std::sort(out.begin(), out.end(), [](const LocalNotification& a, const LocalNotification& b) {
        return a.fireLocalTicks != b.fireLocalTicks ? a.fireLocalTicks < b.fireLocalTicks : a.id < b.id;
    });
    return out;
}

}  // namespace mf
