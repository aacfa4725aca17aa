// Feeds arbitrary text to the configuration reader, as served and as the cached copy: a text is
// read whole or not at all, and a set read has the 56 keys, each its built-in or a valid text in
// range, cohorts that are usable, and reads back the same once written out.
#include <unistd.h>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Services.h"
#include "game/config/Config.h"
#include "game/config/ParseJSON.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

void CheckSet(const mf::parseJSON& set) {
    const mf::parseJSON builtIns;
    Check(set.Values().size() == mf::kConfigKeyCount);
    for (const mf::ConfigKey& key : mf::ConfigKeys()) {
        const std::string& value = set.GetValue(key.key);
        Check(value == key.builtIn || mf::ConfigTextProblem(key, value).empty());
        if (!key.fromDefaults) Check(value == key.builtIn);
    }
    Check(mf::ConfigWhole(set.GetValue("BoosterBoxTimeMin")) <=
          mf::ConfigWhole(set.GetValue("BoosterBoxTimeMax")));
    Check(set.aBTests.size() <= mf::kMaxCohorts);
    for (const mf::ABTest& cohort : set.aBTests) {
        Check(!cohort.id.empty() && cohort.id.size() <= mf::kMaxCohortIdBytes &&
              cohort.id != mf::kReferenceGroup);
        Check(std::isfinite(cohort.CohortWeight) && cohort.CohortWeight >= 0 && cohort.CohortWeight <= 100);
        for (const auto& [name, value] : cohort.Paramethers) {
            const mf::ConfigKey* key = mf::FindConfigKey(name);
            Check(key && key->fromCohort && mf::ConfigTextProblem(*key, value).empty());
        }
    }
}

struct CacheFolder {
    CacheFolder() {
        char pattern[] = "/tmp/mf-fuzz-config-XXXXXX";
        const char* made = mkdtemp(pattern);
        if (made) path = made;
    }
    ~CacheFolder() {
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
    std::string path;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool quiet = (mf::Log::SetEcho(false), true);
    (void)quiet;
    mf::Log::Clear();
    const std::string text(reinterpret_cast<const char*>(data), size);

    mf::ConfigRead read = mf::ReadConfigText(text);
    if (read.config) {
        CheckSet(*read.config);
        mf::ConfigRead again = mf::ReadConfigText(mf::ConfigToText(*read.config));
        Check(again.config && *again.config == *read.config);
    }

    // The same text as the cached copy: read the same way, through the file.
    static CacheFolder folder;
    if (folder.path.empty()) return 0;
    {
        std::ofstream out(folder.path + "/save.txt", std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    mf::Services services;
    services.dataDir = folder.path;
    mf::Scene scene(services);
    auto* config = scene.CreateObject("Config")->AddComponent<mf::Config>();
    const mf::parseJSON before = config->config;
    const bool loaded = config->LoadConfigFromFile();
    Check(loaded == read.config.has_value());
    Check(loaded ? config->config == *read.config : config->config == before);
    // Writing the cache and reading it back gives the same set.
    if (loaded) {
        Check(config->SaveConfigToFile(text));
        Check(config->LoadConfigFromFile() && config->config == *read.config);
    }
    return 0;
}
