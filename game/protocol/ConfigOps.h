#pragma once
#include <nlohmann/json.hpp>

namespace mf {

// The remote configuration as the `state` reply shows it: {"source" ("none", "server", "cache",
// "builtin"), "running", "values" (the 56 texts by key), "consumers" (what each consumer now holds,
// by key; null where the scene has none), "abTest" (the stored cohort or null), "cohort" (its index
// at the draw, or null), "cohorts" ([{id, weight}] of the set in force)}; null without the objects.
nlohmann::json ConfigState();

}  // namespace mf
