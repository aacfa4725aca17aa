/*
 * Records analytics events twice: as JSON lines in a size-capped file and as entries of a bounded
 * in-memory log. Track writes the line first and then moves the event into the log, so a failing
 * file costs only the file copy. Update completes a pending Initialise and then flushes the lines
 * written since the last flush. Each SDK holds the log by reference, so the log must outlive it.
 */
#include "engine/AnalyticsSdk.h"

#include <cerrno>
#include <cstring>

#include "engine/Log.h"

namespace mf {
namespace {

std::string Dump(const nlohmann::ordered_json& json) {
    // Parameter texts come from device data and player input; a stray byte must not throw.
    return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace

// Capacity 0 becomes 1, since Append's loop would otherwise pop from an empty deque.
AnalyticsEventLog::AnalyticsEventLog(std::size_t capacity) : capacity_(capacity == 0 ? 1 : capacity) {}

void AnalyticsEventLog::Append(AnalyticsEvent event) {
    // With capacity 2 holding A and B, appending C drops A, leaves B and C, and adds 1 to
    // dropped_.
    while (events_.size() >= capacity_) {
        events_.pop_front();
        ++dropped_;
    }
    events_.push_back(std::move(event));
}

std::vector<AnalyticsEvent> AnalyticsEventLog::Drain() {
    std::vector<AnalyticsEvent> out;
    out.reserve(events_.size());
    for (AnalyticsEvent& e : events_) out.push_back(std::move(e));
    // Moved-from events still count towards the size, so they must be cleared; dropped_ keeps its
    // total across drains.
    events_.clear();
    return out;
}

nlohmann::ordered_json AnalyticsEventToJson(const AnalyticsEvent& event) {
    nlohmann::ordered_json parameters = nlohmann::ordered_json::object();
    for (const auto& parameter : event.parameters) {
        const std::string& key = parameter.first;
        // Each value keeps its JSON type; a repeated key keeps its first position but takes the
        // last value.
        std::visit([&](const auto& v) { parameters[key] = v; }, parameter.second);
    }
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    out["channel"] = event.channel;
    out["name"] = event.name;
    out["parameters"] = std::move(parameters);
    if (event.value) out["value"] = *event.value;
    return out;
}

nlohmann::ordered_json AnalyticsEventsToJson(const std::vector<AnalyticsEvent>& events) {
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (const AnalyticsEvent& e : events) out.push_back(AnalyticsEventToJson(e));
    return out;
}

std::string RenderAnalyticsEvents(const std::vector<AnalyticsEvent>& events) {
    return Dump(AnalyticsEventsToJson(events));
}

AnalyticsSdk::AnalyticsSdk(std::string channel, const std::filesystem::path& dataFolder,
                           AnalyticsEventLog& log)
    : channel_(std::move(channel)), log_(log) {
    if (dataFolder.empty()) return;
    filePath_ = dataFolder / ("analytics-" + channel_ + ".jsonl");
    // Held to 1 MiB, with the file before it kept beside it as "<name>.1".
    if (!file_.Open(filePath_)) {
        Log::Write("Analytics ", channel_, ": cannot write ", filePath_.string(), " (", std::strerror(errno),
                   "); events are kept in memory only");
    }
}

AnalyticsSdk::~AnalyticsSdk() = default;

void AnalyticsSdk::Initialise(AnalyticsSdkSettings settings, std::function<void()> onInitialised) {
    // Also refuses while the first call is still pending, so its settings and callback stand.
    if (initialising_ || initialised_) {
        Log::Write("Analytics ", channel_, ": already initialised, ignoring a second Initialise");
        return;
    }
    settings_ = std::move(settings);
    onInitialised_ = std::move(onInitialised);
    initialising_ = true;
}

void AnalyticsSdk::Track(std::string_view name, AnalyticsParameters parameters, std::optional<double> value) {
    AnalyticsEvent event{channel_, std::string(name), std::move(parameters), value};
    if (file_.IsOpen()) WriteLine(event);
    log_.Append(std::move(event));
}

void AnalyticsSdk::Update() {
    if (initialising_) {
        initialising_ = false;
        initialised_ = true;
        // Moved out first: the handler may track events or even initialise again.
        auto callback = std::move(onInitialised_);
        onInitialised_ = nullptr;
        if (callback) callback();
    }
    // Comes after the callback, so events it tracks are flushed in the same Update.
    if (unflushed_) Flush();
}

void AnalyticsSdk::Flush() {
    unflushed_ = false;
    if (file_.IsOpen() && !file_.Flush()) StopWriting(std::strerror(errno));
}

void AnalyticsSdk::WriteLine(const AnalyticsEvent& event) {
    // JSON escapes line breaks inside texts, so one event is exactly one line.
    std::string line = Dump(AnalyticsEventToJson(event));
    line.push_back('\n');
    if (!file_.Write(line)) {
        StopWriting(std::strerror(errno));
        return;
    }
    unflushed_ = true;
}

void AnalyticsSdk::StopWriting(std::string_view why) {
    Log::Write("Analytics ", channel_, ": writing ", filePath_.string(), " failed (", why,
               "); events are kept in memory only from now on");
    // Once closed, Track and Flush skip the file, so the failure is logged once.
    file_.Close();
}

AdAnalyticsSdk::AdAnalyticsSdk(const std::filesystem::path& dataFolder, AnalyticsEventLog& log)
    : AnalyticsSdk(std::string(kChannel), dataFolder, log) {}

AppEventsSdk::AppEventsSdk(const std::filesystem::path& dataFolder, AnalyticsEventLog& log)
    : AnalyticsSdk(std::string(kChannel), dataFolder, log) {}

}  // namespace mf
