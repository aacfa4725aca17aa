/*
 * Starts the kit with a host of its own while the kit's state is NONE, and afterwards turns taps
 * into shows: a placement is created, kept in the host's list and handed to the manager.
 */
#include "game/crosspromo/OvixDevHost.h"

#include "game/crosspromo/OvixLogs.h"
#include "game/crosspromo/OvixManager.h"

namespace mf {

bool OvixDevHost::StartKit() {
    OvixManager* kit = OvixManager::Instance;
    if (!kit) return false;
    if (kit->state != OvixManager::SDK_STATE::NONE) {
        kit->Init(host);  // logs that the kit was started already
        return false;
    }
    host = std::make_shared<OvixHost>();
    kit->Init(host);
    return true;
}

void OvixDevHost::OnClick_Kit() {
    OvixManager* kit = OvixManager::Instance;
    if (!kit) return;
    if (kit->state == OvixManager::SDK_STATE::NONE) {
        StartKit();
        return;
    }
    OvixPlacementPtr placement = kit->CreateFullscreenPlacement(placementName);
    if (!placement) return;
    // host is null when something other than StartKit started the kit; the placement is then shown
    // without being recorded.
    if (host) host->placements.push_back(placement);
    if (!kit->ShowInterstitial(placement))
        OvixLogs::Log("The kit button's placement is not ready yet", OvixLogs::LogLevel::FEW_EVENTS);
}

}  // namespace mf
