/*
 * Runs a countdown that only drives widgets: ActivateTicket starts it, Update drains it and ends
 * it through Deactivate. It keeps its own count of seconds, so nothing here starts, pays for or
 * ends a boost.
 */
#include "game/events/TicketActivated.h"

#include "engine/UI.h"
#include "game/core/Utilities.h"
#include "game/events/TimedTicketBoost.h"

namespace mf {

void TicketActivated::ActivateTicket(std::string_view name, double seconds, SpriteId icon) {
    if (useTicketButton) useTicketButton->SetActive(false);
    if (activeTicketObject) activeTicketObject->SetActive(true);
    if (nameText) nameText->SetText(name);
    if (iconImage && icon != 0) iconImage->sprite = icon;
    timer = seconds;
    isActivated = true;
    // No running timer has -1 as its whole second, so the next Update writes the label even if the
    // new time matches the second shown last.
    shownSeconds_ = -1;
}

void TicketActivated::Deactivate() {
    isActivated = false;
    timer = 0;
    if (activeTicketObject) activeTicketObject->SetActive(false);
    if (useTicketButton) useTicketButton->SetActive(true);
}

void TicketActivated::Update() {
    if (!isActivated) return;
    timer -= TimedTicketBoost::BoostFrameTime(time());
    if (timer <= 0) {
        Deactivate();
        return;
    }
    // The cast cuts the fraction: 59.9 and 59.1 both give 59, so the text is rebuilt once per
    // second and not on each frame.
    auto whole = static_cast<std::int64_t>(timer);
    if (whole == shownSeconds_) return;
    shownSeconds_ = whole;
    std::size_t n = Utilities::FloatToTime(static_cast<float>(timer), "#00:00", text_, sizeof text_);
    if (timerText) timerText->SetText(std::string_view(text_, n));
}

}  // namespace mf
