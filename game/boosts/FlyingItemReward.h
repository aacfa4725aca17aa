#pragma once
#include "engine/GameObject.h"
#include "engine/Sprites.h"
#include "game/core/RewardsOwed.h"

namespace mf {

class Label;
class RewardEffect;
class UpgradeUIItem;

namespace Features::FlyingItem {

class Timer;

// What the flying item pays for its video: a quarter of the weapon-tier upgrade's next price,
// told on the confirmation panel and paid through the flying coin when the panel closes.
class Reward : public Component {
  public:
    // Share of the weapon-tier upgrade's next price the item pays.
    static constexpr double kPriceShare = 0.25;
    // Its coins in the record of rewards owed.
    static constexpr const char* kRewardSource = "FlyingItem";

    // Icon of the confirmation panel.
    SpriteId rewardSprite = 0;
    // The amount on the flying coin, and the coin that pays it.
    Label* coinsRewardEffectText = nullptr;
    RewardEffect* coinsRewardEffect = nullptr;
    // The amount of the last video.
    double rewardValue = 0;
    // The item (hidden when the reward comes), the countdown (restarted once the coins fly) and the
    // weapon-tier upgrade's row, whose price sets the amount (scene-set).
    GameObject* flyingItem = nullptr;
    Features::FlyingItem::Timer* timer = nullptr;
    UpgradeUIItem* weaponTierUpgrade = nullptr;

    // The item's video was watched: the item goes, the panel tells the amount.
    void OnVideoWatched();
    // The panel closed: the countdown starts again (the coins are paid by Deliver).
    void OnVideoEffectClosed();
    // Pays the coins: they fly to the counter.
    void Deliver(const mf::Reward& reward);

    const char* TypeName() const override { return "Features.FlyingItem.Reward"; }
    bool UsesFrameHooks() const override { return false; }
};

}  // namespace Features::FlyingItem
}  // namespace mf
