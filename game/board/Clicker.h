#pragma once
#include "engine/Sprites.h"
#include "engine/UI.h"
#include "game/board/SingletonBehaviour.h"

namespace mf {

class FasterWeaponDrop;

// The drop timer: while a cell is free it counts one period down on its bar and, each time the
// period ends, puts a piece of the drop tier on a random free cell. The faster-drop ticket halves
// the period.
class Clicker : public SingletonBehaviour<Clicker> {
  public:
    // Length of a period with no faster-boxes level.
    static constexpr float kBasePeriod = 8.0f;
    // Highest faster-boxes level whose period is still positive.
    static constexpr int kMaxFasterBoxesLevel = 78;

    // The bar that fills from empty to full as the period runs.
    Image* SliderImg = nullptr;
    // Bar looks without and with the faster-drop ticket.
    SpriteId orangeSliderSpr = 0;
    SpriteId greenSliderSpr = 0;
    // The x2 marker shown while the ticket runs.
    GameObject* x2Text = nullptr;
    // The faster-drop ticket (set by the scene once tickets exist).
    FasterWeaponDrop* fasterWeaponDropTicket = nullptr;
    // Tier spawned by the developer test button.
    int testIndexToMinionSpawn = 257;

    // Starts the timer with a full period, unless it runs already.
    void StartTimer();
    // Stops the timer.
    void StopTimer();
    // Starts the timer when it is stopped and some cell is flagged free.
    void StartTimerIfFreeCellAvailable();
    // Share of a period one tap on the bar takes off: ten taps make a drop.
    static constexpr float kTapShare = 0.1f;
    // One tap on the bar (the player's finger or the golden finger): the bar fills by a tenth of a
    // period, so the next piece comes sooner. Nothing happens while no cell is free.
    void Tap();
    // The player's tap on the bar: a tap, and the idle hint pointing at the bar starts over.
    void OnClick_Tap();
    // Sets the period from the faster-boxes level: 0.1 s shorter per level, halved by the ticket.
    void DecreaseTimer(int fasterBoxesLevel);
    // The faster-drop ticket starts: half the period, green bar, x2 marker.
    void OnFasterWeaponDropTicketActivate();
    // The ticket ends: the level's period again, orange bar, no marker.
    void OnFasterWeaponDropTicketEffectEnds();
    // After a prestige: running, with a full period of 8 s (4 s with the ticket).
    void ResetTimerAfterPrestige();

    // The timer runs.
    bool IsActivated() const { return _isActivated; }
    // Seconds left of the current period.
    float TimeLeft() const { return _currTimer; }
    // Length of one period in seconds.
    float Period() const { return _destinationSeconds; }
    // The ticket halves the period.
    bool FasterTicketActivated() const { return fasterTicketActivated; }

    void Update() override;
    const char* TypeName() const override { return "Clicker"; }

  private:
    // The period ended: drop a piece, or stop with a full bar when no cell is free.
    void OnPeriodEnded();
    void SetFill(float fill);

    bool _isActivated = false;
    float _currTimer = kBasePeriod;
    float _destinationSeconds = kBasePeriod;
    bool fasterTicketActivated = false;
};

}  // namespace mf
