#pragma once
#include <deque>
#include <vector>

#include "engine/GameObject.h"

namespace mf {

class ParticleMoveToTarget;

// The visible pay-out of a reward: a coin (or gem) flies from the paying panel to the counter at
// the top, the counter counts up, and the amount reaches the wallet only when the count ends. One
// per paying panel; after each pay-out it plays it rests for 3 s, and a pay-out asked meanwhile
// waits and plays when the rest is over: none is ever dropped.
class RewardEffect : public Component {
  public:
    RewardEffect();
    ~RewardEffect() override;

    // The picture that flies; hidden while its copy is in the air.
    GameObject* rewardCoinGO = nullptr;
    // The counter that receives the coin and is punched when it lands.
    GameObject* totalCoinsParent = nullptr;
    // Where the flight starts and ends (their local positions are used).
    GameObject* startPos = nullptr;
    GameObject* endPos = nullptr;
    // The amount being paid.
    double rewardAmount = 0;
    // Sparks that burst where the coin takes off and fly to the counter; may be null.
    ParticleMoveToTarget* particles = nullptr;
    // A new pay-out plays at once; while clear, it waits for the rest to end.
    bool canPlay = true;

    // Seconds the effect rests after an accepted pay-out.
    static constexpr float kRestSeconds = 3.0f;
    // Seconds after which the reward coin is hidden again.
    static constexpr float kHideCoinSeconds = 5.0f;
    // Seconds of the coin's flight.
    static constexpr float kFlightSeconds = 1.0f;

    // Pays coins: flight, counting label, then GameManager.AddCoins.
    void PlayRewardEffect(double reward);
    // Pays gems the same way, counting only the first half of the way before the jump.
    void PlayRewardEffectXCoins(int reward);
    // Pay-outs this effect has taken and not yet credited (on their way or waiting).
    double CoinsOwed() const { return coinsOwed_; }
    double GemsOwed() const { return gemsOwed_; }
    // Of every live effect: what the save adds to the wallet, so a pay-out on its way when
    // the app goes is not lost with the process.
    static double AllCoinsOwed();
    static double AllGemsOwed();
    // Shows the reward coin on top of its siblings at the start point.
    void SetStartPositionAndDisplayCoin();
    // The same after `delay` seconds.
    void SetStartPositionAndDisplayCoinWithDelay(float delay);

    const char* TypeName() const override { return "RewardEffect"; }

  private:
    struct PayOut {
        double amount;
        bool gems;
    };
    // Plays a pay-out now, or queues it while the effect rests.
    void Request(PayOut payOut);
    void Play(PayOut payOut);
    // The rest is over: the next waiting pay-out plays.
    void EndRest();
    void Fly(PayOut payOut);

    std::deque<PayOut> waiting_;
    double coinsOwed_ = 0;
    double gemsOwed_ = 0;
    // Every live effect, for the save.
    static std::vector<RewardEffect*>& All();
};

}  // namespace mf
