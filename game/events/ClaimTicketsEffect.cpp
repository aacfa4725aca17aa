/*
 * Carries won tickets from their announcement to the balance. Activate records a grant and adds it
 * to the waiting sum; OnClick_Nice moves all that waits into flight, and CreditAfterFlight pays it
 * after the icon's flight and the label's count-up. If the app pauses or quits first, CreditOwed
 * pays everything at once and raises generation_, which makes the count-ups already under way give
 * up. Until paid, a grant sits in the pending or the in-flight list, and pending_ and inFlight_
 * carry the matching sums.
 */
#include "game/events/ClaimTicketsEffect.h"

#include <charconv>

#include "engine/Animator.h"
#include "engine/Log.h"
#include "engine/UI.h"
#include "game/board/SoundManager.h"
#include "game/events/Tickets.h"
#include "game/shell/GameAnims.h"

namespace mf {

void ClaimTicketsEffect::Start() {
    if (!tickets) tickets = gameObject().GetComponent<Tickets>();
    // The balance stores itself as it is paid: the record lets go of a grant in the same batch.
    if (RewardsOwed::Instance)
        RewardsOwed::Instance->SetDelivererOf(this, RewardsOwed::Durability::ByPayment);
}

void ClaimTicketsEffect::Deliver(const Reward& reward) {
    if (Tickets* t = tickets ? tickets : Tickets::Instance) t->AddTickets(static_cast<int>(reward.amount));
}

// A grant with an id is paid through the record, which knows this component as the deliverer since
// Start. One without an id, or whose record is gone, goes straight to the balance.
void ClaimTicketsEffect::Credit(const std::vector<Grant>& grants) {
    for (const Grant& g : grants) {
        if (g.id > 0 && RewardsOwed::Instance) {
            RewardsOwed::Instance->Deliver(g.id);
        } else if (Tickets* t = tickets ? tickets : Tickets::Instance) {
            t->AddTickets(g.count);
        }
    }
}

void ClaimTicketsEffect::Activate(int ticketsCount) {
    if (ticketsCount <= 0) {
        Log::Write("ClaimTicketsEffect: a grant of ", ticketsCount, " tickets is ignored");
        return;
    }
    std::int64_t id = 0;
    if (RewardsOwed* owed = RewardsOwed::Instance) {
        id = owed->Grant(kRewardSource, {RewardKind::Tickets, static_cast<double>(ticketsCount)});
        // Without an id nothing is shown, so the panel does not promise tickets the record has not
        // taken.
        if (id == 0) return;
    }
    pendingGrants_.push_back({id, ticketsCount});
    // A grant while another waits adds to it rather than replacing it.
    pending_ += ticketsCount;
    if (watchedPanelResult) watchedPanelResult->SetActive(true);
    if (iconAnimator) iconAnimator->SetTrigger("Appear");
    if (ticketsCountAnimator) ticketsCountAnimator->SetTrigger("Appear");
    ShowPending();
}

void ClaimTicketsEffect::ShowPending() {
    if (!ticketsCountText) return;
    // Room for the plus sign and 15 characters, enough for any int of 32 bits; 5 pending tickets
    // give "+5".
    char text[16] = {'+'};
    auto end = std::to_chars(text + 1, text + sizeof text, pending_).ptr;
    ticketsCountText->SetText(std::string_view(text, static_cast<std::size_t>(end - text)));
}

void ClaimTicketsEffect::OnClick_Nice() {
    if (!canReceiveTickets || pending_ <= 0) return;
    // Blocks a second tap until HidePanel runs, so tickets granted during the flight wait for
    // their own tap.
    canReceiveTickets = false;
    int taken = pending_;
    pending_ = 0;
    inFlight_ += taken;
    std::vector<Grant> grants = std::move(pendingGrants_);
    pendingGrants_.clear();
    // The coroutine gets its own copy; this list is what lets CreditOwed pay the grants if the app
    // leaves before the count-up ends.
    inFlightGrants_.insert(inFlightGrants_.end(), grants.begin(), grants.end());
    if (SoundManager::Instance) SoundManager::Instance->PlaySound(Sounds::GotGift);
    if (iconAnimator) iconAnimator->SetTrigger("MoveToTop");
    Invoke("HidePanel", kFlySeconds, [this] {
        // A grant that came during the flight keeps the panel up for its own "Nice".
        if (pending_ == 0 && watchedPanelResult) watchedPanelResult->SetActive(false);
        canReceiveTickets = true;
    });
    StartCoroutine(CreditAfterFlight(std::move(grants), generation_));
}

Routine ClaimTicketsEffect::CreditAfterFlight(std::vector<Grant> grants, int generation) {
    co_await WaitForSeconds{kFlySeconds};
    int count = 0;
    for (const Grant& g : grants) count += g.count;
    // CreditOwed has paid these grants during the flight; going on would pay them twice.
    if (generation != generation_) co_return;
    ticketsToAdd = count;
    Tickets* balance = tickets ? tickets : Tickets::Instance;
    int before = balance ? balance->ticketsCount : 0;
    Ref<ClaimTicketsEffect> self = this;
    // The label runs ahead of the balance: with 12 tickets and 5 on the way it counts from 12 to
    // 17, and the 5 are credited only in the callback. That callback tests the generation again,
    // because the app may also leave during the count-up.
    GameAnims::lerpTextLabel(
        balance ? balance->GetTicketsCountTopText() : nullptr, before, before + count, 0,
        [self, grants, count, generation] {
            ClaimTicketsEffect* effect = self.Get();
            if (!effect || generation != effect->generation_) return;
            effect->inFlight_ -= count;
            for (const Grant& g : grants)
                std::erase_if(effect->inFlightGrants_,
                              [&g](const Grant& f) { return f.id == g.id && f.count == g.count; });
            effect->Credit(grants);
        },
        kCountSeconds);
}

// With 5 tickets in flight and 3 waiting it pays 8. Sums and lists are emptied before Credit, so a
// quit that follows a pause finds nothing owed and returns.
void ClaimTicketsEffect::CreditOwed() {
    int owed = pending_ + inFlight_;
    if (owed <= 0) return;
    pending_ = 0;
    inFlight_ = 0;
    ++generation_;
    std::vector<Grant> grants = std::move(inFlightGrants_);
    grants.insert(grants.end(), pendingGrants_.begin(), pendingGrants_.end());
    inFlightGrants_.clear();
    pendingGrants_.clear();
    Credit(grants);
    Log::Write("ClaimTicketsEffect: ", owed, " tickets still on their way are credited as the app leaves");
    if (watchedPanelResult) watchedPanelResult->SetActive(false);
    canReceiveTickets = true;
}

void ClaimTicketsEffect::OnApplicationPause(bool paused) {
    if (paused) CreditOwed();
}

void ClaimTicketsEffect::OnApplicationQuit() {
    CreditOwed();
}

}  // namespace mf
