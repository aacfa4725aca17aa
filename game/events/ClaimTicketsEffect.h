#pragma once
#include <cstdint>
#include <vector>

#include "engine/GameObject.h"
#include "game/core/RewardsOwed.h"

namespace mf {

class Animator;
class Label;
class Tickets;

// The panel that announces tickets won ("+5", "Nice"). Each grant is stored at once in the record
// of rewards owed; the tickets are credited once the player taps "Nice" and the balance label has
// counted up. Grants that arrive while the panel is up add up: the panel shows their sum, and each
// "Nice" credits what it took. Tickets still owed when the app goes to the background are credited
// then; those of a run that was killed are credited at the next start.
class ClaimTicketsEffect : public Component {
  public:
    // Its grants in the record of rewards owed.
    static constexpr const char* kRewardSource = "ClaimTickets";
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

    // Pays a grant: the tickets go to the balance.
    void Deliver(const Reward& reward);

    // Tickets shown on the panel and not taken yet.
    int PendingTickets() const { return pending_; }
    // Tickets taken by "Nice" and still counting up.
    int TicketsInFlight() const { return inFlight_; }

    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    const char* TypeName() const override { return "ClaimTicketsEffect"; }

  private:
    // One grant: its id in the record (0 in a scene without one) and its tickets.
    struct Grant {
        std::int64_t id = 0;
        int count = 0;
    };
    Routine CreditAfterFlight(std::vector<Grant> grants, int generation);
    // Credits grants, through the record where they are in it.
    void Credit(const std::vector<Grant>& grants);
    // Credits everything still owed and closes the panel.
    void CreditOwed();
    void ShowPending();

    int pending_ = 0;
    int inFlight_ = 0;
    std::vector<Grant> pendingGrants_;
    std::vector<Grant> inFlightGrants_;
    // Raised when everything owed was credited at once, so count-ups started before do not pay again.
    int generation_ = 0;
};

}  // namespace mf
