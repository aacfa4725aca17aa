/*
 * Hides the badge, if one is set, and clears the panel flag.
 */
#include "game/ads/VideoNotAvailableBadge.h"

namespace mf::Features {

void VideoNotAvailableBadge::HideBadge() {
    if (badge) badge->SetActive(false);
    anyPanelActive = false;
}

}  // namespace mf::Features
