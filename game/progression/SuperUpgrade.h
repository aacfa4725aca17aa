#pragma once
#include "engine/UI.h"

namespace mf {

class UpgradeUIItem;

// The super upgrade: a rewarded video that grants Power free levels of one upgrade (never past its
// maximum) and shows them on a reward panel.
class SuperUpgrade : public Component {
  public:
    static inline SuperUpgrade* Instance = nullptr;

    // Configurable, though nothing decides by Frequency or Chance when the button is offered.
    int Frequency = 5;
    int Chance = 50;
    // Free levels per video.
    int Power = 10;
    // The reward panel, its icon and its "+n" text.
    GameObject* reward = nullptr;
    Image* iconImage = nullptr;
    Label* rewardText = nullptr;

    // The free levels for a row: Power, or what is left below the maximum (never below 0).
    int FreeLevelsFor(const UpgradeUIItem& row) const;
    // Shows the reward panel with the row's icon and "+n", grants the n levels and reports it.
    void ShowRewardOnVideoWatched(UpgradeUIItem& row);
    // The reward panel's button: closes it.
    void OnClick_GetReward();

    void Awake() override { Instance = this; }
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }
    const char* TypeName() const override { return "SuperUpgrade"; }
    bool UsesFrameHooks() const override { return false; }
};

}  // namespace mf
