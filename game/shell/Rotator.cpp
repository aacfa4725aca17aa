#include "game/shell/Rotator.h"

#include <algorithm>
#include <cmath>

#include "engine/Scene.h"
#include "engine/Time.h"

namespace mf {

void Rotator::Awake() {
    SetAngle(gameObject().rect.rotation, towardsEnd_);
}

void Rotator::SetAngle(double degrees, bool towardsEnd) {
    double lo = std::min(startPos, endPos), hi = std::max(startPos, endPos);
    angle_ = std::isfinite(degrees) ? std::clamp(degrees, lo, hi) : lo;
    towardsEnd_ = towardsEnd;
    gameObject().rect.rotation = static_cast<float>(angle_);
}

void Rotator::Advance(double seconds) {
    double lo = std::min(startPos, endPos), hi = std::max(startPos, endPos);
    double range = hi - lo;
    if (speed == 0 || !(seconds > 0) || !(range > 0)) return;
    // Unfold the swing onto a line of period 2 x range: position p in [0, range) goes towards the
    // end, [range, 2 range) comes back. One step covers any frame length.
    double p = towardsEnd_ ? angle_ - lo : 2 * range - (angle_ - lo);
    p = std::fmod(p + std::fabs(static_cast<double>(speed)) * seconds, 2 * range);
    if (p < range) {
        angle_ = lo + p;
        towardsEnd_ = true;
    } else {
        angle_ = lo + (2 * range - p);
        towardsEnd_ = false;
    }
    gameObject().rect.rotation = static_cast<float>(angle_);
}

void Rotator::Update() {
    Advance(time().deltaTime);
}

}  // namespace mf
