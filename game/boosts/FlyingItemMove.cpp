#include "game/boosts/FlyingItemMove.h"

#include <algorithm>
#include <cmath>

#include "engine/Animator.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "game/boosts/FlyingItemTimer.h"

namespace mf::Features::FlyingItem {

void Move::SetSpeed(float s) {
    if (!(s > 0) || !std::isfinite(s)) {
        Log::Write("FlyingItem.Move: speed ", s, " refused; keeping ", speed);
        return;
    }
    speed = s;
}

void Move::OnEnable() {
    currentWaypoint = 0;
    count = 0;
    if (auto* anim = gameObject().GetComponent<Animator>()) anim->SetTrigger("Start");
    if (waypoints.size() < 2) return;
    gameObject().rect.anchoredPosition = waypoints[0];
    BeginLeg();
}

void Move::BeginLeg() {
    auto i = static_cast<std::size_t>(currentWaypoint);
    startPoint = waypoints[i];
    endPoint = waypoints[i + 1];
    // Odd legs swing to the right, even ones to the left.
    float side = currentWaypoint % 2 == 1 ? kSwing : -kSwing;
    middlePoint = (startPoint + endPoint) * 0.5f + Vec2{side, 0};
    count = 0;
}

void Move::Update() {
    // A path of fewer than two points cannot be flown: the item goes at once.
    if (waypoints.size() < 2) {
        Log::Line("FlyingItem.Move: the item has fewer than two waypoints; it does not fly");
        Finish();
        return;
    }
    if (currentWaypoint >= static_cast<int>(waypoints.size()) - 1) {
        Finish();
        return;
    }
    // Held at 1: past the end of the leg the curve runs on beyond its waypoint, which the item then
    // never comes close to again.
    count = std::min(1.0f, count + speed * time().unscaledDeltaTime);
    Vec2 a = Lerp(startPoint, middlePoint, count);
    Vec2 b = Lerp(middlePoint, endPoint, count);
    Vec2 position = Lerp(a, b, count);
    gameObject().rect.anchoredPosition = position;
    if ((position - endPoint).Length() >= kReach) return;
    ++currentWaypoint;
    if (currentWaypoint >= static_cast<int>(waypoints.size()) - 1) {
        Finish();
        return;
    }
    BeginLeg();
}

void Move::Finish() {
    currentWaypoint = 0;
    gameObject().SetActive(false);
    if (timer) timer->StartTimer();
}

}  // namespace mf::Features::FlyingItem
