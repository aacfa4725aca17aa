#pragma once
#include <cstdint>
#include <string_view>

#include "engine/GameObject.h"
#include "engine/Sprites.h"

namespace mf {

class Image;
class Label;

// The banner of a running ticket boost on its row: in place of the row's buy button it shows the
// boost's name, icon and the time left, counting as the boost timers do; at 0 the buy button is
// back.
class TicketActivated : public Component {
  public:
    bool isActivated = false;
    // Seconds left.
    double timer = 0;

    // Scene-set widgets; any of them may be missing.
    Label* nameText = nullptr;
    Label* timerText = nullptr;
    Image* iconImage = nullptr;
    GameObject* useTicketButton = nullptr;
    GameObject* activeTicketObject = nullptr;

    // Shows the banner for `seconds` with a name and an icon.
    void ActivateTicket(std::string_view name, double seconds, SpriteId icon);
    // Takes the banner down at once; the buy button is back.
    void Deactivate();

    void Update() override;
    const char* TypeName() const override { return "TicketActivated"; }

  private:
    std::int64_t shownSeconds_ = -1;
    char text_[24] = {};
};

}  // namespace mf
