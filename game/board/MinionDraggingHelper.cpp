/*
 * Passes the badge's drag events to the piece in its cell, and moves the handle to boardLevel for
 * as long as that drag lasts.
 */
#include "game/board/MinionDraggingHelper.h"

#include "game/board/Cell.h"
#include "game/board/Minion.h"

namespace mf::Engine {

void MinionDraggingHelper::OnBeginDrag(PointerEventData& e) {
    minion = nullptr;
    if (!cell) return;
    GameObject* item = cell->Item();
    Minion* m = item ? item->GetComponent<Minion>() : nullptr;
    if (!m || !m->CanDrag) return;
    minion = m;
    m->OnBeginDrag(e);
    // The piece refuses a drag unless exactly one finger is down, so the handle moves only once
    // the piece reports dragging.
    if (m->IsDragging() && boardLevel) {
        homeParent_ = gameObject().parent();
        homeSibling_ = gameObject().GetSiblingIndex();
        homePosition_ = gameObject().rect.anchoredPosition;
        gameObject().SetParent(boardLevel, true);
    }
}

void MinionDraggingHelper::OnDrag(PointerEventData& e) {
    if (minion) minion->OnDrag(e);
}

void MinionDraggingHelper::OnEndDrag(PointerEventData& e) {
    if (minion) minion->OnEndDrag(e);
    minion = nullptr;
    // A non-null homeParent_ means the handle was moved; the parent goes first because sibling
    // index and anchored position are relative to it.
    if (homeParent_) {
        gameObject().SetParent(homeParent_);
        gameObject().SetSiblingIndex(homeSibling_);
        gameObject().rect.anchoredPosition = homePosition_;
        homeParent_ = nullptr;
    }
}

}  // namespace mf::Engine
