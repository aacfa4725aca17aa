#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "game/config/ParseJSON.h"

namespace mf {

class ConfigHandler;
class Label;

// Draws a new player into an A/B cohort (or the reference group) once, keeps the draw in the
// store, and applies the player's cohort values on every launch on which a configuration is read.
class ABTestsManager : public Component {
  public:
    static inline ABTestsManager* Instance = nullptr;

    // Stored: the player's cohort id or the reference group; the cohort's index at the draw.
    static constexpr const char* kABTestKey = "ABTEST";
    static constexpr const char* kCurrentCohortKey = "ABTestCurrentCohort";
    // The analytics event of a draw, with the cohort ("cohort") it gave.
    static constexpr const char* kDrawEvent = "ab_test_cohort_drawn";

    Label* debugText = nullptr;
    // The on-screen version label; the cohort's id is added to it.
    Label* versionText = nullptr;
    std::vector<ABTest> abTests;
    ConfigHandler* configHandler = nullptr;
    int currentCohort = 0;
    // Seeds the draw: from --seed when given, else from the system's entropy (the builder sets it).
    std::uint64_t drawSeed = 0;

    // The draw of a player never drawn, or the values of the stored cohort. No cohorts served: no
    // draw and nothing stored.
    void TryJoinToTestGroup(const parseJSON& config);
    // A stored cohort that the file read whole no longer serves moves to the reference group.
    void CheckIfABTestTurnedOff(const std::vector<std::string>& currTestNames);
    void SaveABTest(const std::string& testName);
    void ApplyABTestParamethers(const std::map<std::string, std::string>& paramethers,
                                const std::string& cohortName);
    // The stored "ABTEST", empty when none.
    std::string StoredCohort() const;
    // The cohort a draw `d` (0 to 100) picks by the running sums of the weights: the first whose
    // interval (previous sum, sum] holds it (the first also takes 0); `current` when none does.
    static int PickCohort(const std::vector<ABTest>& cohorts, double d, int current);

    void Awake() override;
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }
    bool UsesFrameHooks() const override { return false; }
    const char* TypeName() const override { return "ABTestsManager"; }

  private:
    void Debug(const std::string& line);
    // A uniform draw from [0, 1].
    double Draw();
    void ReportDraw(const std::string& cohort);

    Random random_;
};

}  // namespace mf
