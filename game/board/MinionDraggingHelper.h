#pragma once
#include "engine/EventSystem.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

namespace mf {
class Cell;
class Minion;
}  // namespace mf

namespace mf::Engine {

// The drag handle on a cell's badge: a drag that starts on the badge drags the cell's piece.
class MinionDraggingHelper : public Component,
                             public IBeginDragHandler,
                             public IDragHandler,
                             public IEndDragHandler {
  public:
    Cell* cell = nullptr;
    Ref<Minion> minion;
    // Where the handle goes while its piece is dragged, so it is not hidden with the badge.
    GameObject* boardLevel = nullptr;

    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    const char* TypeName() const override { return "MinionDraggingHelper"; }

  private:
    GameObject* homeParent_ = nullptr;
    int homeSibling_ = 0;
    Vec2 homePosition_{};
};

}  // namespace mf::Engine
