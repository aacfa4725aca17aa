/*
 * Builds JSON snapshots of the ads and the production boost straight from the live singletons on
 * each call, so nothing is cached between two replies.
 */
#include "game/protocol/AdsBoostOps.h"

#include "engine/AdNetwork.h"
#include "engine/Clock.h"
#include "game/ads/AdsManager.h"
#include "game/ads/InterstitialsManager.h"
#include "game/ads/MediationManager.h"
#include "game/boosts/DoubleCoinsProduction.h"

namespace mf {

using json = nlohmann::json;

json InterstitialState() {
    InterstitialsManager* pacing = InterstitialsManager::Instance;
    if (!pacing) return nullptr;
    return json{
        {"ready", pacing->readyToShow}, {"timer", pacing->currTimer}, {"placement", pacing->placement}};
}

json BannerState() {
    MediationManager* mediation = MediationManager::Instance;
    if (!mediation) return nullptr;
    AdNetwork* ads = mediation->services().ads;
    // Without a network, or when it has no view for this ad unit, the view is null and created,
    // loaded and visible all read false; the other two flags come from the managers and are still
    // reported.
    const BannerView* view = ads ? ads->BannerState(mediation->bannerAdUnitId) : nullptr;
    return json{{"created", view != nullptr},
                {"loaded", view && view->loaded},
                {"visible", view && view->visible},
                {"requested", mediation->BannerShowRequested()},
                {"bottomElementsUp", AdsManager::Instance && AdsManager::Instance->bottomElementsUp}};
}

json DoubleProductionState() {
    DoubleCoinsProduction* boost = DoubleCoinsProduction::Instance;
    if (!boost) return nullptr;
    // The end is tested against 0, not against the present moment, so a stored end that has
    // already passed is still printed.
    return json{{"active", boost->isActivated},
                {"secondsLeft", boost->SecondsLeft()},
                {"end", boost->timeToEffectEnd > 0 ? json(FormatIsoDateTime(boost->timeToEffectEnd))
                                                   : json(nullptr)}};
}

}  // namespace mf
