#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/GameObject.h"
#include "engine/HttpClient.h"
#include "game/config/ParseJSON.h"

namespace mf {

class ABTestsManager;
class ConfigHandler;
class Label;

// A parameter set read in one scene and applied in the next: the simple-version switch replaces
// the scene before any value is applied, and the new scene applies the same set without fetching
// or drawing again.
struct ConfigHandOff {
    parseJSON config;
    std::string source;
    // The set came from a text read whole (server or cache), so the turned-off check may run.
    bool whole = false;
};

// Fetches the served configuration once per launch, keeps a cached copy, reads it into a fresh
// parameter set and hands the set to ConfigHandler and ABTestsManager. Does nothing without a url.
class Config : public Component {
  public:
    static inline Config* Instance = nullptr;
    // The cached copy, in the data folder.
    static constexpr const char* kCacheFile = "save.txt";

    // The served file's address (--config-url); empty: Init never runs and nothing is fetched.
    std::string url;
    // The whole fetch, redirects included, is abandoned after this long.
    double timeoutSeconds = 10;
    Label* debugText = nullptr;
    parseJSON config;
    ConfigHandler* configHandler = nullptr;
    ABTestsManager* abTestsManager = nullptr;
    // Set by the scene builder: a set carried over from the scene this one replaced.
    std::optional<ConfigHandOff> carried;
    // Asks the app for the simple scene, which is given the hand-off.
    std::function<void(ConfigHandOff)> requestSimpleScene;

    // Where the values in force came from: "none" (no url), "server", "cache" or "builtin".
    const std::string& source() const { return source_; }
    // The load routine has started and not finished.
    bool running() const { return running_; }

    // The one-shot load routine.
    void Init();
    // Reads a text into a fresh set; true (and `config` replaced) only when it was read whole.
    bool Processjson(const std::string& jsonString);
    void DebugValues();
    // Writes the cached copy through a temporary file renamed over it; false when there is no data
    // folder or the write failed (logged).
    bool SaveConfigToFile(const std::string& saveStr);
    // Reads the cached copy; true when it exists and was read whole.
    bool LoadConfigFromFile();
    void CheckIfABTestsTurnedOff();
    // The cached copy's path, empty without a data folder.
    std::string CachePath() const;

    void Awake() override { Instance = this; }
    void Start() override;
    void OnDestroy() override;
    const char* TypeName() const override { return "Config"; }

  private:
    Routine InitRoutine();
    Routine ApplyCarriedRoutine();
    // Applies `config`, checks the stored cohort (a set read whole only) and draws; or hands the set
    // over when the simple scene must replace this one.
    void Finish(bool whole);
    void Debug(const std::string& line);

    std::string source_ = "none";
    bool running_ = false;
    bool initStarted_ = false;
    HttpRequestId request_ = 0;
    std::optional<HttpResponse> response_;
    parseJSON builtIns_;
};

}  // namespace mf
