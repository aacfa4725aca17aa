/*
 * Gives an install a lasting A/B assignment and lays that cohort's values over the configuration.
 * Config calls CheckIfABTestTurnedOff first, when the set was read whole, and then
 * TryJoinToTestGroup; both work from the id stored under kABTestKey, whose presence rules out
 * another draw. A first launch with cohorts served draws once for tests or reference group and, if
 * tests win, once more for the cohort, then stores, reports and applies the outcome. Later
 * launches look the stored id up among the served cohorts and apply its values again through
 * ConfigHandler.
 */
#include "game/config/ABTestsManager.h"

#include <algorithm>

#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Services.h"
#include "engine/UI.h"
#include "game/ads/EventAnalyticsManager.h"
#include "game/config/ConfigHandler.h"

namespace mf {

void ABTestsManager::Awake() {
    Instance = this;
    random_.Seed(drawSeed);
}

void ABTestsManager::Debug(const std::string& line) {
    if (debugText) debugText->SetText(debugText->text + line);
}

double ABTestsManager::Draw() {
    // 2^32 - 1 steps, both ends reachable.
    return static_cast<double>(random_.Next()) / 4294967295.0;
}

// Empty stands both for a missing store and for a player never drawn, so callers need only one
// test.
std::string ABTestsManager::StoredCohort() const {
    KeyValueStore* store = services().store;
    return store && store->HasKey(kABTestKey) ? store->GetString(kABTestKey, "") : std::string();
}

void ABTestsManager::ReportDraw(const std::string& cohort) {
    Log::Write("ab test: drawn into '", CohortIdForDisplay(cohort), "'");
    if (EventAnalyticsManager::Instance)
        EventAnalyticsManager::Instance->SendEventWithParamethers(kDrawEvent, "cohort", cohort);
}

void ABTestsManager::TryJoinToTestGroup(const parseJSON& config) {
    Debug("\ntry join to test group");
    KeyValueStore* store = services().store;
    if (!store) return;
    if (!store->HasKey(kABTestKey)) {
        if (config.aBTests.empty()) {
            // Nothing to choose from: the player may still be drawn on a launch that serves tests.
            Log::Line("ab test: no cohorts served; no draw");
            return;
        }
        // Scripts watch a fixed seed repeat; each install draws its own otherwise.
        random_.Seed(drawSeed);
        const double p = static_cast<double>(ConfigWhole(config.GetValue("ab_test_new_users")));
        const double r = Draw();
        Debug("\nrandom number: " + std::to_string(r));
        Debug("\nchance to be in test group: " + std::to_string(p));
        // p is a percentage and the reference group takes the lower part of the range: with p =
        // 30, an r up to 0.7 goes there and a larger one joins the tests. With p = 0 every r stays
        // in the reference group; with p = 100 only r = 0 does.
        if (r <= 1 - p / 100) {
            store->SetString(kABTestKey, std::string(kReferenceGroup));
            Debug("\n reference group selected (no ab tests for this user)");
            ReportDraw(std::string(kReferenceGroup));
            return;
        }
        Debug("\nconnected to test group ");
        abTests = config.aBTests;
        Debug("\ncohorts count: " + std::to_string(abTests.size()));
        const double d = Draw() * 100;
        Debug("\nrandom cohort number: " + std::to_string(d));
        currentCohort = PickCohort(abTests, d, currentCohort);
        // Weights summing to less than 100 leave the first cohort (the index kept) for the rest.
        currentCohort = std::clamp(currentCohort, 0, static_cast<int>(abTests.size()) - 1);
        const ABTest& chosen = abTests[static_cast<std::size_t>(currentCohort)];
        Debug("\ncohort " + chosen.id + " selected");
        // The index only refills currentCohort on later launches. The cohort itself is found by
        // id, so serving the cohorts in another order does not move the player.
        store->SetInt(kCurrentCohortKey, currentCohort);
        SaveABTest(chosen.id);
        ReportDraw(chosen.id);
        ApplyABTestParamethers(chosen.Paramethers, chosen.id);
        return;
    }
    const std::string stored = store->GetString(kABTestKey, "");
    if (stored == kReferenceGroup) return;
    currentCohort = store->GetInt(kCurrentCohortKey, 0);
    abTests = config.aBTests;
    // If no served cohort has the stored id, nothing is applied and the id stays stored. A set not
    // read whole can lead here, because Config then skips the turned-off check.
    for (const ABTest& cohort : abTests)
        if (cohort.id == stored) ApplyABTestParamethers(cohort.Paramethers, cohort.id);
}

int ABTestsManager::PickCohort(const std::vector<ABTest>& cohorts, double d, int current) {
    double sum = 0;
    for (std::size_t i = 0; i < cohorts.size(); ++i) {
        const double low = sum;
        sum += cohorts[i].CohortWeight;
        // With weights 50 and 30, d = 50 gives index 0, d = 50.5 gives index 1, and d = 90 lies
        // past the total of 80, so current is returned. A later cohort of weight 0 has an empty
        // interval and is not picked.
        if ((i == 0 && d <= sum) || (i > 0 && low < d && d <= sum)) return static_cast<int>(i);
    }
    return current;
}

void ABTestsManager::CheckIfABTestTurnedOff(const std::vector<std::string>& currTestNames) {
    Debug("\ncheck if ab test turned off");
    const std::string stored = StoredCohort();
    if (stored.empty()) return;
    if (std::find(currTestNames.begin(), currTestNames.end(), stored) != currTestNames.end()) {
        Debug("\ncurrent abTest TURN ON");
        return;
    }
    Debug("\ncurrent abTest TURN OFF");
    // A stored reference group that is not among the served names also gets this far, but needs no
    // write. The store needs no null test here: StoredCohort returned text, so there is one.
    if (stored != kReferenceGroup) {
        services().store->SetString(kABTestKey, std::string(kReferenceGroup));
        Log::Write("ab test: cohort '", CohortIdForDisplay(stored), "' is no longer served; reference group");
    }
    Debug("\n move user to default config (reference group)");
}

void ABTestsManager::SaveABTest(const std::string& testName) {
    if (services().store) services().store->SetString(kABTestKey, testName);
    Debug("\n" + testName + " abTest saved");
}

void ABTestsManager::ApplyABTestParamethers(const std::map<std::string, std::string>& paramethers,
                                            const std::string& cohortName) {
    // Shown on screen: a served text, so capped and without control characters.
    if (versionText) versionText->SetText(versionText->text + " " + CohortIdForDisplay(cohortName));
    if (!configHandler) configHandler = gameObject().GetComponent<ConfigHandler>();
    if (!configHandler) return;
    for (const auto& [key, value] : paramethers) {
        configHandler->ApplyParametherFromABTest(key, value);
        Debug("\nparamether " + key + " with value: " + value + " applied");
    }
    // Called once after the whole map has been handed over, not after each value.
    configHandler->CommitBoxPause();
}

}  // namespace mf
