/*
 * Gives the buttons, toggles, scroll views and grids their behaviour. Pointer events arrive at the
 * handlers, which check whether the control may react, update its state and then run the bound
 * callbacks. A scroll view keeps its whole state in its content's anchored position, so drags, the
 * wheel and the normalized position all read or write the same offset. Grids register with the
 * scene and compare their present inputs with those of the last layout to decide whether to place
 * their children again.
 */
#include "engine/UI.h"

#include <algorithm>

#include "engine/Scene.h"

namespace mf {

Button::~Button() {
    if (indexedIn_) indexedIn_->UnindexButton(this);
}

void Button::Bind(std::string name, std::function<void()> fn) {
    // Leaves the index while `action` still holds the old name, since the scene indexes buttons by
    // it.
    if (indexedIn_) indexedIn_->UnindexButton(this);
    action = std::move(name);
    onClick = std::move(fn);
    indexedIn_ = &scene();
    indexedIn_->IndexButton(this);
}

// Walks from the button itself up to the root; one non-interactable group on the way blocks the
// click. The break ends only the search through one object's components, not the climb.
bool Button::IsClickable() const {
    if (!interactable || !isActiveAndEnabled()) return false;
    // The first live canvas group of each object above, as GetComponent<CanvasGroup> finds it.
    for (const GameObject* o = &gameObject(); o; o = o->parent())
        for (const auto& c : o->components()) {
            if (c->destroyed()) continue;
            if (const CanvasGroup* g = c->AsCanvasGroup()) {
                if (!g->interactable) return false;
                break;
            }
        }
    return true;
}

// Returns true for a clickable button even when no handler is bound.
bool Button::Click() {
    if (!IsClickable()) return false;
    // Copy: the handler may rebind the button.
    auto fn = onClick;
    if (fn) fn();
    return true;
}

void Button::OnPointerClick(PointerEventData&) {
    Click();
}

void Button::OnPointerDown(PointerEventData&) {
    if (!IsClickable()) return;
    pressed = true;
    if (onDown) onDown();
}

void Button::OnPointerUp(PointerEventData&) {
    // Tests only `pressed`, so a button made non-interactable during the hold still gets the onUp
    // that matches its onDown.
    if (!pressed) return;
    pressed = false;
    if (onUp) onUp();
}

void Button::OnDisable() {
    if (pressed && onUp) onUp();
    pressed = false;
}

// `isOn` and the checkmark change before the callback, which therefore sees the new state. It runs
// even when the value stays the same, unless `notify` is false.
void Toggle::SetIsOn(bool on, bool notify) {
    isOn = on;
    if (checkmark) checkmark->SetActive(on);
    if (notify && onValueChanged) onValueChanged(on);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!interactable || !isActiveAndEnabled()) return;
    SetIsOn(!isOn);
}

float ScrollView::NormalizedPosition() const {
    if (!content) return 0;
    float overflow = content->WorldRect().h - gameObject().WorldRect().h;
    // Content that fits the view counts as being at the top, which also avoids dividing by zero.
    if (overflow <= 0) return 0;
    return std::clamp(content->rect.anchoredPosition.y / overflow, 0.0f, 1.0f);
}

void ScrollView::SetNormalizedPosition(float position) {
    if (!content) return;
    float overflow = std::max(0.0f, content->WorldRect().h - gameObject().WorldRect().h);
    content->rect.anchoredPosition.y = std::clamp(position, 0.0f, 1.0f) * overflow;
}

void ScrollView::ScrollBy(Vec2 delta) {
    if (!content) return;
    Rect view = gameObject().WorldRect();
    Rect c = content->WorldRect();
    if (vertical) {
        float overflow = std::max(0.0f, c.h - view.h);
        content->rect.anchoredPosition.y =
            std::clamp(content->rect.anchoredPosition.y + delta.y, 0.0f, overflow);
    }
    // Sideways the offset runs from -overflow to 0, whereas the vertical one runs from 0 to
    // overflow.
    if (horizontal) {
        float overflow = std::max(0.0f, c.w - view.w);
        content->rect.anchoredPosition.x =
            std::clamp(content->rect.anchoredPosition.x + delta.x, -overflow, 0.0f);
    }
}

void ScrollView::OnBeginDrag(PointerEventData&) {}
void ScrollView::OnDrag(PointerEventData& e) {
    ScrollBy(e.delta);
}
void ScrollView::OnEndDrag(PointerEventData&) {}
void ScrollView::OnScroll(PointerEventData&, float amount) {
    // A positive amount lowers the offset, moving towards the top: 1 gives -60 units.
    ScrollBy({0, -amount * 60});
}

void GridLayoutGroup::Awake() {
    scene().RegisterLayout(this);
}
void GridLayoutGroup::OnDestroy() {
    scene().UnregisterLayout(this);
}

GridLayoutGroup::Inputs GridLayoutGroup::CurrentInputs() const {
    return {
        cellSize, spacing, paddingLeft, paddingTop, columns, centerLastRow, gameObject().childrenVersion()};
}

void GridLayoutGroup::LayoutIfChanged() {
    if (laidOut_ && CurrentInputs() == last_) return;
    Layout();
}

void GridLayoutGroup::Layout() {
    GameObject& self = gameObject();
    // Recorded on direct calls too, so the next LayoutIfChanged skips the work if nothing changed
    // since.
    last_ = CurrentInputs();
    laidOut_ = true;
    const int cols = std::max(1, columns);
    // The last row is centred only when asked; the count of shown children is needed only then.
    float lastRowShift = 0;
    int lastRow = -1;
    if (centerLastRow) {
        int shown = 0;
        for (int i = 0; i < self.childCount(); ++i) shown += self.child(i)->activeSelf() ? 1 : 0;
        // With 10 shown children in 4 columns, lastRow is 2 and holds 2 children, so it shifts by
        // (4 - 2) / 2 = 1 cell step. A single row is never shifted.
        lastRow = shown > 0 ? (shown - 1) / cols : 0;
        int inLastRow = shown - lastRow * cols;
        if (shown > cols)
            lastRowShift = static_cast<float>(cols - inLastRow) * (cellSize.x + spacing.x) * 0.5f;
    }
    // Row and column counted along, not divided out for every child.
    int row = 0;
    int col = 0;
    for (int i = 0; i < self.childCount(); ++i) {
        GameObject* c = self.child(i);
        if (!c->activeSelf()) continue;
        const int thisRow = row;
        const int thisCol = col;
        if (++col == cols) {
            col = 0;
            ++row;
        }
        // Anchored to the parent's top-left corner with a central pivot, hence the half cell added
        // below and the negative y for going down.
        c->rect.anchorMin = c->rect.anchorMax = {0, 1};
        c->rect.pivot = {0.5f, 0.5f};
        c->rect.sizeDelta = cellSize;
        float shift = thisRow == lastRow ? lastRowShift : 0;
        c->rect.anchoredPosition = {
            paddingLeft + shift + thisCol * (cellSize.x + spacing.x) + cellSize.x * 0.5f,
            -(paddingTop + thisRow * (cellSize.y + spacing.y) + cellSize.y * 0.5f)};
    }
}

}  // namespace mf
