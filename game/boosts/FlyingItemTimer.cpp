/*
 * Counts real seconds in Update and then hands over to Activate, which shows the item or keeps
 * retrying through Invoke. timerStarted is set only while the count runs. Showing the item does
 * not start a new count, so each further round needs a StartTimer call, made when the flight ends
 * or the reward is settled.
 */
#include "game/boosts/FlyingItemTimer.h"

#include <cmath>

#include "engine/Log.h"
#include "engine/Time.h"
#include "game/ads/AdsManager.h"
#include "game/ads/VideoWatchedEffect.h"
#include "game/board/MinionsManager.h"
#include "game/board/UIManager.h"
#include "game/shell/TutorialManager.h"

namespace mf::Features::FlyingItem {

void Timer::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void Timer::Start() {
    Invoke("Init", kInitDelaySeconds, [this] { Init(); });
}

void Timer::Init() {
    if (MinionsManager::Instance && MinionsManager::Instance->LastUnlockedMinion > 1 && flying_item_enabled)
        StartTimer();
}

void Timer::StartTimer() {
    if (!flying_item_enabled) return;
    // A retry left from the previous round would otherwise launch the item before the new count is
    // over.
    CancelInvoke("Activate");
    timerStarted = true;
    currTimer = 0;
}

void Timer::SetTimer(float t) {
    // Written as a negated comparison so that NaN is refused too.
    if (!(t > 0) || !std::isfinite(t)) {
        Log::Write("FlyingItem.Timer: ", t, " s between flights refused; keeping ", timer);
        return;
    }
    timer = t;
}

void Timer::Update() {
    if (!timerStarted) return;
    // Real time: a faster game speed does not bring the item sooner.
    currTimer += time().unscaledDeltaTime;
    if (currTimer < timer) return;
    // Cleared first, so Update calls Activate once per count; later tries come from the delayed
    // call.
    timerStarted = false;
    Activate();
}

void Timer::Activate() {
    // An item already on its way must not be moved back to the start.
    if (Flying()) return;
    bool panelOpen =
        (UIManager::Instance && !UIManager::Instance->AllPanelsClosed()) || VideoWatchedEffect::Shown();
    bool videoReady = AdsManager::Instance && AdsManager::Instance->IsVideoAvailable();
    if (panelOpen || !videoReady || !TutorialManager::TutorialFinished()) {
        Invoke(
            "Activate", kRetrySeconds, [this] { Activate(); }, true);
        return;
    }
    if (!flyingItem) return;
    if (startPos) flyingItem->rect.anchoredPosition = startPos->rect.anchoredPosition;
    // Showing the item starts its flight from the first waypoint.
    flyingItem->SetActive(true);
}

}  // namespace mf::Features::FlyingItem
