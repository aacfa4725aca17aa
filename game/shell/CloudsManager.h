#pragma once
#include <vector>

#include "engine/GameObject.h"
#include "engine/Random.h"

namespace mf {

// A cloud drifting left over the background until it touches the despawn area left of the screen.
class Cloud : public Component {
  public:
    // Canvas units per second.
    float speed = 25;
    // The area ("DespawnCloud") whose touch takes the cloud away.
    GameObject* despawn = nullptr;

    // Moves the cloud on by `seconds` of drift; it goes once it touches the despawn area.
    void Drift(float seconds);
    const char* TypeName() const override { return "Cloud"; }
};

// Sends a cloud across the background every `RepeatRate` seconds (the first after one period), a
// random one of its clouds at a random spawn point. The clouds are made once by the scene and
// reused: a cloud that reached the despawn area is free again, and with every cloud on its way no
// new one starts, so the sky never holds more than the scene made. The draws come from a source of
// its own, so the clouds never shift the game's seeded draws.
class CloudsManager : public Component {
  public:
    float RepeatRate = 3;
    // The clouds move together in small steps this far apart (game time) rather than every frame,
    // so a window at rest draws the sky ten times a second, not forty.
    static constexpr float kDriftStepSeconds = 0.1f;
    // The clouds to send (inactive while free) and the points they start from.
    std::vector<Cloud*> clouds;
    std::vector<Vec2> spawnPoints;

    // Sends one cloud now, if one is free; false when all are on their way.
    bool SpawnCloud();
    int CloudsOnScreen() const;

    void Start() override;
    const char* TypeName() const override { return "CloudsManager"; }

  private:
    Random random_{0xc10d5u};
};

}  // namespace mf
