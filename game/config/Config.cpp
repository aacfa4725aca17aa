/*
 * Loads the parameter set for a launch and passes it on to ConfigHandler and ABTestsManager. Start
 * either applies a set carried from the previous scene or begins InitRoutine, which tries the
 * server, then the cached copy, then the values the consumers already hold. Both routes end in
 * Finish, with a flag telling whether the set came from a text read whole. Processjson is the
 * shared reader for served and cached text, and builtIns_ must be filled before it runs because it
 * supplies the keys a text leaves out.
 */
#include "game/config/Config.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Services.h"
#include "engine/UI.h"
#include "game/config/ABTestsManager.h"
#include "game/config/ConfigHandler.h"

namespace mf {

void Config::Debug(const std::string& line) {
    if (debugText) debugText->SetText(debugText->text + line);
}

void Config::Start() {
    // A carried set takes precedence over the url, so the new scene does not fetch even when a url
    // is set.
    if (carried) {
        StartCoroutine(ApplyCarriedRoutine());
        return;
    }
    if (!url.empty()) Init();
}

Routine Config::ApplyCarriedRoutine() {
    // The scene this one replaced read the set; it is applied here with no second fetch, once every
    // consumer has started.
    running_ = true;
    co_await NextFrame{};
    ConfigHandOff handOff = std::move(*carried);
    carried.reset();
    config = std::move(handOff.config);
    source_ = handOff.source;
    Finish(handOff.whole);
    running_ = false;
}

// The pending callback captures this, so the request is cancelled before the component goes away.
// A request_ of 0 means nothing is in flight.
void Config::OnDestroy() {
    if (request_ && services().http) services().http->Cancel(request_);
    request_ = 0;
    if (Instance == this) Instance = nullptr;
}

void Config::Init() {
    // Once per launch: a second call while or after loading changes nothing.
    if (initStarted_ || url.empty()) return;
    initStarted_ = true;
    StartCoroutine(InitRoutine());
}

std::string Config::CachePath() const {
    if (services().dataDir.empty()) return {};
    return (std::filesystem::path(services().dataDir) / kCacheFile).string();
}

Routine Config::InitRoutine() {
    running_ = true;
    HttpClient* http = services().http;
    if (http) {
        HttpRequest request;
        request.url = url;
        request.timeoutSeconds = timeoutSeconds;
        request.maxResponseBytes = kMaxConfigBytes;
        // The callback only stores the response; parsing, saving and applying happen in the
        // coroutine once the wait below sees a value.
        request_ = http->Send(request, [this](const HttpResponse& r) {
            request_ = 0;
            response_ = r;
        });
        co_await WaitUntil{[this] { return response_.has_value(); }};
    } else {
        // A made-up failed response sends a build without a client down the same cache and
        // built-in fallback as a failed download.
        response_ = HttpResponse{false, 0, {}, "no network in this build"};
    }
    HttpResponse response = std::move(*response_);
    response_.reset();
    // Every component has started by now: what they hold is what the game runs on today.
    if (configHandler) builtIns_ = configHandler->BuiltInsFromConsumers();

    bool whole = false;
    if (response.ok) {
        Debug("\nconfig loaded from server:  " + url + " \n");
        if (Processjson(response.body)) {
            source_ = "server";
            whole = true;
            // Saved only after the text was read whole, so an unreadable answer leaves the earlier
            // cached copy in place for the fallback below.
            SaveConfigToFile(response.body);
        } else {
            // The transfer itself succeeded, so the reason is filled in here for the error line
            // logged below.
            response.error = "the served text is unreadable";
        }
    }
    if (!whole) {
        Log::Write("ERROR: ", response.error);
        if (LoadConfigFromFile()) {
            source_ = "cache";
            whole = true;
        } else {
            config = builtIns_;
            source_ = "builtin";
        }
    }
    Log::Write("config: values from ", source_);
    Finish(whole);
    running_ = false;
}

void Config::Finish(bool whole) {
    // A false result means the simple scene has to take over. Returning here leaves both the
    // turned-off check and the draw to that scene, which receives the source and the whole flag
    // along with the values.
    if (configHandler && !configHandler->ApplyConfig(config)) {
        if (requestSimpleScene) {
            requestSimpleScene(ConfigHandOff{config, source_, whole});
            return;
        }
        Log::Line("config: the simple scene cannot be loaded here; the values stay unapplied");
        return;
    }
    // A set from the built-ins says nothing about which tests still run.
    if (whole) CheckIfABTestsTurnedOff();
    // Runs after ApplyConfig so that cohort values land on top of the general ones, and after the
    // turned-off check so that a cohort just withdrawn is already stored as the reference group
    // and applies nothing.
    if (abTestsManager) abTestsManager->TryJoinToTestGroup(config);
}

// Notes are logged whether or not the read succeeds. On failure config keeps its earlier contents,
// so the caller can go on to the next source.
bool Config::Processjson(const std::string& jsonString) {
    // Keys the text does not give keep what the game runs on today.
    ConfigRead read = ReadConfigText(jsonString, builtIns_);
    for (const std::string& note : read.notes) Log::Write("config: ", note);
    if (!read.config) return false;
    config = std::move(*read.config);
    DebugValues();
    return true;
}

// Runs from Processjson, before Finish, so the list shows the set as read, without the cohort's
// values applied. The text is gathered first and added to the label in one step.
void Config::DebugValues() {
    if (!debugText) return;
    std::string text;
    for (const ConfigKey& key : ConfigKeys())
        text += "\n" + std::string(key.key) + " " + config.GetValue(key.key);
    text += "\n \nAB Tests:";
    for (const ABTest& cohort : config.aBTests)
        text +=
            "\n id " + CohortIdForDisplay(cohort.id) + " CohortWeight " + std::to_string(cohort.CohortWeight);
    Debug(text + "\n");
}

bool Config::SaveConfigToFile(const std::string& saveStr) {
    const std::string path = CachePath();
    if (path.empty()) return false;
    // A copy cut short by a kill must never stand as the cache: the new text goes to a temporary
    // file first and replaces the old one whole.
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(saveStr.data(), static_cast<std::streamsize>(saveStr.size()));
        // Flushing before the test brings out write errors that would otherwise stay hidden in the
        // buffer until the stream closes. The enclosing block then closes the file before the
        // rename, which Windows needs.
        out.flush();
        if (!out) {
            Log::Write("config: the cached copy cannot be written to ", temporary);
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    // When the rename fails the old cached copy is still there; only the temporary file is
    // removed. The message is logged first because the removal reuses ec.
    if (ec) {
        Log::Write("config: the cached copy cannot replace ", path, ": ", ec.message());
        std::filesystem::remove(temporary, ec);
        return false;
    }
    Debug("\nconfig saved to file");
    return true;
}

bool Config::LoadConfigFromFile() {
    const std::string path = CachePath();
    if (path.empty()) return false;
    std::error_code ec;
    // A missing file, as on a first launch, is an ordinary case and returns without a log line.
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    const auto size = std::filesystem::file_size(path, ec);
    // The size is checked before anything is read, against the same limit as the download, so an
    // oversized file is not pulled into memory.
    if (ec || size > kMaxConfigBytes) {
        Log::Write("config: the cached copy is unreadable or larger than ", kMaxConfigBytes, " bytes");
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in) return false;
    if (!Processjson(text.str())) {
        Log::Line("config: the cached copy is unreadable; the built-in values are used");
        return false;
    }
    Debug("\nconfig loaded from file");
    return true;
}

// An empty cohort list still counts: with no names to match, a stored cohort moves to the
// reference group. Finish therefore calls this only for a set read whole.
void Config::CheckIfABTestsTurnedOff() {
    std::vector<std::string> names;
    for (const ABTest& cohort : config.aBTests) names.push_back(cohort.id);
    if (abTestsManager) abTestsManager->CheckIfABTestTurnedOff(names);
}

}  // namespace mf
