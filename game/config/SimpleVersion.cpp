#include "game/config/SimpleVersion.h"

#include "game/events/ExtendBonusForVideo.h"
#include "game/progression/LevelsManager.h"

namespace mf {

void SimpleVersion::Activate() {
    for (GameObject* group : Groups())
        if (group) group->SetActive(true);
    Invoke("DisableExtendBonusForVideo", kDisableExtendBonusSeconds,
           [this] { DisableExtendBonusForVideo(); });
    if (Levels::LevelsManager* levels = Levels::LevelsManager::Instance) levels->EnableLevels();
    // The locked-cell offer has made its decision at its own creation, before the save rebuilt the
    // board (it must: a stored piece may sit on a locked cell); a second run here would count an
    // old game's videos twice. The tutorial shows its cells at the hand-over.
    activated_ = true;
}

void SimpleVersion::DisableExtendBonusForVideo() {
    if (extendBonusForVideo) extendBonusForVideo->FeatureEnabled = false;
}

void SimpleVersion::ShowTop() {
    if (top) top->SetActive(true);
}

void SimpleVersion::HideForTutorial() {
    for (GameObject* group : Groups())
        if (group) group->SetActive(false);
    if (top) top->SetActive(false);
    if (Levels::LevelsManager* levels = Levels::LevelsManager::Instance) levels->DisableLevels();
}

}  // namespace mf
