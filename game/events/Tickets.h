#pragma once
#include <cstdint>

#include "engine/GameObject.h"
#include "engine/Sprites.h"

namespace mf {

class Animator;
class Image;
class Label;
class Button;
class MagnetMerge;
class FasterWeaponDrop;
class FastForwardTime;
class DropWeaponBox;

// The ticket currency: a small whole-number balance the player claims (5 every 12 hours), earns by
// video and from event boxes, and spends on the ticket boosts. The balance is stored under
// "TicketsCount" at every change and shown on three labels. The other ticket components sit on
// the same object.
class Tickets : public Component {
  public:
    class Timer;

    static inline Tickets* Instance = nullptr;

    // Stored key of the balance.
    static constexpr const char* kCountKey = "TicketsCount";
    // Tickets one claim gives.
    static constexpr int kClaimTickets = 5;
    // The most a stored balance is read as (the developer panel's own limit); more is damage.
    static constexpr int kMaxStoredTickets = 1'000'000;
    // The best tier that shows the tickets entry once passed (tier 4 and up).
    static constexpr int kEntryAfterTier = 3;

    // The balance.
    int ticketsCount = 0;

    // Scene-set widgets; any of them may be missing.
    // The three balance labels: the tickets panel's (the one a grant counts up), the main-screen
    // entry's, and the spend panels'.
    Label* ticketsCountText1 = nullptr;
    Label* ticketsCountText2 = nullptr;
    Label* ticketsCountText3 = nullptr;
    // The dot on the main-screen entry, shown while the balance is above 0.
    GameObject* notificationIcon = nullptr;
    // The tickets entry on the main screen and the bar of running boosts beside it.
    GameObject* ticketsButton = nullptr;
    GameObject* eventsUI = nullptr;
    // The claim button's label ("+5") and its highlight while a claim is due.
    Label* ClaimTicketsText = nullptr;
    GameObject* exclamation = nullptr;
    Animator* claimButtonAnimator = nullptr;
    GameObject* claimTicketIcon = nullptr;
    // The tickets panel that the entry opens.
    GameObject* ticketsPanel = nullptr;
    // The boosts bought with tickets.
    MagnetMerge* magnetMerge = nullptr;
    FasterWeaponDrop* fasterWeaponDrop = nullptr;
    FastForwardTime* fastForwardTime = nullptr;
    DropWeaponBox* dropWeaponBox = nullptr;

    // Adds tickets to the balance, stores it and shows it; shows the entry when it is due. A
    // negative count is refused (spending goes through DecreaseTicketsCount).
    void AddTickets(int count);
    // Spends `value` tickets: refused, changing nothing, when the balance is below it (or the value
    // is negative). True when the tickets were taken.
    bool DecreaseTicketsCount(int value);
    int GetTicketsCount() const { return ticketsCount; }
    // The label a grant counts up on.
    Label* GetTicketsCountTopText() const { return ticketsCountText1; }
    // Shows the entry and the boosts bar once the best tier passed 3 or an earlier run got further.
    void DisplayTicketsButtonIfAvailable();
    // A new tier was discovered: the entry may be due.
    void OnMinionDiscovered();
    // The claim: 5 tickets on their way (the won-tickets panel), the 12-hour cooldown starts.
    void OnClaimTicket();
    // The cooldown is over: the claim button asks to be tapped.
    void OnTimerEnded();
    // The claim button's highlight follows the cooldown.
    void HighlightClaimButtonIfAvailable();

    // The main-screen entry and the panel's close button.
    void OnClick_Open();
    void OnClick_Close();

    // The claim cooldown on the same object.
    Timer* timer() const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    const char* TypeName() const override { return "Tickets"; }

  private:
    void ShowBalance();
    void StoreBalance();
};

// The claim button's 12-hour cooldown. The next allowed claim is stored under "TimeToNextTicket"
// (stored date-time form) and read back at start, so the cooldown holds across restarts; while it
// runs, the button is grey, shows the time left and comes back by itself when it is due.
class Tickets::Timer : public Component {
  public:
    static constexpr const char* kNextTicketKey = "TimeToNextTicket";
    static constexpr int kCooldownHours = 12;

    // When the next claim is allowed, in local ticks (0 before the first claim).
    std::int64_t timeToGiveTicket = 0;
    // The cooldown runs: claims are refused.
    bool isActivated = false;

    // Scene-set widgets; any of them may be missing.
    Label* timerText = nullptr;
    Label* nextTicketIn = nullptr;
    Image* claimTicketButton = nullptr;
    SpriteId claimTicketColorfulSpr = 0;
    SpriteId claimTicketGraySpr = 0;

    // Restores the cooldown from the store (runs when the component starts).
    void Init();
    // The claim button: 5 tickets, once per cooldown.
    void OnClick_Claim();
    // Starts the 12-hour cooldown and stores its end.
    void StartTimer();
    // The cooldown is over: the button is colourful again.
    void ActivateClaimButton();
    // Seconds until the next claim (0 when a claim is allowed).
    double SecondsLeft() const;

    void Start() override;
    void Update() override;
    const char* TypeName() const override { return "Tickets.Timer"; }

  private:
    std::int64_t NowTicks() const;
    void ShowButton(bool colourful);
    // Brings an end further ahead than one cooldown back to now + 12 hours (a clock set back).
    void ClampToCooldown(std::int64_t now);
    void ShowTimeLeft(std::int64_t leftTicks);

    std::int64_t shownSeconds_ = -1;
    char text_[32] = {};
};

}  // namespace mf
