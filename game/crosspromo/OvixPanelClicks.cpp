/*
 * Lets the first accepted tap latch the panel, while a tap on a closed ad area uses nothing up.
 */
#include "game/crosspromo/OvixPanelClicks.h"

namespace mf {

void OvixPanelClicks::OnAdClick() {
    if (answered_ || !adAreaOpen) return;
    answered_ = true;
    if (adClickBehaviour) adClickBehaviour();
}

void OvixPanelClicks::OnVoidClick() {
    if (answered_) return;
    answered_ = true;
    if (voidClickBehaviour) voidClickBehaviour();
}

}  // namespace mf
