#include "game/events/EventsOrderUI.h"

namespace mf {

void EventsOrderUI::OnEventEnable() {
    GameObject& bar = gameObject();
    int front = 0;
    // Moving a shown icon forward shifts only the icons before it, so the walk sees each icon once.
    for (int i = 0; i < bar.childCount(); ++i) {
        GameObject* icon = bar.child(i);
        if (!icon->activeSelf()) continue;
        if (i != front) icon->SetSiblingIndex(front);
        ++front;
    }
}

void EventEnableSignal::OnEnable() {
    if (eventsOrderUI) eventsOrderUI->OnEventEnable();
}

}  // namespace mf
