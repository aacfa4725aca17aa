/*
 * Grants free levels of one upgrade and shows them: the count from FreeLevelsFor() feeds both the
 * panel's text and the grant, so the two agree.
 */
#include "game/progression/SuperUpgrade.h"

#include <string>

#include "engine/Animator.h"
#include "game/ads/EventAnalyticsManager.h"
#include "game/progression/UpgradeUIItem.h"

namespace mf {

int SuperUpgrade::FreeLevelsFor(const UpgradeUIItem& row) const {
    int level = row.GetCurrentLevel(), max = row.GetMaxLevel();
    // The top level is max - 1. At level 5 of max 20 the full Power of 10 fits; of max 10 only 10
    // - 5 - 1 = 4 remain. The sum is widened so it cannot overflow.
    int n = static_cast<long long>(level) + Power < max ? Power : max - level - 1;
    // A maxed upgrade (or one past its maximum) gets nothing rather than a negative count.
    return n < 0 ? 0 : n;
}

void SuperUpgrade::ShowRewardOnVideoWatched(UpgradeUIItem& row) {
    if (reward) {
        reward->SetActive(true);
        reward->SetAsLastSibling();
    }
    if (iconImage && row.GetIconImage()) iconImage->sprite = row.GetIconImage()->sprite;
    for (GameObject* o :
         {iconImage ? &iconImage->gameObject() : nullptr, rewardText ? &rewardText->gameObject() : nullptr})
        if (auto* anim = o ? o->GetComponent<Animator>() : nullptr) anim->SetTrigger("Appear");
    // Counted before the grant, since the higher level would leave fewer free levels.
    int n = FreeLevelsFor(row);
    if (rewardText) {
        std::string text = "+";
        text += std::to_string(n);
        rewardText->SetText(text);
    }
    row.ApplySuperUpgrade(n);
    if (EventAnalyticsManager::Instance) EventAnalyticsManager::Instance->TrackEvent("super_upgrade_shown");
}

void SuperUpgrade::OnClick_GetReward() {
    if (reward) reward->SetActive(false);
}

}  // namespace mf
