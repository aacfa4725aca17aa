#include "game/shell/TutorialManager.h"

#include "engine/KeyValueStore.h"
#include "engine/Services.h"

namespace mf {

void TutorialManager::AwakeSingleton() {
    KeyValueStore* store = services().store;
    if (!store || !store->HasKey("TutorialStep")) return;
    int stored = store->GetInt("TutorialStep");
    if (stored < 0 || stored > static_cast<int>(TutorialStep::Finished)) {
        Log::Write("TutorialManager: stored step ", stored, " is no step; the tutorial counts as finished");
        return;
    }
    currentStep = static_cast<TutorialStep>(stored);
}

void TutorialManager::SetStep(TutorialStep step) {
    currentStep = step;
    if (KeyValueStore* store = services().store) store->SetInt("TutorialStep", static_cast<int>(step));
}

}  // namespace mf
