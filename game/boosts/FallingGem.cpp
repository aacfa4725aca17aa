/*
 * Moves one gem down at constant speed and pays for at most one tap on the way. Drop resets the
 * object for reuse, Update advances it, and landing and tapping both end in Leave, which only
 * hides it.
 */
#include "game/boosts/FallingGem.h"

#include <algorithm>

#include "engine/Time.h"
#include "game/board/GameManager.h"
#include "game/board/SoundManager.h"

namespace mf::GemsRain {

void FallingGem::Drop(float x, float seconds) {
    // The 0.1 s floor keeps the division in Update away from zero.
    seconds_ = std::max(seconds, 0.1f);
    elapsed_ = 0;
    collected_ = false;
    gameObject().rect.anchoredPosition = {x, kTop};
    gameObject().SetActive(true);
}

void FallingGem::Update() {
    elapsed_ += time().deltaTime;
    // With seconds_ 4 and elapsed_ 1, t is 0.25 and the height is 500 - 1000 * 0.25 = 250.
    float t = std::min(1.0f, elapsed_ / seconds_);
    gameObject().rect.anchoredPosition.y = kTop + (kBottom - kTop) * t;
    if (t >= 1) Leave();
}

void FallingGem::OnClick_Collect() {
    // Two taps in one frame reach the gem before it hides: the second takes nothing.
    if (collected_ || !gameObject().activeSelf()) return;
    collected_ = true;
    if (GameManager::Instance) GameManager::Instance->AddGems(1);
    if (SoundManager::Instance) SoundManager::Instance->PlaySound(Sounds::AchievementGetReward);
    Leave();
}

void FallingGem::Leave() {
    gameObject().SetActive(false);
}

}  // namespace mf::GemsRain
