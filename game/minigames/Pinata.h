#pragma once
#include <functional>
#include <vector>

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Sprites.h"
#include "engine/UI.h"
#include "game/board/SingletonBehaviour.h"

namespace mf {

class Cell;

class PinataHeadBox;
namespace Features {
class VideoNotAvailableBadge;
}

// The pinata: every few minutes a pinata comes (in the simple version as a head box on the board
// that starts it when tapped, usually behind a video); seven taps burst it, two cards turn over and
// a tap collects gems, a stretch of double game speed and, in the simple version, coins. A video
// doubles the gems and the speed-up. One per scene, reached through Instance.
class Pinata : public SingletonBehaviour<Pinata> {
  public:
    class Timer;
    class VideoWatchedEffect;
    class ClickEffects;

    // Taps that burst the pinata.
    static constexpr int kTapsToBurst = 7;
    // Real seconds of double speed of a normal and of a doubled collect.
    static constexpr float kSpeedUpSeconds = 20;
    static constexpr float kDoubledSpeedUpSeconds = 40;
    // Stored key of the real seconds a running speed-up has left, so it goes on after a restart.
    static constexpr const char* kSpeedUpLeftKey = "PinataSpeedUpLeft";
    // Stored key of the head box on the board (cell, time left), put back at start.
    static constexpr const char* kHeadOnBoardKey = "PinataHeadOnBoard";
    // Gems of a normal and of a doubled collect.
    static constexpr int kGems = 10;
    static constexpr int kDoubledGems = 20;
    // Seconds of base income the coins card pays (simple version).
    static constexpr double kCoinsSeconds = 300;
    // Seconds before a drop that found no free cell is tried again.
    static constexpr float kDropRetrySeconds = 5;
    // Game speed and music pitch while the speed-up runs.
    static constexpr float kSpeedUpScale = 2;
    static constexpr float kSpeedUpPitch = 1.5f;

    // State.
    int tapCounter = 0;
    // Taps on the pinata are accepted.
    bool canTap = false;
    // The collect tap is accepted.
    bool canCloseEffect = false;
    // A speed-up runs.
    bool isActivated = false;
    // Real seconds left of the speed-up.
    float timer = 0;
    // The countdown fired; the pinata waits for a screen without panels.
    bool allowToStartEffect = false;
    // The head box on the board (simple version), or null.
    Ref<GameObject> spawnedPinataHead;

    // Scene references.
    Timer* countdown = nullptr;
    VideoWatchedEffect* videoWatchedEffect = nullptr;
    GameObject* pinataParent = nullptr;
    GameObject* backdrop = nullptr;
    // The pinata's root (scaled on each tap) and its idle animation ("Idle", "Start", "SmoothEnd").
    GameObject* pinataRoot = nullptr;
    Animator* pinataAnimator = nullptr;
    Animator* pinataCaption = nullptr;
    Animator* tapCaption = nullptr;
    Animator* explosion = nullptr;
    Image* pinataImage = nullptr;
    // Picture 0 whole, 1 to 6 more and more broken.
    std::vector<SpriteId> pinataSprites;
    std::vector<Animator*> confettiAnimators;
    // The two reward cards (each with an Image and an Animator: "Start", "Flip", "Floating").
    GameObject* card1 = nullptr;
    GameObject* card2 = nullptr;
    SpriteId backCardSpr = 0;
    SpriteId cardCoins = 0;
    SpriteId x2TimeSpr = 0;
    // The amount label on card 1 (its first child).
    Label* card1AmountText = nullptr;
    GameObject* coinsCardTitle = nullptr;
    GameObject* eventCardTitle = nullptr;
    GameObject* eventCardDescription = nullptr;
    GameObject* tapToContinue = nullptr;
    GameObject* collectButton = nullptr;
    GameObject* closeButton = nullptr;
    // The double-reward video button, shown with the cards.
    GameObject* watchVideoButton = nullptr;
    GameObject* finger = nullptr;
    Animator* eventStartedAnimator = nullptr;
    Features::VideoNotAvailableBadge* videoNotAvailableBadge = nullptr;
    // Makes the head box under a cell.
    std::function<PinataHeadBox*(GameObject* parent)> pinataHeadTemplate;

