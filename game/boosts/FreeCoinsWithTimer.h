#pragma once
#include "engine/GameObject.h"
#include "engine/Sprites.h"

namespace mf {

class Label;

namespace Features::FreeCoinsWithTimer {

class Timer;

// The free-coins box of the main screen: once the best tier is past 6 its button shows; while the
// coins are available its panel offers three minutes of the board's base income, and a claim
// starts a two-hour wait (the Timer on the same object) after which they are available again.
class FreeCoinsWithTimer : public Component {
  public:
    // The live instance, or null.
    static inline FreeCoinsWithTimer* Instance = nullptr;
    // Best tier past which the button shows.
    static constexpr int kFromTier = 6;
    // Seconds of base income the coins are worth.
    static constexpr double kRewardSeconds = 180;
    // Seconds after creation before the button is first considered.
    static constexpr float kInitDelaySeconds = 3;
    // Stored key: the player has claimed once (int 1).
    static constexpr const char* kGotOnceKey = "UserGotFreeCoinsAtLeastOnce";

    // The button on the main screen, the panel, its claim button and coin, and the texts.
    GameObject* button = nullptr;
    GameObject* panel = nullptr;
    GameObject* claimButton = nullptr;
    // The claim button's face, and its grey face while there is nothing to claim (scene-set).
    SpriteId claimSprite = 0;
    SpriteId claimGreySprite = 0;
    GameObject* rewardCoin = nullptr;
    Label* rewardText = nullptr;
    // "FREE!" while the coins wait for the player (on the panel's coin).
    Label* rewardOnSceneText = nullptr;
    // The coins can be claimed.
    bool isAvailable = false;
    // The amount the open panel offers.
    double reward = 0;
    // The two-hour wait (same object).
    Features::FreeCoinsWithTimer::Timer* timer = nullptr;

    // First check, 3 s after creation; from then on the button shows as soon as the best tier is
    // past 6.
    void Init();
    // Shows the button; a player who never claimed has the coins waiting.
    void DisplayButton();
    // The button: opens the panel with the offer of the moment.
    void OnClick_OpenPanel();
    // The claim: pays the offer once, and the two-hour wait starts.
    void OnClick_GetReward();
    // The panel's close button.
    void OnClick_ClosePanel();
    // The wait is over: the coins are available again.
    void OnTimerEnded();

    void Start() override;
    void Awake() override { Instance = this; }
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }
    void Update() override;
    const char* TypeName() const override { return "Features.FreeCoinsWithTimer.FreeCoinsWithTimer"; }

  private:
    void ShowAvailable();
    // Reads the offer of the moment into `reward` and the panel.
    void ShowOffer();
    bool initDone_ = false;
};

}  // namespace Features::FreeCoinsWithTimer
}  // namespace mf
