#pragma once
#include <vector>

#include "engine/GameObject.h"
#include "engine/Ref.h"

namespace mf {

// A burst of particles that fly to a target: when shown it plays its particles (a ring of small
// pictures around its centre), `DelayBeforeMoveToTarget` seconds later every particle heads for
// `Target` at `Speed` canvas units per second and hides on arrival, and the burst hides itself
// `DeactivateTime` seconds after it was shown. The particles are its children, made once by the
// scene, so a burst allocates nothing.
class ParticleMoveToTarget : public Component {
  public:
    static constexpr std::size_t kMaxParticles = 1000;

    Ref<GameObject> Target;
    float Speed = 500;
    float DelayBeforeMoveToTarget = 1;
    float DeactivateTime = 3;
    // Radius of the ring the particles start on.
    float spread = 60;

    // Shows the burst at `position` (in its parent's space) and plays it.
    void PlayAt(Vec2 position);
    // Particles still on their way (shown and not arrived).
    int ParticlesInFlight() const;
    // Seconds since the burst was shown.
    double Elapsed() const { return elapsed_; }

    void OnEnable() override;
    void Update() override;
    const char* TypeName() const override { return "ParticleMoveToTarget"; }

  private:
    std::vector<GameObject*> particles_;
    double elapsed_ = 0;
};

// A burst that plays its particles and its "Start" animation when shown and hides itself after
// `DeactivateTime` seconds.
class ParticleMoveToTarget2 : public Component {
  public:
    float DeactivateTime = 3;
    void OnEnable() override;
    void Update() override;
    const char* TypeName() const override { return "ParticleMoveToTarget2"; }

  private:
    double elapsed_ = 0;
};

// An object that closes in on `Target` every frame by the fraction `Speed` x frame time of what is
// left, and hides itself `DeactivateTime` seconds after it was shown.
class ParticleMoveToTarget3 : public Component {
  public:
    Ref<GameObject> Target;
    float Speed = 5;
    float DeactivateTime = 3;
    void OnEnable() override;
    void Update() override;
    const char* TypeName() const override { return "ParticleMoveToTarget3"; }

  private:
    double elapsed_ = 0;
};

// Moves its object towards a target the same way, from a call (`Move`) rather than when shown.
class MoveParticles : public Component {
  public:
    void Move(GameObject* target, float speed = 5);
    bool Moving() const { return target_.Get() != nullptr; }
    void Update() override;
    const char* TypeName() const override { return "MoveParticles"; }

  private:
    Ref<GameObject> target_;
    float speed_ = 5;
};

// One step of an object towards a point (world units of the canvas) by the fraction `fraction` of
// what is left, at most all of it.
void CloseInOn(GameObject& object, Vec2 target, float fraction);

}  // namespace mf
