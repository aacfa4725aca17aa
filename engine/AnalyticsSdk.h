#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/CappedFile.h"

namespace mf {

// One parameter value of an analytics event, kept with the type it was sent as.
using AnalyticsValue = std::variant<std::string, std::int64_t, double, bool>;

// Named parameters of an event, in the order they were sent.
using AnalyticsParameters = std::vector<std::pair<std::string, AnalyticsValue>>;

// One recorded analytics event.
struct AnalyticsEvent {
    std::string channel;
    std::string name;
    AnalyticsParameters parameters;
    // The value to sum, only when one was sent.
    std::optional<double> value;
};

// The events both analytics SDKs recorded, oldest first, until the `events` op drains them. It keeps at
// most a fixed number; beyond that the oldest are dropped and counted, so an unattended run stays small.
class AnalyticsEventLog {
  public:
    static constexpr std::size_t kDefaultCapacity = 4096;

    explicit AnalyticsEventLog(std::size_t capacity = kDefaultCapacity);

    // Records an event, dropping the oldest when full.
    void Append(AnalyticsEvent event);
    // Moves the recorded events out, oldest first.
    std::vector<AnalyticsEvent> Drain();
    // Events waiting to be drained.
    std::size_t Size() const { return events_.size(); }
    // Events dropped for room since the log was made.
    std::size_t Dropped() const { return dropped_; }

  private:
    std::size_t capacity_;
    std::size_t dropped_ = 0;
    std::deque<AnalyticsEvent> events_;
};

// One event as the JSON object that the data files and the `events` op use:
// {"channel":...,"name":...,"parameters":{...},"value":...}, parameters in the order sent. The ordered
// type matters: a plain nlohmann::json would sort the parameter keys.
nlohmann::ordered_json AnalyticsEventToJson(const AnalyticsEvent& event);
// A drained list as a JSON array of such objects.
nlohmann::ordered_json AnalyticsEventsToJson(const std::vector<AnalyticsEvent>& events);
// The same array as text on one line; text that is not valid UTF-8 is replaced, never thrown on.
std::string RenderAnalyticsEvents(const std::vector<AnalyticsEvent>& events);

// Settings an analytics SDK starts with.
struct AnalyticsSdkSettings {
    std::string appKey;
    std::string locale = "en_US";
};

// Stand-in for an analytics SDK: it records each event in the shared log and appends it as one JSON
// line to its file in the data folder. A folder that cannot be written is reported once and the SDK
// carries on in memory. It records whatever it is given, initialised or not; holding events back
// until it is ready is the sending wrapper's decision.
class AnalyticsSdk {
  public:
    // An empty data folder keeps the SDK in memory only, without a complaint.
    AnalyticsSdk(std::string channel, const std::filesystem::path& dataFolder, AnalyticsEventLog& log);
    virtual ~AnalyticsSdk();
    AnalyticsSdk(const AnalyticsSdk&) = delete;
    AnalyticsSdk& operator=(const AnalyticsSdk&) = delete;

    // Starts the SDK; it is initialised, and the callback runs, in the next Update.
    void Initialise(AnalyticsSdkSettings settings, std::function<void()> onInitialised = {});
    // True once initialisation has completed.
    bool IsInitialised() const { return initialised_; }
    const AnalyticsSdkSettings& Settings() const { return settings_; }

    // Records one event with its parameters (kept in order and type) and an optional value to sum.
    void Track(std::string_view name, AnalyticsParameters parameters = {},
               std::optional<double> value = std::nullopt);

    // Finishes a pending initialisation and pushes this frame's lines to the file. Called once a frame.
    void Update();
    // Pushes written lines to the file now (background, quit).
    void Flush();

    // "ads" or "app".
    const std::string& Channel() const { return channel_; }
    // The file events are appended to (empty when memory only).
    const std::filesystem::path& FilePath() const { return filePath_; }
    // True while events still reach the file.
    bool WritesToFile() const { return file_.IsOpen(); }

  private:
    void WriteLine(const AnalyticsEvent& event);
    void StopWriting(std::string_view why);

    std::string channel_;
    std::filesystem::path filePath_;
    AnalyticsEventLog& log_;
    CappedFile file_;
    bool unflushed_ = false;

    AnalyticsSdkSettings settings_;
    std::function<void()> onInitialised_;
    bool initialising_ = false;
    bool initialised_ = false;
};

// The ad-analytics SDK: named events with a dictionary of parameters. Channel "ads", file
// analytics-ads.jsonl.
class AdAnalyticsSdk : public AnalyticsSdk {
  public:
    static constexpr std::string_view kChannel = "ads";
    AdAnalyticsSdk(const std::filesystem::path& dataFolder, AnalyticsEventLog& log);
};

// The app-events SDK: an event name with an optional value to sum or parameters, and the app-activation
// report. Channel "app", file analytics-app.jsonl.
class AppEventsSdk : public AnalyticsSdk {
  public:
    static constexpr std::string_view kChannel = "app";
    // Name of the event that ActivateApp records.
    static constexpr std::string_view kActivateAppEvent = "activate_app";
    AppEventsSdk(const std::filesystem::path& dataFolder, AnalyticsEventLog& log);

    // Reports that the app came to the foreground.
    void ActivateApp() { Track(kActivateAppEvent); }
};

}  // namespace mf
