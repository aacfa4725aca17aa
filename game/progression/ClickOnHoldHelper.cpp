#include "game/progression/ClickOnHoldHelper.h"

#include "engine/Scene.h"
#include "game/progression/ClickOnHold.h"

namespace mf {

void ClickOnHoldHelper::Update() {
    bool touched = scene().events().TouchCount() > 0;
    bool released = touchedLastFrame_ && !touched;
    touchedLastFrame_ = touched;
    if (!released || !upgradeButtonWasPressed) return;
    upgradeButtonWasPressed = false;
    // Holds that are not down ignore the call.
    for (ClickOnHold* hold : clickOnHoldObjectsList)
        if (hold) hold->OnPointerUp();
}

}  // namespace mf
