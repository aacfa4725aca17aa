/*
 * With a video the item stays shown and the countdown untouched here; Reward hides the item and
 * restarts the timer afterwards.
 */
#include "game/boosts/FlyingItemButtonHandler.h"

#include "game/ads/AdsManager.h"
#include "game/boosts/FlyingItemTimer.h"

namespace mf::Features::FlyingItem {

void ButtonHandler::OnClick() {
    AdsManager* ads = AdsManager::Instance;
    if (ads && ads->IsVideoAvailable()) {
        ads->ShowRewardedVideo(VideoType::FlyingItem);
        return;
    }
    gameObject().SetActive(false);
    if (timer) timer->StartTimer();
}

}  // namespace mf::Features::FlyingItem
