/*
 * Moves reward particles and single objects towards a target, frame by frame, and hides timed
 * effects when their time is up. The burst lays its children out on a ring at each show, waits,
 * then moves them at constant speed. ParticleMoveToTarget3 and MoveParticles share CloseInOn,
 * which covers a fraction of the remaining distance and so slows down as it nears the target.
 */
#include "game/shell/ParticleMoveToTarget.h"

#include <algorithm>
#include <cmath>
#include "engine/Time.h"

#include "engine/Animator.h"
#include "engine/Scene.h"

namespace mf {

// With Speed 5 and a frame of 0.025 s the fraction is 0.125, so 80 units left become 70. The clamp
// keeps a long frame from overshooting: 0.3 s would give 1.5, which is cut to 1 and lands on the
// target.
void CloseInOn(GameObject& object, Vec2 target, float fraction) {
    Vec2 at = object.WorldPosition();
    float f = std::clamp(fraction, 0.0f, 1.0f);
    object.SetWorldPosition(at + (target - at) * f);
}

void ParticleMoveToTarget::PlayAt(Vec2 position) {
    gameObject().rect.anchoredPosition = position;
    if (gameObject().activeSelf()) {
        // Shown again while playing: the burst starts over where it was asked.
        OnEnable();
        return;
    }
    gameObject().SetActive(true);
}

void ParticleMoveToTarget::OnEnable() {
    elapsed_ = 0;
    // The particles are the children the scene made; taken once, at the first show.
    if (particles_.empty()) {
        GameObject& o = gameObject();
        for (int i = 0; i < o.childCount() && particles_.size() < kMaxParticles; ++i)
            particles_.push_back(o.child(i));
    }
    // A ring, the same every time: the burst draws nothing from the game's random source, so a
    // seeded session plays the same with or without it.
    auto n = static_cast<float>(std::max<std::size_t>(particles_.size(), 1));
    for (std::size_t i = 0; i < particles_.size(); ++i) {
        GameObject* p = particles_[i];
        float angle = 6.2831853f * static_cast<float>(i) / n;
        // Odd particles start closer in: with spread 60 the radii alternate between 60 and 36.
        float r = spread * (i % 2 ? 0.6f : 1.0f);
        p->rect.anchoredPosition = {std::cos(angle) * r, std::sin(angle) * r};
        p->SetActive(true);
    }
}

int ParticleMoveToTarget::ParticlesInFlight() const {
    if (!gameObject().activeInHierarchy()) return 0;
    int n = 0;
    for (GameObject* p : particles_) n += p->activeSelf() ? 1 : 0;
    return n;
}

void ParticleMoveToTarget::Update() {
    float dt = time().deltaTime;
    elapsed_ += dt;
    if (elapsed_ >= DeactivateTime) {
        gameObject().SetActive(false);
        return;
    }
    GameObject* target = Target.Get();
    // Without a target the particles stay on their ring until the burst's time runs out.
    if (elapsed_ < DelayBeforeMoveToTarget || !target) return;
    Vec2 goal = target->WorldPosition();
    float step = Speed * dt;
    for (GameObject* p : particles_) {
        if (!p->activeSelf()) continue;
        Vec2 at = p->WorldPosition();
        Vec2 d = goal - at;
        float left = std::sqrt(d.x * d.x + d.y * d.y);
        // Arrival is tested before the division below, so a particle already on the goal never
        // divides by zero. With Speed 500 and a frame of 0.025 s, the step is 12.5 units.
        if (left <= step) {
            p->SetActive(false);
            continue;
        }
        p->SetWorldPosition(at + d * (step / left));
    }
}

void ParticleMoveToTarget2::OnEnable() {
    elapsed_ = 0;
    if (auto* anim = gameObject().GetComponent<Animator>()) anim->SetTrigger("Start");
}

void ParticleMoveToTarget2::Update() {
    elapsed_ += time().deltaTime;
    if (elapsed_ >= DeactivateTime) gameObject().SetActive(false);
}

void ParticleMoveToTarget3::OnEnable() {
    elapsed_ = 0;
}

void ParticleMoveToTarget3::Update() {
    float dt = time().deltaTime;
    elapsed_ += dt;
    if (elapsed_ >= DeactivateTime) {
        gameObject().SetActive(false);
        return;
    }
    if (GameObject* target = Target.Get()) CloseInOn(gameObject(), target->WorldPosition(), Speed * dt);
}

void MoveParticles::Move(GameObject* target, float speed) {
    target_ = target;
    speed_ = speed;
}

// The target is kept after it is reached, so the object goes on following it and Moving() stays
// true.
void MoveParticles::Update() {
    GameObject* target = target_.Get();
    if (!target) return;
    CloseInOn(gameObject(), target->WorldPosition(), speed_ * time().deltaTime);
}

}  // namespace mf
