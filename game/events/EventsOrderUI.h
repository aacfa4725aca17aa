#pragma once
#include "engine/GameObject.h"

namespace mf {

// The bar of the running boosts' icons: whenever an icon shows, the shown icons move to the front
// of the bar in their order, so the visible ones leave no gaps.
class EventsOrderUI : public Component {
  public:
    // An icon of the bar was shown.
    void OnEventEnable();

    const char* TypeName() const override { return "EventsOrderUI"; }
    bool UsesFrameHooks() const override { return false; }
};

// Sits on an icon of the events bar and tells the bar when the icon shows.
class EventEnableSignal : public Component {
  public:
    // The bar the icon belongs to.
    EventsOrderUI* eventsOrderUI = nullptr;

    void OnEnable() override;
    const char* TypeName() const override { return "EventEnableSignal"; }
    bool UsesFrameHooks() const override { return false; }
};

}  // namespace mf