    // The countdown fired.
    void AllowToStartEffect();
    // Opens the pinata overlay.
    void StartEffect();
    // A tap on the pinata.
    void OnTap_Pinata();
    // The collect tap (the invisible full-screen button and the close button).
    void OnClick_TapToContinue();
    // The double-reward button: asks for a DoublePinata video.
    void OnClick_WatchVideoToDoublePinata();
    // A DoublePinata video paid: the doubled reward.
    void VideoWatched();
    // The head box was tapped: the pinata starts, behind a video when one is ready.
    void OnClick_PinataHead();
    // A PinataHead video paid.
    void OnPinataHeadVideoWatched();
    // A speed-up runs.
    bool IsActivated() const { return isActivated; }
    // Puts the head box on a free cell (tried again every 5 s while none is free).
    void DropPinataHead();
    // Puts the head box on `cell` with `seconds` of its lifetime left; false when the cell does not
    // take it.
    bool PlacePinataHead(Cell* cell, float seconds);
    // The head box expired on its own: the countdown starts again.
    void OnPinataHeadExpired();
    // Takes the head box off the board, if there is one (a prestige); the countdown starts again.
    static void RemovePinataHead();
    // The speed-up: game speed 2 and music pitch 1.5 for `period` real seconds.
    void StartTimeSpeed(float period);
    // Ends the speed-up and starts the countdown again.
    void EndTimeSpeed();

    // The round's coins card amount: what the card shows and what the collect pays.
    double CoinsReward() const { return roundCoins_; }
    // The overlay is up.
    bool OverlayShown() const { return pinataParent && pinataParent->activeSelf(); }
    // The cards are turned over and show the reward.
    bool CardsRevealed() const { return cardsRevealed_; }
    // The round's reward was paid.
    bool RoundPaid() const { return roundPaid_; }
    // The pitch the music plays at.
    float MusicPitch() const { return musicPitch_; }

    // Puts back a speed-up that was running when the last save was written.
    void Start() override;
    void Update() override;
    const char* TypeName() const override { return "Pinata"; }

  private:
    void ShowEffectObjects();
    Routine CardsRoutine();
    void AllowToCloseEffect() { canCloseEffect = true; }
    void HideEventStartedObjectWithDelay();
    void HideObjectsAfterVideoWatching();
    // The common part of both pay-outs: cards, prompt and backdrop hidden, speed-up, gems, coins.
    void PayOut(float speedUpSeconds, int gems);
    void HideCards();
    void SetMusicPitch(float pitch);
    void RestartCountdown();
    void StartConfetti();

    double roundCoins_ = 0;
    bool cardsRevealed_ = false;
    bool roundPaid_ = false;
    // The head box is on the board, so its disappearance is noticed.
    bool headPlaced_ = false;
    // A PinataHead video was asked for and has not paid yet.
    bool headVideoPending_ = false;
    bool headVideoShown_ = false;
    float headVideoIdle_ = 0;
    float musicPitch_ = 1;
    std::vector<Animator*> confettiPlaying_;
};

// The countdown between pinatas, on game time.
class Pinata::Timer : public Component {
  public:
    // Seconds of game time between pinatas.
    float timer = 300;
    // Seconds counted so far.
    float currTimer = 0;
    // The countdown fired; it stands still until reset.
    bool effectActivated = false;
    Pinata* pinata = nullptr;

    // Starts counting again from zero.
    void Reset() {
        effectActivated = false;
        currTimer = 0;
    }
    void Update() override;
    const char* TypeName() const override { return "Pinata.Timer"; }
};

// The flourish of the doubled reward: its objects play "Appear".
class Pinata::VideoWatchedEffect : public Component {
  public:
    std::vector<Animator*> objectsList;
    // The panel that holds the objects.
    GameObject* panel = nullptr;
    Pinata* pinata = nullptr;

    void PlayEffect();
    // The flourish's close control.
    void OnClick_CloseEffect();
    const char* TypeName() const override { return "Pinata.VideoWatchedEffect"; }
    bool UsesFrameHooks() const override { return false; }
};

// Sparks over the pinata where it is tapped.
class Pinata::ClickEffects : public Component {
  public:
    // Makes a spark under the given parent.
    std::function<GameObject*(GameObject* parent)> clickEffect;
    GameObject* parent = nullptr;
    float xMin = -150, xMax = 150, yMin = -100, yMax = 200;

    void SpawnEffect();
    const char* TypeName() const override { return "Pinata.ClickEffects"; }
    bool UsesFrameHooks() const override { return false; }
};

}  // namespace mf
