/*
 * Poses a band and a button from a single clock: Update wraps phase_ into the current round and
 * Pose turns that time into a scale and a position, so no frame builds on the last one's pose.
 * startShine records the rest pose, which Pose works from and stopShine puts back.
 */
#include "game/shell/ShineEffect.h"

#include <cmath>
#include "engine/Time.h"

#include "engine/Scene.h"

namespace mf {

GameObject* ShineEffect::Button() {
    if (button) return button;
    GameObject* band = Band();
    return band->parent() && band->parent()->parent() ? band->parent()->parent() : band->parent();
}

void ShineEffect::OnEnable() {
    if (startWhenShown) startShine();
}

void ShineEffect::OnDisable() {
    stopShine();
}

void ShineEffect::startShine() {
    if (playing_) return;
    // The rest pose is taken again at each start, so a button moved or rescaled while the shine
    // was stopped keeps its new look.
    bandX_ = Band()->rect.anchoredPosition.x;
    if (GameObject* b = Button()) buttonScale_ = b->rect.scale;
    playing_ = true;
    phase_ = 0;
    Pose(0);
}

void ShineEffect::stopShine() {
    if (!playing_) return;
    playing_ = false;
    Restore();
}

void ShineEffect::Restore() {
    Band()->rect.anchoredPosition.x = bandX_;
    if (GameObject* b = Button(); b && isHeartBeatAnimation) b->rect.scale = buttonScale_;
}

void ShineEffect::Update() {
    if (!playing_) return;
    double beats = isHeartBeatAnimation ? kBeats * 2 * kHalfBeatSeconds : 0;
    double round = beats + duration + periodicity;
    if (!(round > 0)) return;
    phase_ = std::fmod(phase_ + time().deltaTime, round);
    Pose(phase_);
}

void ShineEffect::Pose(double t) {
    double beats = isHeartBeatAnimation ? kBeats * 2 * kHalfBeatSeconds : 0;
    GameObject* b = isHeartBeatAnimation ? Button() : nullptr;
    float grow = 1;
    if (t < beats) {
        // u runs from 0 to 2 within a beat: at t = 0.125 it is 0.5 and the scale 1.15, at 0.25 the
        // scale peaks at 1.3, then 2 - u brings it down.
        double u = std::fmod(t, 2.0 * kHalfBeatSeconds) / kHalfBeatSeconds;
        grow = static_cast<float>(1 + (kBeatScale - 1) * (u < 1 ? u : 2 - u));
    }
    if (b) b->rect.scale = {buttonScale_.x * grow, buttonScale_.y * grow};
    double sweep = t - beats;
    // Outside the sweep the band rests at bandX_; within it, the band heads for the mirrored
    // position: from -100 it passes 0 at half time and nears 100.
    float x = bandX_;
    if (sweep >= 0 && sweep < duration && duration > 0)
        x = static_cast<float>(bandX_ + (-2.0 * bandX_) * (sweep / duration));
    Band()->rect.anchoredPosition.x = x;
}

}  // namespace mf
