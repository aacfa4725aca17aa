#pragma once
#include "engine/UI.h"

namespace mf {

class RewardEffect;

// The offer of free coins for a rewarded video when a coin upgrade is short of coins; after it is
// shown it rests for FrequencySec.
class UpgradeForVideoIfNotEnoughCoins : public Component {
  public:
    bool FeatureEnabled = false;
    float FrequencySec = 60;
    GameObject* panel = nullptr;
    Label* description = nullptr;
    Label* rewardEffectText = nullptr;
    RewardEffect* rewardEffect = nullptr;
    float timer = 0;
    bool readyToShow = true;
    // Coins the video pays.
    double reward = 0;

    // A purchase was short: offers `amount` when the offer is ready and a video is available.
    void NotEnoughCoins(double amount);
    // Shows the panel with the amount.
    void DisplayPanel(double amount);
    // The panel's video button.
    void OnClick_WatchVideo();
    // The video was watched: the coins fly to the counter and the panel hides.
    void OnVideoWatched();
    // Hides the panel (the upgrade panel closed, or the offer's own close button).
    void OnCloseUpgradesPanel();
    bool IsPanelActive() const { return panel && panel->activeSelf(); }

    // The rest after an offer counts down.
    void Update() override;
    const char* TypeName() const override { return "UpgradeForVideoIfNotEnoughCoins"; }
};

}  // namespace mf
