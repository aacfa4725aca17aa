/*
 * Passes a tap on the box to the golden finger, if one exists.
 */
#include "game/shell/StickyFingerBoxButton.h"

#include "game/boosts/GoldenFinger.h"

namespace mf::StickyFinger {

void BoxButton::OnClick_Box() {
    if (GoldenFinger::Instance) GoldenFinger::Instance->GiveGoldenFingerForFree();
}

}  // namespace mf::StickyFinger
