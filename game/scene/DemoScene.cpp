/*
 * Builds a canvas with a time label, a grid of twelve cells holding one draggable piece, and a
 * button that counts taps. A drag runs through two components: DemoPiece leaves its cell for the
 * canvas, the DemoCell under the pointer adopts it in OnDrop, and OnEndDrag keeps the new cell or
 * goes back to the old one. This relies on the drop arriving before the end of the drag.
 */
#include "game/scene/DemoScene.h"

#include <cstdio>
#include <memory>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/UI.h"

namespace mf {
namespace {

// Counts seconds of game time on its label.
class TimeCounter : public Component {
  public:
    // Must be set before the first Update, which uses it unchecked.
    Label* label = nullptr;
    void Update() override {
        // The cast drops the fraction, so 12.9 shows as 12, and the text is rewritten only when
        // the whole second changes.
        int seconds = static_cast<int>(time().time);
        if (seconds == shown_) return;
        shown_ = seconds;
        char buf[32];
        std::snprintf(buf, sizeof buf, "Time %d s", seconds);
        label->SetText(buf);
    }
    const char* TypeName() const override { return "TimeCounter"; }

  private:
    // Matches no elapsed time, so the first Update writes the label even at second 0.
    int shown_ = -1;
};

// A draggable square that snaps into the cell it is dropped on.
class DemoPiece : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
  public:
    void OnBeginDrag(PointerEventData&) override {
        start_ = gameObject().parent();
        // Lets the pointer hit the cell beneath instead of the piece itself; OnEndDrag turns it
        // back on.
        gameObject().GetComponent<CanvasGroup>()->blocksRaycasts = false;
        // Climbs from cell to board to canvas, so the piece must start inside a cell of the board.
        // There it is out of the grid's layout and, as last sibling, drawn on top.
        gameObject().SetParent(gameObject().parent()->parent()->parent(), true);
        gameObject().SetAsLastSibling();
    }
    void OnDrag(PointerEventData& e) override { gameObject().SetWorldPosition(e.position); }
    void OnEndDrag(PointerEventData&) override {
        gameObject().GetComponent<CanvasGroup>()->blocksRaycasts = true;
        // With no cell taking the piece, its parent is still the canvas, so it returns to where it
        // started.
        if (gameObject().parent() != start_ && start_ && !gameObject().parent()->name.starts_with("DemoCell"))
            gameObject().SetParent(start_);
        // Centres the piece in its cell in either case.
        gameObject().rect.anchoredPosition = {};
    }
    const char* TypeName() const override { return "DemoPiece"; }

  private:
    GameObject* start_ = nullptr;
};

class DemoCell : public Component, public IDropHandler {
  public:
    void OnDrop(PointerEventData& e) override {
        GameObject* piece = e.pointerDrag.Get();
        // An occupied cell refuses, and OnEndDrag then sends the piece back. Its own cell accepts
        // it again, being empty during the drag.
        if (!piece || gameObject().childCount() > 0) return;
        piece->SetParent(&gameObject());
        piece->rect.anchoredPosition = {};
        Log::Info("demo: piece dropped on ", gameObject().name);
    }
    const char* TypeName() const override { return "DemoCell"; }
};

}  // namespace

void BuildDemoScene(Scene& scene) {
    GameObject* canvas = scene.CreateObject("Canvas");
    canvas->rect.Stretch();
    auto* bg = canvas->AddComponent<Image>();
    bg->color = Color::Hex(0x1d2b3a);
    bg->raycastTarget = false;

    GameObject* title = scene.CreateObject("TimeText", canvas);
    title->rect.SetAnchor({0.5f, 1});
    title->rect.anchoredPosition = {0, -80};
    title->rect.sizeDelta = {600, 80};
    auto* label = title->AddComponent<Label>();
    label->fontSize = 48;
    label->text = "Time 0 s";
    title->AddComponent<TimeCounter>()->label = label;

    GameObject* board = scene.CreateObject("Board", canvas);
    board->rect.sizeDelta = {640, 480};
    auto* grid = board->AddComponent<GridLayoutGroup>();
    grid->cellSize = {150, 150};
    grid->spacing = {16, 16};
    grid->paddingLeft = 8;
    grid->paddingTop = 8;
    grid->columns = 4;
    for (int i = 0; i < 12; ++i) {
        GameObject* cell = scene.CreateObject("DemoCell_" + std::to_string(i), board);
        auto* img = cell->AddComponent<Image>();
        img->color = Color::Hex(0x34495e);
        cell->AddComponent<DemoCell>();
    }
    GameObject* piece = scene.CreateObject("DemoPiece", board->child(5));
    piece->rect.sizeDelta = {110, 110};
    piece->AddComponent<Image>()->color = Color::Hex(0xf1c40f);
    // DemoPiece uses this group unchecked when a drag starts and ends.
    piece->AddComponent<CanvasGroup>();
    piece->AddComponent<DemoPiece>();

    GameObject* button = scene.CreateObject("HelloButton", canvas);
    button->rect.SetAnchor({0.5f, 0});
    button->rect.anchoredPosition = {0, 160};
    button->rect.sizeDelta = {320, 100};
    button->AddComponent<Image>()->color = Color::Hex(0x27ae60);
    auto* b = button->AddComponent<Button>();
    GameObject* text = scene.CreateObject("Text", button);
    text->rect.Stretch();
    auto* bl = text->AddComponent<Label>();
    bl->text = "<color=#ffffff>Tap me</color>";
    bl->fontSize = 40;
    // The count lives outside the handler: a click runs a copy of it.
    b->Bind("Demo.OnClick_Hello", [bl, count = std::make_shared<int>(0)] {
        ++*count;
        bl->text = "Tapped " + std::to_string(*count);
        Log::Info("demo: button tapped ", *count);
    });
}

}  // namespace mf
