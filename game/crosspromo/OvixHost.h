#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/crosspromo/OvixManager.h"

namespace mf {

// A host of the kit for the developer panel and the scripting protocol: it implements the
// delegate by writing down every call, keeps the placements the kit handed out by name, and the
// native cards and square infos it received. The game itself is never a host.
class OvixHost : public OvixManager::OvixDelegate {
  public:
    struct Call {
        std::string call;
        int placement = 0;  // the placement's id; 0 with none
        std::string name;
    };
    struct NativeDelivery {
        std::string name;
        std::vector<OvixPlacement::AppInfos> cards;
    };

    void SdkReady() override { calls.push_back({"SdkReady", 0, {}}); }
    void PlacementReady(OvixPlacement& p) override { calls.push_back({"PlacementReady", p.ID, p.name}); }
    void WillShowAd(OvixPlacement& p) override { calls.push_back({"WillShowAd", p.ID, p.name}); }
    void DidShowAd(OvixPlacement& p) override { calls.push_back({"DidShowAd", p.ID, p.name}); }
    void DidClickOnAd(OvixPlacement* p) override {
        calls.push_back({"DidClickOnAd", p ? p->ID : 0, p ? p->name : std::string()});
    }
    void DidCloseAd(OvixPlacement& p) override { calls.push_back({"DidCloseAd", p.ID, p.name}); }

    // The delegate's calls, oldest first.
    std::vector<Call> calls;
    // The placements the kit answered Create* with, by name (the last one per name).
    std::vector<OvixPlacementPtr> placements;
    std::vector<NativeDelivery> natives;
    std::vector<OvixPlacement::SquareInfos> squares;

    // The placement handed out under that name, or null.
    OvixPlacementPtr Placement(const std::string& name) const {
        for (auto it = placements.rbegin(); it != placements.rend(); ++it)
            if (*it && (*it)->name == name) return *it;
        return nullptr;
    }
};

}  // namespace mf
