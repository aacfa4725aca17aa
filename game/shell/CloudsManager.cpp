/*
 * Two repeating timers run the sky: one puts a free cloud at a spawn point, the other moves the
 * active clouds left. A cloud's active flag is the only record of whether it is free, so switching
 * it off at the despawn area returns it to the pool.
 */
#include "game/shell/CloudsManager.h"

#include "engine/Scene.h"

namespace mf {

void Cloud::Drift(float seconds) {
    gameObject().rect.anchoredPosition.x -= speed * seconds;
    // With no despawn area set, the cloud drifts on and stays taken.
    if (despawn && gameObject().WorldRect().Overlaps(despawn->WorldRect())) gameObject().SetActive(false);
}

void CloudsManager::Start() {
    InvokeRepeating("SpawnCloud", RepeatRate, RepeatRate, [this] { SpawnCloud(); });
    InvokeRepeating("Drift", kDriftStepSeconds, kDriftStepSeconds, [this] {
        for (Cloud* c : clouds)
            if (c->gameObject().activeSelf()) c->Drift(kDriftStepSeconds);
    });
}

bool CloudsManager::SpawnCloud() {
    if (clouds.empty() || spawnPoints.empty()) return false;
    std::size_t free = 0;
    for (Cloud* c : clouds) free += c->gameObject().activeSelf() ? 0 : 1;
    if (free == 0) return false;
    // A random free cloud: the k-th free one.
    auto k = static_cast<std::size_t>(random_.Range(0, static_cast<int>(free)));
    // With clouds 0 and 2 free and k = 1, cloud 0 lowers k to 0 and cloud 2 is sent.
    for (Cloud* c : clouds) {
        if (c->gameObject().activeSelf()) continue;
        if (k-- > 0) continue;
        Vec2 at =
            spawnPoints[static_cast<std::size_t>(random_.Range(0, static_cast<int>(spawnPoints.size())))];
        c->gameObject().rect.anchoredPosition = at;
        c->gameObject().SetActive(true);
        return true;
    }
    return false;
}

int CloudsManager::CloudsOnScreen() const {
    int n = 0;
    for (Cloud* c : clouds) n += c->gameObject().activeSelf() ? 1 : 0;
    return n;
}

}  // namespace mf
