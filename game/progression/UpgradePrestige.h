#pragma once
#include <cstdint>

#include "engine/GameObject.h"

namespace mf {
class UpgradeBase;
}

namespace mf::Upgrades {

// The upgrade prestige of the simple version. Only its income factor exists so far.
// TODO: the prestige offer and its counter come with the prestige issue.
class UpgradePrestige : public Component {
  public:
    static inline UpgradePrestige* Instance = nullptr;

    // Integer income factor of the prestiges taken; 1 until prestige exists.
    std::int32_t GetIncomeFactor() const { return 1; }
    // Told after every purchase in the simple version; counts nothing until prestige exists.
    void OnUpgrade(UpgradeBase* /*upgrade*/) {}

    void Awake() override { Instance = this; }
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }
    const char* TypeName() const override { return "UpgradePrestige"; }
};

}  // namespace mf::Upgrades
