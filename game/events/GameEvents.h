#pragma once
#include "game/board/SingletonBehaviour.h"
#include "game/events/GameEvent.h"

namespace mf {

class Image;
class Label;
class Tickets;

// The event boxes' shared object: the lifetime of a box and the event panel that the first
// weapons box opens (title, icon, description, the free and ticket options, Watch and Close). The
// booster-box spawner, the disco bomb's spawner and manager and the box rewards sit on the same
// object. One per scene, reached through Instance.
class GameEvents : public SingletonBehaviour<GameEvents> {
  public:
    // Tickets the panel's ticket option costs.
    static constexpr int kTicketsPrice = 2;

    // Seconds a box waits on its cell before it shrinks away (scene-set).
    float DestroyBoxTimer = 30;
    // Scene-set widgets; any may be missing.
    GameObject* panel = nullptr;
    Label* title = nullptr;
    Image* icon = nullptr;
    Label* description = nullptr;
    // The free and ticket options, shown for a free box.
    GameObject* freePart = nullptr;
    // The ticket option inside freePart: shown only for the boxes the tickets buy (weapons).
    GameObject* ticketsButton = nullptr;
    Tickets* tickets = nullptr;
    // The box being handled.
    EventType eventType = EventType::WeaponBox;

    // Shows the panel for a box; the free part when the box is not for a video.
    void ShowPanel(const GameEvent& gameEvent, bool forVideo);
    // A tapped box asks for its video.
    void ShowVideoByTapOnBox(const GameEvent& e);
    // The panel's buttons. Each one hides the panel, and one panel pays once.
    void OnClick_WatchVideo();
    void OnClick_GetForTickets();
    void OnClick_GetForFree();
    void OnClick_Close();
    // The panel is on screen.
    bool PanelShown() const;
    // The ticket option is offered for this box type.
    static bool TicketsOffered(EventType type) { return type == EventType::WeaponBox; }

    const char* TypeName() const override { return "GameEvents"; }

  private:
    void HidePanel();
    // Asks for the video of eventType.
    void AskVideo();
    bool paid_ = true;
};

}  // namespace mf
