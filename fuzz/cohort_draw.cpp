// Draws a cohort from an arbitrary served text, for a player in any stored state: the stored
// cohort is afterwards a served id or the reference group, the reference group never changes, a
// player with no cohorts served is not drawn, and a second launch on the same text keeps the draw.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/MemoryStore.h"
#include "engine/Scene.h"
#include "engine/Services.h"
#include "game/config/ABTestsManager.h"
#include "game/config/ParseJSON.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

// One launch: the turned-off check (a text read whole) and the draw.
void Launch(mf::MemoryStore& store, const mf::parseJSON& set, std::uint64_t seed) {
    mf::Services services;
    services.store = &store;
    mf::Scene scene(services);
    auto* manager = scene.CreateObject("Config")->AddComponent<mf::ABTestsManager>();
    manager->drawSeed = seed;
    std::vector<std::string> names;
    for (const mf::ABTest& cohort : set.aBTests) names.push_back(cohort.id);
    manager->CheckIfABTestTurnedOff(names);
    manager->TryJoinToTestGroup(set);
}

bool Served(const mf::parseJSON& set, const std::string& id) {
    for (const mf::ABTest& cohort : set.aBTests)
        if (cohort.id == id) return true;
    return false;
}

}  // namespace

// Input: 8 bytes of seed, 1 byte for the stored state (none, the reference group, the first
// served id, an id not served), then the served text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool quiet = (mf::Log::SetEcho(false), true);
    (void)quiet;
    mf::Log::Clear();
    if (size < 9) return 0;
    std::uint64_t seed = 0;
    std::memcpy(&seed, data, sizeof seed);
    const int state = data[8] % 4;
    const std::string text(reinterpret_cast<const char*>(data + 9), size - 9);
    mf::ConfigRead read = mf::ReadConfigText(text);
    if (!read.config) return 0;
    const mf::parseJSON& set = *read.config;

    mf::MemoryStore store;
    const char* key = mf::ABTestsManager::kABTestKey;
    if (state == 1) store.SetString(key, std::string(mf::kReferenceGroup));
    if (state == 2 && !set.aBTests.empty()) store.SetString(key, set.aBTests.front().id);
    if (state == 3) store.SetString(key, "a cohort no longer served");
    const bool wasReference = store.HasKey(key) && store.GetString(key) == mf::kReferenceGroup;
    const bool wasStored = store.HasKey(key);

    Launch(store, set, seed);
    if (!wasStored && set.aBTests.empty()) Check(!store.HasKey(key));
    if (wasReference) Check(store.GetString(key) == mf::kReferenceGroup);
    if (store.HasKey(key)) {
        const std::string cohort = store.GetString(key);
        Check(cohort == mf::kReferenceGroup || Served(set, cohort));
        if (!wasStored && cohort != mf::kReferenceGroup) {
            const int index = store.GetInt(mf::ABTestsManager::kCurrentCohortKey, -1);
            Check(index >= 0 && index < static_cast<int>(set.aBTests.size()));
            Check(set.aBTests[static_cast<std::size_t>(index)].id == cohort);
        }
    }
    // The next launch on the same file keeps what was drawn, whatever its seed.
    const bool drawn = store.HasKey(key);
    const std::string first = drawn ? store.GetString(key) : std::string();
    Launch(store, set, seed ^ 0x9e3779b97f4a7c15ULL);
    Check(store.HasKey(key) == drawn);
    if (drawn) Check(store.GetString(key) == first);
    return 0;
}
