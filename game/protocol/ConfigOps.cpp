/*
 * Builds a JSON snapshot of the configuration in force. For each known key it sets the
 * configuration's own text beside the text its consumer reports, so a value that was loaded but
 * not applied shows as a difference between the two. The saved test choice is read from the
 * key-value store, while the cohort list comes from the live configuration.
 */
#include "game/protocol/ConfigOps.h"

#include "engine/KeyValueStore.h"
#include "engine/Services.h"
#include "game/config/ABTestsManager.h"
#include "game/config/Config.h"
#include "game/config/ConfigHandler.h"

namespace mf {

using json = nlohmann::json;

json ConfigState() {
    Config* config = Config::Instance;
    if (!config) return nullptr;
    json values = json::object();
    json consumers = json::object();
    for (const ConfigKey& key : ConfigKeys()) {
        const std::string name(key.key);
        values[name] = config->config.GetValue(key.key);
        std::optional<std::string> held =
            ConfigHandler::Instance ? ConfigHandler::Instance->ConsumerText(key.key) : std::nullopt;
        consumers[name] = held ? json(*held) : json(nullptr);
    }
    json cohorts = json::array();
    for (const ABTest& cohort : config->config.aBTests)
        cohorts.push_back(json{{"id", cohort.id}, {"weight", cohort.CohortWeight}});
    KeyValueStore* store = config->services().store;
    json abTest = nullptr;
    json cohort = nullptr;
    // HasKey is asked first so that a choice never stored shows as null, not as the getter's
    // fallback of empty text or index 0.
    if (store && store->HasKey(ABTestsManager::kABTestKey))
        abTest = store->GetString(ABTestsManager::kABTestKey, "");
    if (store && store->HasKey(ABTestsManager::kCurrentCohortKey))
        cohort = store->GetInt(ABTestsManager::kCurrentCohortKey, 0);
    return json{{"source", config->source()},   {"running", config->running()},
                {"values", std::move(values)},  {"consumers", std::move(consumers)},
                {"abTest", std::move(abTest)},  {"cohort", std::move(cohort)},
                {"cohorts", std::move(cohorts)}};
}

}  // namespace mf
