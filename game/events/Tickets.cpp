/*
 * Holds the player's ticket balance and hands out free tickets with a cooldown between claims.
 * Tickets owns the balance, its labels and the panel, while Tickets::Timer owns the cooldown; they
 * sit on the same game object and find each other through GetComponent. A claim goes from the
 * timer's button to OnClaimTicket, which starts the timer again and sets off the ticket effect.
 * When the deadline passes, the timer's Update calls back into OnTimerEnded to mark the claim as
 * ready. The balance and the deadline are both stored, so each is read back at the start.
 */
#include "game/events/Tickets.h"

#include <algorithm>
#include <chrono>
#include <limits>

#include "engine/Animator.h"
#include "engine/Clock.h"
#include "engine/KeyValueStore.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Services.h"
#include "engine/UI.h"
#include "game/ads/VideoButtonsState.h"
#include "game/board/MinionsManager.h"
#include "game/board/SoundManager.h"
#include "game/core/ClockGuard.h"
#include "game/core/Utilities.h"
#include "game/events/ClaimTicketsEffect.h"

namespace mf {
namespace {

// The cooldown's hours times 60 minutes, in ticks: 12 hours make 720 minutes.
constexpr std::int64_t kCooldownTicks = Tickets::Timer::kCooldownHours * 60 * kTicksPerMinute;
// Stored by prestige: the best tier of earlier runs. Its presence alone shows the entry.
constexpr const char* kHighestEverKey = "HighestMinionLevelEvenReached";

void PlayCue(Sounds cue) {
    if (SoundManager::Instance) SoundManager::Instance->PlaySound(cue);
}

void SetShown(GameObject* o, bool shown) {
    if (o && o->activeSelf() != shown) o->SetActive(shown);
}

}  // namespace

void Tickets::Awake() {
    // A second instance is only logged, and the newest one takes over Instance.
    if (Instance && Instance != this) Log::Line("Tickets: An instance of this singleton already exists.");
    Instance = this;
}

void Tickets::OnDestroy() {
    // An older duplicate that goes away must not clear the pointer to the newer one.
    if (Instance == this) Instance = nullptr;
}

// Null when the object carries no Timer, so callers check the result.
Tickets::Timer* Tickets::timer() const {
    return gameObject().GetComponent<Timer>();
}

void Tickets::Start() {
    int stored = services().store ? services().store->GetInt(kCountKey) : 0;
    if (stored < 0) {
        Log::Write("Tickets: stored balance ", stored, " is negative; it reads as 0");
        stored = 0;
    } else if (stored > kMaxStoredTickets) {
        Log::Write("Tickets: stored balance ", stored, " is more than ", kMaxStoredTickets, "; it reads as ",
                   kMaxStoredTickets);
        stored = kMaxStoredTickets;
    }
    // A corrected balance is not written back here; the store keeps the old number until the next
    // StoreBalance.
    ticketsCount = stored;
    ShowBalance();
    DisplayTicketsButtonIfAvailable();
    // The save rebuilds the best tier in its own start, after this one: look again once it has.
    Invoke("DisplayTicketsButtonIfAvailable", 0, [this] { DisplayTicketsButtonIfAvailable(); });
}

void Tickets::ShowBalance() {
    // Formatted once into a local buffer and shared by the three labels.
    char text[Utilities::kNiceCurrencyCapacity];
    std::size_t n = Utilities::NiceCurrencyFormat(ticketsCount, 0, text, sizeof text);
    for (Label* label : {ticketsCountText1, ticketsCountText2, ticketsCountText3})
        if (label) label->SetText(std::string_view(text, n));
    SetShown(notificationIcon, ticketsCount > 0);
}

void Tickets::StoreBalance() {
    if (services().store) services().store->SetInt(kCountKey, ticketsCount);
}

void Tickets::AddTickets(int count) {
    if (count < 0) {
        Log::Write("Tickets: adding ", count, " tickets refused");
        return;
    }
    // The sum is made in 64 bits and capped, so it cannot wrap to a negative balance:
    // 2,147,483,640 plus 10 gives 2,147,483,647.
    ticketsCount = static_cast<int>(
        std::min<long long>(std::numeric_limits<int>::max(), static_cast<long long>(ticketsCount) + count));
    ShowBalance();
    DisplayTicketsButtonIfAvailable();
    StoreBalance();
}

bool Tickets::DecreaseTicketsCount(int value) {
    // Refuses the whole spend instead of taking part of it: 6 from a balance of 5 changes nothing
    // and returns false. Callers must check the result before giving what was paid for. A spend of
    // 0 succeeds.
    if (value < 0 || value > ticketsCount) {
        Log::Write("Tickets: spending ", value, " tickets with a balance of ", ticketsCount, " refused");
        return false;
    }
    ticketsCount -= value;
    StoreBalance();
    ShowBalance();
    return true;
}

void Tickets::DisplayTicketsButtonIfAvailable() {
    MinionsManager* roster = MinionsManager::Instance;
    bool due = (roster && roster->LastUnlockedMinion > kEntryAfterTier) ||
               (services().store && services().store->HasKey(kHighestEverKey));
    // This only ever shows the entry; when the condition is not met, the widgets stay as they are.
    if (!due) return;
    SetShown(eventsUI, true);
    SetShown(ticketsButton, true);
}

void Tickets::OnMinionDiscovered() {
    DisplayTicketsButtonIfAvailable();
}

void Tickets::OnClaimTicket() {
    // The cooldown and the tickets it grants are stored in one batch.
    KeyValueStore* store = services().store;
    if (store) store->BeginBatch();
    // Every claim starts the cooldown (not only a player's first), so claims come once per 12 hours.
    if (Timer* cooldown = timer()) cooldown->StartTimer();
    if (auto* effect = gameObject().GetComponent<ClaimTicketsEffect>()) effect->Activate(kClaimTickets);
    if (store) store->CommitBatch();
    ShowBalance();
    if (ClaimTicketsText) ClaimTicketsText->SetText("");
    StoreBalance();
    // Takes down the same marks that HighlightClaimButtonIfAvailable puts up when a claim is due.
    SetShown(exclamation, false);
    if (claimButtonAnimator) claimButtonAnimator->SetTrigger("StopRotate");
    SetShown(claimTicketIcon, false);
    PlayCue(Sounds::ButtonClick);
}

// The timer must clear isActivated before calling this, because the highlight below reads it to
// decide whether a claim is due.
void Tickets::OnTimerEnded() {
    SetShown(notificationIcon, ticketsCount > 0);
    // Fixed text, not built from kClaimTickets.
    if (ClaimTicketsText) ClaimTicketsText->SetText("+5");
    HighlightClaimButtonIfAvailable();
}

void Tickets::HighlightClaimButtonIfAvailable() {
    Timer* cooldown = timer();
    // Without a Timer no cooldown can run, so a claim counts as due.
    bool due = !cooldown || !cooldown->isActivated;
    SetShown(exclamation, due);
    if (claimButtonAnimator) claimButtonAnimator->SetTrigger(due ? "StartRotate" : "StopRotate");
    SetShown(claimTicketIcon, due);
}

void Tickets::OnClick_Open() {
    SetShown(ticketsPanel, true);
    PlayCue(Sounds::OpenPanel);
    // The panel's ticket video button shows whether a video is ready now.
    if (Ads::VideoButtonsState::Instance) Ads::VideoButtonsState::Instance->CheckVideoAvailability();
}

void Tickets::OnClick_Close() {
    SetShown(ticketsPanel, false);
    PlayCue(Sounds::ClosePanel);
}

// --- the claim cooldown -------------------------------------------------------------------------

std::int64_t Tickets::Timer::NowTicks() const {
    const Clock* clock = services().clock;
    return clock ? clock->NowLocalTicks() : 0;
}

void Tickets::Timer::Start() {
    Init();
}

// Resumes a cooldown whose stored end still lies ahead; a missing or past end makes the claim
// ready at once. Unlike StartTimer, resuming does not begin a new full cooldown.
void Tickets::Timer::Init() {
    std::optional<std::int64_t> stored = LoadStoredDeadline(services(), kNextTicketKey, "Tickets.Timer");
    if (stored) {
        timeToGiveTicket = *stored;
        std::int64_t now = NowTicks();
        if (timeToGiveTicket > now) {
            // Done before the time left is shown below, so the label uses the corrected end.
            ClampToCooldown(now);
            // Set before the highlight call further down, which would otherwise show the claim as
            // due.
            isActivated = true;
            shownSeconds_ = -1;
            ShowButton(false);
            if (Tickets* tickets = gameObject().GetComponent<Tickets>()) {
                if (tickets->ClaimTicketsText) tickets->ClaimTicketsText->SetText("");
                tickets->HighlightClaimButtonIfAvailable();
            }
            ShowTimeLeft(timeToGiveTicket - now);
            return;
        }
    }
    ActivateClaimButton();
}

void Tickets::Timer::OnClick_Claim() {
    // A running cooldown refuses the click here as well, whatever the button's own state.
    if (isActivated) return;
    if (Tickets* tickets = gameObject().GetComponent<Tickets>()) tickets->OnClaimTicket();
    // The claim above started the cooldown; without a Tickets beside it, start it here.
    if (!isActivated) StartTimer();
    ShowButton(false);
    PlayCue(Sounds::ButtonClick);
}

void Tickets::Timer::StartTimer() {
    std::int64_t now = NowTicks();
    timeToGiveTicket = now + kCooldownTicks;
    // Stored at once, so a restart resumes this cooldown. During a claim the write falls inside
    // the batch OnClaimTicket has opened.
    StoreDeadline(services(), kNextTicketKey, timeToGiveTicket);
    isActivated = true;
    // A negative value makes ShowTimeLeft write both the heading and the time on its next call.
    shownSeconds_ = -1;
    ShowButton(false);
    ShowTimeLeft(kCooldownTicks);
}

void Tickets::Timer::ActivateClaimButton() {
    // Cleared first, since OnTimerEnded leads to the highlight, which reads this flag. It also
    // stops Update from counting.
    isActivated = false;
    if (Tickets* tickets = gameObject().GetComponent<Tickets>()) tickets->OnTimerEnded();
    ShowButton(true);
    if (nextTicketIn) nextTicketIn->SetText("");
    if (timerText) timerText->SetText("");
    shownSeconds_ = -1;
}

void Tickets::Timer::ShowButton(bool colourful) {
    if (!claimTicketButton) return;
    SpriteId sprite = colourful ? claimTicketColorfulSpr : claimTicketGraySpr;
    // A sprite id of 0 means none was set; the picture then stays, but the button's interactable
    // state below still changes.
    if (sprite != 0) claimTicketButton->sprite = sprite;
    // A grey button takes no taps, so a click on it is refused rather than silently ignored.
    if (auto* button = claimTicketButton->gameObject().GetComponent<Button>())
        button->interactable = colourful;
}

// Keeps the end at most one cooldown ahead. If the clock is moved back 2 hours at the start of a
// 12-hour cooldown, 14 hours would remain; the end is brought back to 12.
void Tickets::Timer::ClampToCooldown(std::int64_t now) {
    ClampStoredDeadline(services(), kNextTicketKey, timeToGiveTicket, now, kCooldownTicks, "Tickets.Timer");
}

void Tickets::Timer::Update() {
    if (!isActivated) return;
    std::int64_t now = NowTicks();
    // The clock can change during play, so the limit is applied every frame before the time left
    // is worked out.
    ClampToCooldown(now);
    std::int64_t left = timeToGiveTicket - now;
    if (left <= 0) {
        ActivateClaimButton();
        return;
    }
    ShowTimeLeft(left);
}

void Tickets::Timer::ShowTimeLeft(std::int64_t leftTicks) {
    // Whole seconds, counted up, so the clock never reads 0 while the cooldown still runs.
    std::int64_t seconds = (leftTicks + kTicksPerSecond - 1) / kTicksPerSecond;
    // Skips formatting and label updates until the whole second changes.
    if (seconds == shownSeconds_) return;
    // Negative only on the first call after a reset, so the heading is looked up and set once per
    // countdown.
    if (shownSeconds_ < 0 && nextTicketIn) {
        const Localization* words = services().localization;
        nextTicketIn->SetText(words ? words->Localize("NEXT TICKETS IN") : "NEXT TICKETS IN");
    }
    shownSeconds_ = seconds;
    std::size_t n =
        Utilities::NiceReadableHoursMinutesSeconds(std::chrono::seconds(seconds), text_, sizeof text_);
    if (timerText) timerText->SetText(std::string_view(text_, n));
}

double Tickets::Timer::SecondsLeft() const {
    if (!isActivated) return 0;
    // Held at 0 for the moment between the deadline passing and the Update that ends the cooldown.
    return std::max(0.0, SecondsFromTicks(timeToGiveTicket - NowTicks()));
}

}  // namespace mf
