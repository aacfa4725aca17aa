#pragma once
#include "engine/GameObject.h"

namespace mf {

// The visible pay-out of a reward: a coin (or gem) flies from the paying panel to the counter at
// the top, the counter counts up, and the amount reaches the wallet only when the count ends. One
// per paying panel; after each accepted pay-out it rests for 3 s and drops what it is asked meanwhile.
class RewardEffect : public Component {
  public:
    // The picture that flies; hidden while its copy is in the air.
    GameObject* rewardCoinGO = nullptr;
    // The counter that receives the coin and is punched when it lands.
    GameObject* totalCoinsParent = nullptr;
    // Where the flight starts and ends (their local positions are used).
    GameObject* startPos = nullptr;
    GameObject* endPos = nullptr;
    // The amount being paid.
    double rewardAmount = 0;
    // A new pay-out is accepted.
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
    // Shows the reward coin on top of its siblings at the start point.
    void SetStartPositionAndDisplayCoin();
    // The same after `delay` seconds.
    void SetStartPositionAndDisplayCoinWithDelay(float delay);

    const char* TypeName() const override { return "RewardEffect"; }

  private:
    // Takes the pay-out if the effect is not resting; false when it is dropped.
    bool Accept(double amount);
    void Fly(bool gems);
};

}  // namespace mf
