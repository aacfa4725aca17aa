#pragma once
#include "engine/GameObject.h"

namespace mf {

class Animator;
class Label;
class Tickets;

// The panel that announces tickets won ("+5", "Nice"). Tickets are credited only once the player
// taps "Nice" and the balance label has counted up. Grants that arrive while the panel is up add
// up: the panel shows their sum, and each "Nice" credits what it took. Tickets still owed when the
// app goes to the background are credited then, so none are lost if the app is closed.
class ClaimTicketsEffect : public Component {
  public:
    // Seconds the icon flies to the balance before the panel hides and the count-up starts.
    static constexpr float kFlySeconds = 0.5f;
    // Length of the balance label's count-up.
    static constexpr float kCountSeconds = 0.5f;

    // "Nice" is accepted (false while the panel flies away).
    bool canReceiveTickets = true;
    // Tickets the last "Nice" took, on their way to the balance.
    int ticketsToAdd = 0;

    // Scene-set widgets; any of them may be missing.
    GameObject* watchedPanelResult = nullptr;
    Animator* iconAnimator = nullptr;
    Animator* ticketsCountAnimator = nullptr;
    Label* ticketsCountText = nullptr;
    // The balance the tickets go to (the Tickets beside this component when unset).
    Tickets* tickets = nullptr;

    // Shows the panel with `ticketsCount` more tickets waiting for "Nice"; nothing is credited yet.
    void Activate(int ticketsCount);
    // The panel's button: the waiting tickets fly to the balance and are credited after the count-up.
    void OnClick_Nice();

    // Tickets shown on the panel and not taken yet.
    int PendingTickets() const { return pending_; }
    // Tickets taken by "Nice" and still counting up.
    int TicketsInFlight() const { return inFlight_; }

    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    const char* TypeName() const override { return "ClaimTicketsEffect"; }

  private:
    Routine CreditAfterFlight(int count, int generation);
    // Credits everything still owed and closes the panel.
    void CreditOwed();
    void ShowPending();

    int pending_ = 0;
    int inFlight_ = 0;
    // Raised when everything owed was credited at once, so count-ups started before do not pay again.
    int generation_ = 0;
};

}  // namespace mf
