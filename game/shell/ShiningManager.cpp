/*
 * Turns a button's enum value into an index shared by two parallel arrays and passes start and
 * stop on to the ShineEffect found there; an index out of range, a cleared switch or an empty slot
 * makes the request do nothing.
 */
#include "game/shell/ShiningManager.h"

#include "game/shell/ShineEffect.h"

namespace mf {

void ShiningManager::StartShine(Shine which) {
    auto i = static_cast<std::size_t>(which);
    if (i >= kCount || !enabled[i] || !shines[i]) return;
    shines[i]->startShine();
}

void ShiningManager::StopShine(Shine which) {
    auto i = static_cast<std::size_t>(which);
    if (i >= kCount || !enabled[i] || !shines[i]) return;
    shines[i]->stopShine();
}

void ShiningManager::SetShine(Shine which, bool on) {
    if (on == Shining(which)) return;
    if (on)
        StartShine(which);
    else
        StopShine(which);
}

bool ShiningManager::Shining(Shine which) const {
    auto i = static_cast<std::size_t>(which);
    return i < kCount && shines[i] && shines[i]->Playing();
}

}  // namespace mf
