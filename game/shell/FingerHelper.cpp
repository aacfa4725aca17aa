/*
 * Runs a per-frame idle counter that decides whether the hint finger is visible.
 */
#include "game/shell/FingerHelper.h"

#include "engine/Time.h"
#include "game/ads/VideoWatchedEffect.h"
#include "game/board/Map.h"
#include "game/board/MinionsManager.h"
#include "game/board/UIManager.h"
#include "game/boosts/GoldenFinger.h"
#include "game/shell/TutorialManager.h"

namespace mf {

void FingerHelper::Update() {
    MinionsManager* roster = MinionsManager::Instance;
    // Each Instance is tested before it is used, so the order within these pairs matters.
    bool eligible = roster && roster->LastUnlockedMinion <= kLastHintTier &&
                    !GoldenFinger::IsForFreeActivated() && TutorialManager::TutorialFinished() &&
                    Map::Instance && Map::Instance->IsFreeCellAvailable() && UIManager::Instance &&
                    UIManager::Instance->AllPanelsClosed() && !Features::VideoWatchedEffect::Shown();
    // Returns before time is added, so the count pauses: after 4 idle seconds and an open panel,
    // just over 1 more second shows the finger.
    if (!eligible) {
        ShowFinger(false);
        return;
    }
    _fingerTimer += time().deltaTime;
    ShowFinger(_fingerTimer > kShowAfterSeconds);
}

void FingerHelper::ResetFingerTimer() {
    _fingerTimer = 0;
    ShowFinger(false);
}

void FingerHelper::ShowFinger(bool shown) {
    // Switches only on a change, since Update calls this every frame.
    if (FingerGO && FingerGO->activeSelf() != shown) FingerGO->SetActive(shown);
}

}  // namespace mf
