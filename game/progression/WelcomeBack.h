#pragma once
#include <cstdint>

#include "engine/Sprites.h"
#include "engine/UI.h"
#include "game/board/SingletonBehaviour.h"
#include "game/core/RewardsOwed.h"

namespace mf {

class ArrowCollect;
class RewardEffect;
namespace Features {
class VideoNotAvailableBadge;
}

// Offline earnings: when the player comes back after more than a minute the free cells are refilled,
// after more than three minutes the welcome-back panel pays a share of what the board would have
// produced in the time away (at most 20 minutes, with a bonus for double production that was still
// running at the quit), and a rewarded video multiplies the pay-out.
class WelcomeBack : public SingletonBehaviour<WelcomeBack> {
  public:
    // Stored key: the local moment the app last went to the background or quit.
    static constexpr const char* kQuitTimeKey = "QuitTime";
    // The multiplied earnings a video paid, in the record of rewards owed.
    static constexpr const char* kRewardSource = "WelcomeBack";
    // Stored key of the double-production end, written by the boost.
    static constexpr const char* kDoubleEffectEndKey = "TimeToDoubleEffectEnd";
    // Seconds after start and after each return before the check runs.
    static constexpr float kLoadDelaySeconds = 4;
    // Seconds between two tries while no video is ready or the level-up panel is open.
    static constexpr float kRetrySeconds = 1;
    // Whole seconds away beyond this refill the free cells.
    static constexpr int kRefillAfterSeconds = 60;
    // Whole seconds away beyond this open the panel.
    static constexpr int kPanelAfterSeconds = 180;
    // The pay-out counts at most this many seconds away.
    static constexpr int kMaxPaidSeconds = 1200;
    // The percentage of the board's production paid for time away without the offline upgrade.
    static constexpr int kBaseOfflinePercent = 10;
    // Seconds the refill guard holds.
    static constexpr float kFillGuardSeconds = 3;
    // Seconds after the panel opens before the close button and the collect button appear.
    static constexpr float kButtonsDelaySeconds = 3;

    // Scene-set widgets.
    GameObject* Panel = nullptr;
    GameObject* DoubledPanel = nullptr;
    GameObject* CloseButton = nullptr;
    Label* TimePeriodText = nullptr;
    Label* AdBoostTimeText = nullptr;
    Label* RewardEffectEarnedAmountText = nullptr;
    Label* RewardEffectTripleAmountText = nullptr;
    Label* CoinsAmountText = nullptr;
    Label* TripleCoinsAmountText = nullptr;
    Label* multiplierTxt = nullptr;
    Button* collectBtn = nullptr;
    Button* watchVideoBtn = nullptr;
    // The collect button's ready look.
    SpriteId collectGreenSprite = 0;
    // The coin flights that credit the plain and the multiplied amount when they end.
    RewardEffect* rewardEffect = nullptr;
    RewardEffect* tripleRewardEffect = nullptr;
    // The spinning multiplier arrow, used while arrowMultiplierEnabled is set.
    ArrowCollect* arrowCollect = nullptr;
    bool arrowMultiplierEnabled = false;
    Features::VideoNotAvailableBadge* VideoNotAvailableBadge = nullptr;
    // The level-up panel: while it is open the check waits.
    GameObject* levelUpPanel = nullptr;

    // The pay-out of the open panel.
    double earnedCoins = 0;
    // Multiplier of the watched video.
    std::int32_t coinsMultiplier = 3;
    // Set while a refill happened less than 3 s ago.
    bool emptyCellsFilled = false;

    // Stores now (local time) as the quit time.
    void SaveQuitTime();
    // The return check: waits for a ready video and a closed level-up panel, then refills the free
    // cells and opens the panel as the time away asks.
    void LoadWithDelay();
    // Refills every free cell, unless it was done less than 3 s ago.
    void FillEmptyCells();
    // Opens the panel for `welcomeBackTimeSec` seconds away, `doubleProdTimeSec` of them with double
    // production, and computes the pay-out.
    void DisplayPanel(int welcomeBackTimeSec, int doubleProdTimeSec);
    // What the board produces in one tick: the last production of every piece.
    double WeaponProduceCPS() const;
    // The percentage of production the pay-out takes: the coin offline upgrade's (10 at level 0,
    // level + 10 above), the 10 % base without it.
    static int OfflinePercent();
    // The collect button: the plain pay-out flies to the counter and the panel closes.
    void OnClick_PlayCoinEffect();
    // The watch button: a rewarded video multiplies the pay-out.
    void OnClick_Double();
    // The video was watched: the doubled panel takes over with the multiplied pay-out.
    void OnVideoWatched();
    // The doubled panel's collect button: the multiplied pay-out flies and the panel closes.
    void OnClick_PlayTripleCoinEffect();
    // The close button: the panel closes without a pay-out.
    void OnClick_Close();
    // Shows the multiplier arrow and starts its swing.
    void ShowArrow();
    // Re-checks the video buttons and grows the collect button in, ready.
    void ShowButtons();
    // The collect button with its ready look; both buttons respond again.
    void ShowCollectBtn();
    // Shows the multiplied amount and asks for the video (arrow variant).
    void ShowVideo();
    // Rolls the two counters up from 0 to the plain and the multiplied pay-out.
    void LerpCoins();

    // Whole seconds of a span of ticks, 0 for a negative span and at most the largest int.
    static int WholeSeconds(std::int64_t ticks);

    // Pays the multiplied earnings: the coins fly from the doubled panel.
    void Deliver(const Reward& reward);
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    const char* TypeName() const override { return "WelcomeBack"; }

  private:
    // The doubled earnings granted by the video and not yet collected.
    std::int64_t owedId_ = 0;
    bool PanelOpen() const;
    bool LevelUpPanelOpen() const;
    void ScheduleCheck(float delay);
    // Whole seconds of double production after the quit, at most `awaySeconds`.
    int DoubleProductionSeconds(std::int64_t quitLocalTicks, int awaySeconds) const;
    void ShowAmount(Label* label, double amount);
};

}  // namespace mf
