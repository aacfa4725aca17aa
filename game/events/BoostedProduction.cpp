/*
 * Switches the production boost on and off and keeps the row's banner in step with its timer,
 * through the hooks of the timed boost base class.
 */
#include "game/events/BoostedProduction.h"

#include "engine/Localization.h"
#include "engine/Log.h"
#include "game/events/TicketActivated.h"

namespace mf {

void BoostedProduction::Awake() {
    // A second instance is logged but still takes over, so the latest to wake is the one others
    // reach.
    if (Instance && Instance != this)
        Log::Line("BoostedProduction: An instance of this singleton already exists.");
    Instance = this;
}

void BoostedProduction::OnDestroy() {
    // The check keeps an older instance, destroyed late, from clearing a newer one.
    if (Instance == this) Instance = nullptr;
}

void BoostedProduction::StartEffect(float t) {
    isActivated = true;
    timer = t;
    if (ticketActivated)
        ticketActivated->ActivateTicket(Localization::Text(services().localization, kBannerName), timer,
                                        icon);
}

void BoostedProduction::EndEffect() {
    isActivated = false;
    ShowStopped();
    if (ticketActivated) ticketActivated->Deactivate();
}

void BoostedProduction::OnLengthened() {
    // The banner counts the same time as the boost.
    if (ticketActivated)
        ticketActivated->ActivateTicket(Localization::Text(services().localization, kBannerName), timer,
                                        icon);
}

}  // namespace mf
