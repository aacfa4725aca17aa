#include "game/shell/Arrow.h"

#include <algorithm>

#include "game/shell/ArrowCollect.h"
#include "game/shell/Rotator.h"

namespace mf {

void Arrow::SetZones(const Zone* zones, std::size_t count) {
    zoneCount_ = std::min(count, kMaxZones);
    std::copy(zones, zones + zoneCount_, zones_.begin());
}

int Arrow::MultiplierAt(double degrees) const {
    for (std::size_t i = 0; i < zoneCount_; ++i)
        if (degrees >= zones_[i].from && degrees <= zones_[i].to) return zones_[i].multiplier;
    return 0;
}

void Arrow::Refresh() {
    if (!collect || !rotator) return;
    // Between zones (a dial with gaps) the needle keeps the last multiplier it overlapped.
    if (int m = MultiplierAt(rotator->Angle()); m > 0) collect->SetMultiplier(m);
}

void Arrow::LateUpdate() {
    Refresh();
}

}  // namespace mf
