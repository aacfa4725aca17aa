/*
 * Schedules a merge effect's own destruction once its play length has passed.
 */
#include "game/board/Fusion.h"

#include "engine/Scene.h"

namespace mf {

void Fusion::Start() {
    Invoke("RemoveEffect", length, [this] { RemoveEffect(); });
}

void Fusion::RemoveEffect() {
    scene().Destroy(&gameObject());
}

}  // namespace mf
