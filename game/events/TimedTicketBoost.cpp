#include "game/events/TimedTicketBoost.h"

#include <cmath>
#include <cstring>

#include "engine/KeyValueStore.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/Services.h"
#include "engine/Time.h"
#include "engine/UI.h"
#include "game/core/StoredNumber.h"
#include "game/core/Utilities.h"

namespace mf {
namespace {

constexpr std::string_view kActiveTerm = "ACTIVE! {0}";
constexpr std::string_view kStoppedTime = "00:00";

}  // namespace

double TimedTicketBoost::BoostFrameTime(const Time& time) {
    double dt = time.deltaTime;
    // At timeScale 2 a real second brings 2 s of frame time and counts as 1, so the boost then
    // lasts as long in real time as at normal speed.
    return time.timeScale == 1.0f ? dt : dt * 0.5;
}

void TimedTicketBoost::Start() {
    TicketsBoost::Start();
    activeText_ = Localization::Text(services().localization, kActiveTerm);
    Ref<TimedTicketBoost> self = this;
    storedWithSave_ = RewardsOwed::KeepWithSave([self](KeyValueStore& store) {
        if (TimedTicketBoost* b = self.Get()) b->StoreTimeLeft(store);
    });
    if (RewardsOwed* owed = RewardsOwed::Instance)
        owed->SetDeliverer(TimerKey(), [self](const Reward& reward) {
            if (TimedTicketBoost* b = self.Get()) b->Deliver(reward);
        });
    // A timer that is no finite positive number, or absurdly long, would never run out.
    float stored =
        services().store ? ReadStoredSeconds(*services().store, TimerKey(), kMaxStoredSeconds) : 0.0f;
    if (stored > 0) StartEffect(stored);
    if (!isActivated) ShowStopped();
}

void TimedTicketBoost::OnClick_Activate() {
    if (!CanAfford()) return;
    RewardsOwed* owed = RewardsOwed::Instance;
    if (!owed) {
        Lengthen(duration);
        Pay();
        return;
    }
    // The tickets and the boost they buy are stored in one batch: a kill before the next save
    // gives the boost again at the next start, never keeps the tickets and loses it.
    KeyValueStore* store = services().store;
    if (store) store->BeginBatch();
    if (Pay())
        owed->GrantAndDeliver(TimerKey(), {RewardKind::Boost, static_cast<double>(duration), 0, TypeName()});
    if (store) store->CommitBatch();
}

void TimedTicketBoost::Deliver(const Reward& reward) {
    Lengthen(reward.amount);
}

void TimedTicketBoost::Lengthen(double seconds) {
    if (isActivated) {
        timer += seconds;
        OnLengthened();
    } else {
        StartEffect(static_cast<float>(seconds));
    }
}

void TimedTicketBoost::ExtendBonus() {
    // Paid by a video: owed until the save that holds the longer boost.
    if (RewardsOwed* owed = RewardsOwed::Instance) {
        owed->GrantAndDeliver(TimerKey(),
                              {RewardKind::Boost, ExtendBonusForVideo::kExtendSeconds, 0, TypeName()});
        return;
    }
    Lengthen(ExtendBonusForVideo::kExtendSeconds);
}

void TimedTicketBoost::Update() {
    if (!isActivated) return;
    if (timer > 0) timer -= BoostFrameTime(time());
    // The boost ends at 0, not only below it: a timer resting on 0 would run for ever.
    if (timer <= 0) {
        timer = 0;
        EndEffect();
    } else {
        ShowTimeLeft();
    }
    // Also reached in the frame that ends the boost, so the offer can get a last call with 0
    // seconds left.
    CheckExtendOffer();
}

void TimedTicketBoost::CheckExtendOffer() {
    std::optional<ExtendBonusForVideo::BonusType> bonus = OfferedBonus();
    ExtendBonusForVideo* offer = extendBonusForVideo;
    if (!bonus || !offer || !offer->FeatureEnabled) return;
    if (timer > offer->SecondsLeftToDisplayOffer) return;
    offer->ShowPanel(*bonus);
    offer->DisplaySecondsLeft(static_cast<float>(timer), *bonus);
}

void TimedTicketBoost::ShowTimeLeft() {
    auto whole = static_cast<std::int64_t>(timer);
    if (whole == shownSeconds_) return;
    shownSeconds_ = whole;
    std::size_t n = Utilities::FloatToTime(static_cast<float>(timer), "#00:00", text_, sizeof text_);
    std::string_view time(text_, n);
    if (timerText) Localization::WriteWithValue(timerText->text, activeText_, time);
    if (eventTimer) eventTimer->SetText(time);
}

void TimedTicketBoost::ShowStopped() {
    // Lets the next boost write its labels even if it starts on the second shown last.
    shownSeconds_ = -1;
    if (timerText) timerText->SetText("");
    if (eventTimer) eventTimer->SetText(kStoppedTime);
}

void TimedTicketBoost::StoreTimeLeft() {
    if (services().store) StoreTimeLeft(*services().store);
}

void TimedTicketBoost::StoreTimeLeft(KeyValueStore& store) const {
    store.SetFloat(TimerKey(), isActivated ? static_cast<float>(timer) : 0.0f);
}

void TimedTicketBoost::OnApplicationPause(bool paused) {
    if (paused && !storedWithSave_) StoreTimeLeft();
}

void TimedTicketBoost::OnApplicationQuit() {
    if (!storedWithSave_) StoreTimeLeft();
}

}  // namespace mf
