#include "game/progression/MoreStorms.h"

#include "engine/KeyValueStore.h"
#include "engine/Scene.h"
#include "engine/Services.h"
#include "game/core/StoredNumber.h"

namespace mf {

void MoreStorms::LoadLevel() {
    UpgradeBase::LoadLevel();
    KeyValueStore* store = services().store;
    // A negative count would make the wait between storms 0: a storm every frame.
    passedStormsCount = store ? ReadStoredCount(*store, "PassedStormsCount", 0, 1'000'000, 0) : 0;
}

float MoreStorms::GetTimeBetweenStorms() const {
    // After one rain, level 3 waits 240 - 18 = 222 s. A negative count starts from 0 and so ends
    // at the minimum.
    float wait = passedStormsCount < 0    ? 0.0f
                 : passedStormsCount == 0 ? frequencyPinataFirst
                 : passedStormsCount == 1 ? frequencyPinataSecond
                                          : frequencyPinataThird;
    for (std::int32_t i = 0; i < CurrentLevel; ++i) wait -= kSecondsPerLevel;
    // A wait of 0 or less would start a rain every frame.
    return wait < kMinTimeBetweenStorms ? kMinTimeBetweenStorms : wait;
}

void MoreStorms::OnStormEnded() {
    ++passedStormsCount;
    if (KeyValueStore* store = services().store) store->SetInt("PassedStormsCount", passedStormsCount);
}

}  // namespace mf
