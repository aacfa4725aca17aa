/*
 * Turns the live tutorial and the simple-version switch into JSON, and carries out two developer
 * commands on the tutorial. The state readers answer null when their `Instance` is absent, and the
 * two appliers then do nothing. CheckTutorialCheat has to pass a command before
 * ApplyForgetTutorialStep gets it, because that function reads the flag as a bool without testing
 * its type.
 */
#include "game/protocol/TutorialOps.h"

#include "engine/KeyValueStore.h"
#include "engine/Services.h"
#include "game/config/SimpleVersion.h"
#include "game/shell/TutorialAnimationPanel.h"
#include "game/shell/TutorialManager.h"

namespace mf {

using nlohmann::json;

json TutorialState() {
    TutorialManager* t = TutorialManager::Instance;
    if (!t) return nullptr;
    int message = t->MessageShown();
    TutorialAnimationPanel* film = t->animationPanel;
    return json{{"step", static_cast<int>(t->currentStep)},
                {"active", t->IsActive()},
                {"timer", t->Timer()},
                {"message", message < 0 ? json(nullptr) : json(message)},
                {"nextShown", t->NextShown() || (film && film->NextShown())},
                {"panel", film && film->IsShown()},
                {"finger", t->MergeFinger && t->MergeFinger->activeSelf()}};
}

json SimpleVersionState() {
    SimpleVersion* s = SimpleVersion::Instance;
    if (!s) return nullptr;
    return json{{"enabled", s->Enabled}, {"activated", s->Activated()}};
}

void ApplyTutorialCheat(int step) {
    TutorialManager* t = TutorialManager::Instance;
    if (!t) return;
    auto target = static_cast<TutorialStep>(step);
    // A tutorial that is already finished does not hand over twice: Finished then goes on to
    // SetStep like any other step.
    if (target == TutorialStep::Finished && !t->IsFinished()) {
        t->FinishNow();
        return;
    }
    t->SetStep(target);
}

std::string CheckTutorialCheat(const json& command) {
    auto it = command.find("forgetTutorialStep");
    if (it != command.end() && !it->is_boolean()) return "\"forgetTutorialStep\" is true or false";
    return {};
}

void ApplyForgetTutorialStep(const json& command) {
    auto it = command.find("forgetTutorialStep");
    // An explicit false is treated like a missing flag.
    if (it == command.end() || !it->get<bool>() || !TutorialManager::Instance) return;
    if (KeyValueStore* store = TutorialManager::Instance->services().store) store->DeleteKey("TutorialStep");
}

}  // namespace mf
