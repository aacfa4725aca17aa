#include "game/events/TimedTicketBoost.h"

#include <cmath>
#include <cstring>

#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Services.h"
#include "engine/Time.h"
#include "engine/UI.h"
#include "game/core/StoredNumber.h"
#include "game/core/Utilities.h"

namespace mf {
namespace {

constexpr std::string_view kActivePrefix = "ACTIVE! ";
constexpr std::string_view kStoppedTime = "00:00";

}  // namespace

double TimedTicketBoost::BoostFrameTime(const Time& time) {
    double dt = time.deltaTime;
    return time.timeScale == 1.0f ? dt : dt * 0.5;
}

void TimedTicketBoost::Start() {
    TicketsBoost::Start();
    // A timer that is no finite positive number, or absurdly long, would never run out.
    float stored =
        services().store ? ReadStoredSeconds(*services().store, TimerKey(), kMaxStoredSeconds) : 0.0f;
    if (stored > 0) StartEffect(stored);
    if (!isActivated) ShowStopped();
}

void TimedTicketBoost::OnClick_Activate() {
    if (!CanAfford()) return;
    if (isActivated) {
        timer += duration;
        OnLengthened();
    } else {
        StartEffect(duration);
    }
    Pay();
}

void TimedTicketBoost::ExtendBonus() {
    if (!isActivated) {
        StartEffect(ExtendBonusForVideo::kExtendSeconds);
        return;
    }
    timer += ExtendBonusForVideo::kExtendSeconds;
    OnLengthened();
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
    std::memcpy(text_, kActivePrefix.data(), kActivePrefix.size());
    std::size_t n = Utilities::FloatToTime(static_cast<float>(timer), "#00:00", text_ + kActivePrefix.size(),
                                           sizeof text_ - kActivePrefix.size());
    std::string_view time(text_ + kActivePrefix.size(), n);
    if (timerText) timerText->SetText(std::string_view(text_, kActivePrefix.size() + n));
    if (eventTimer) eventTimer->SetText(time);
}

void TimedTicketBoost::ShowStopped() {
    shownSeconds_ = -1;
    if (timerText) timerText->SetText("");
    if (eventTimer) eventTimer->SetText(kStoppedTime);
}

void TimedTicketBoost::StoreTimeLeft() {
    if (services().store)
        services().store->SetFloat(TimerKey(), isActivated ? static_cast<float>(timer) : 0.0f);
}

void TimedTicketBoost::OnApplicationPause(bool paused) {
    if (paused) StoreTimeLeft();
}

void TimedTicketBoost::OnApplicationQuit() {
    StoreTimeLeft();
}

}  // namespace mf
