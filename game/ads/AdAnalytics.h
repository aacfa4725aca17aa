#pragma once
#include <string_view>

#include "engine/GameObject.h"

namespace mf {

// Sends the ad events (rewarded, interstitial, banner) to the ad-analytics channel.
class AdAnalytics : public Component {
  public:
    static inline AdAnalytics* Instance = nullptr;

    // Reports an ad event with "ad_type", "placement", "result" and "connection" (1 when online).
    void SendAdEvent(std::string_view eventName, std::string_view adType, std::string_view placement,
                     std::string_view result);

    void Awake() override;
    void OnDestroy() override;
    const char* TypeName() const override { return "AdAnalytics"; }
};

}  // namespace mf
