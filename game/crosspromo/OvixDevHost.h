#pragma once
#include <memory>
#include <string>

#include "engine/GameObject.h"
#include "game/crosspromo/OvixHost.h"

namespace mf {

// The developer panel's and the scripting protocol's host of the kit: it starts the kit with an
// OvixHost as delegate, and its button walks a developer through the kit (start, then show the
// panel's placement).
class OvixDevHost : public Component {
  public:
    static inline OvixDevHost* Instance = nullptr;

    // The placement name the button shows.
    std::string placementName = "interstitial";
    // The host's record; made at the first start.
    std::shared_ptr<OvixHost> host;

    // Starts the kit when it is not started; answers false when it was.
    bool StartKit();
    // The kit button: the first tap starts the kit; later taps show the panel's placement.
    void OnClick_Kit();

    void Awake() override { Instance = this; }
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }
    const char* TypeName() const override { return "OvixDevHost"; }
};

}  // namespace mf
