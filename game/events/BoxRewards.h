#pragma once
#include <functional>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Sprites.h"
#include "game/core/RewardsOwed.h"
#include "game/events/GameEvent.h"

namespace mf {

class KeyValueStore;
class Label;
class MagnetMerge;
class RewardEffect;

// The magnet box's reward: the magnet merge for 3 minutes (5 more while it runs).
class MagnetBoxManager : public Component {
  public:
    // Its rewards in the record of rewards owed.
    static constexpr const char* kRewardSource = "MagnetBox";
    MagnetMerge* magnetMerge = nullptr;
    SpriteId rewardSprite = 0;
    std::vector<std::function<void()>> onVideoEffectClose;

    void OnVideoWatched();
    // Pays the reward: the magnet starts (or runs longer).
    void Deliver(const Reward& reward);
    const char* TypeName() const override { return "MagnetBoxManager"; }
    bool UsesFrameHooks() const override { return false; }
};

// The coins box's reward: two minutes of the board's production, paid through the reward effect.
class CoinsBoxManager : public Component {
  public:
    // Seconds of production the box pays: each piece's last production times this.
    static constexpr double kProductions = 120;
    static constexpr const char* kRewardSource = "CoinsBox";

    double rewardValue = 0;
    SpriteId rewardSprite = 0;
    Label* coinsRewardEffectText = nullptr;
    RewardEffect* coinsRewardEffect = nullptr;
    std::vector<std::function<void()>> onVideoEffectClose;

    void OnVideoWatched();
    // Pays the reward: the coins fly to the counter.
    void Deliver(const Reward& reward);
    // What the box pays now.
    static double RewardNow();
    const char* TypeName() const override { return "CoinsBoxManager"; }
    bool UsesFrameHooks() const override { return false; }
};

// The speed box's reward: the game runs twice as fast for speedBoostDuration game seconds.
class SpeedBoostManager : public Component {
  public:
    static constexpr const char* kRewardSource = "SpeedBox";
    // Stored key of the game seconds a running speed-up has left, so it goes on after a restart.
    static constexpr const char* kLeftKey = "SpeedBoostBoxLeft";
    int speedBoostDuration = 120;
    SpriteId rewardSprite = 0;
    std::vector<std::function<void()>> onVideoEffectClose;

    void OnVideoWatched();
    // Pays the reward: the game runs twice as fast for its seconds of game time.
    void Deliver(const Reward& reward);
    // Starts the speed-up for `gameSeconds` (a running one is lengthened to the longer of the two).
    void StartSpeedUp(double gameSeconds);
    // Puts back a speed-up stored by the last run (the scene builder calls it) and keeps what it has
    // left with every save.
    void Resume();
    // Game seconds the running speed-up has left; 0 when none runs.
    double SecondsLeft() const;
    // The speed-up runs.
    bool Running() const { return IsInvoking("EndSpeedBoost"); }
    const char* TypeName() const override { return "SpeedBoostManager"; }
    bool UsesFrameHooks() const override { return false; }

  private:
    void StoreLeft(KeyValueStore& store) const;
    double endsAt_ = 0;
};

// The two-in-one box: off unless the scene switches it on; its video pays nothing.
class TwoInOneBoxSpawner : public Component {
  public:
    static constexpr float kCountdownSeconds = 90;

    bool featureEnable = false;
    EventBoxTemplate weaponBoxTemplate{EventType::TicketsBox, {}};
    Label* debugText = nullptr;
    bool activated = false;
    float timer = 0;
    bool allowedDropBox = false;

    void StartTimer();
    void Start() override;
    void Update() override;
    const char* TypeName() const override { return "TwoInOneBoxSpawner"; }

  private:
    Routine DropBox();
    bool dropping_ = false;
};

// The two-in-one box's video handler: pays nothing.
class TwoInOneManager : public Component {
  public:
    void OnVideoWatched() {}
    const char* TypeName() const override { return "TwoInOneManager"; }
    bool UsesFrameHooks() const override { return false; }
};

}  // namespace mf
