#pragma once
#include <functional>
#include <string>

#include "engine/EventSystem.h"
#include "engine/GameObject.h"
#include "engine/Sprites.h"
#include "engine/VisualHash.h"

namespace mf {

// A picture or a flat colour filling the object's rectangle, optionally cut by a fill amount.
class Image : public Component {
  public:
    enum class FillMethod { None, Horizontal, Vertical, Radial };
    SpriteId sprite = 0;
    Color color{};
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1;
    bool raycastTarget = true;
    bool preserveAspect = false;

    const char* TypeName() const override { return "Image"; }
    bool IsRaycastTarget() const override { return raycastTarget && enabled(); }
    bool AddVisualState(VisualHash& h, float alpha) const override {
        if (color.a * alpha <= 0.002f) return false;
        h.Add(static_cast<std::uint64_t>(sprite));
        h.Add(color.r), h.Add(color.g), h.Add(color.b), h.Add(color.a * alpha);
        h.Add(static_cast<int>(fillMethod)), h.Add(fillAmount), h.Add(preserveAspect);
        return true;
    }
};

// A text. Colour tags `<color=#RRGGBB>...</color>` inside the text colour parts of it.
class Label : public Component {
  public:
    enum class Align { Left, Center, Right };
    std::string text;
    Color color{};
    float fontSize = 32;
    Align align = Align::Center;
    bool bold = false;
    bool raycastTarget = false;
    // Kept on one line: a text wider than the label is drawn smaller (down to half its size) to
    // fit, instead of breaking onto a second line ("MAGNE" over "T", an amount over its suffix).
    bool shrinkToFit = false;

    // Sets the text, reusing the label's storage.
    void SetText(std::string_view value) { text.assign(value.data(), value.size()); }
    const char* TypeName() const override { return "Label"; }
    bool IsRaycastTarget() const override { return raycastTarget && enabled(); }
    bool AddVisualState(VisualHash& h, float alpha) const override {
        if (color.a * alpha <= 0.002f || text.empty()) return false;
        h.Add(std::string_view(text));
        h.Add(color.r), h.Add(color.g), h.Add(color.b), h.Add(color.a * alpha);
        h.Add(fontSize), h.Add(static_cast<int>(align)), h.Add(bold), h.Add(shrinkToFit);
        return true;
    }
};

// Alpha and hit testing for a whole subtree.
class CanvasGroup : public Component {
  public:
    float alpha = 1;
    bool blocksRaycasts = true;
    bool interactable = true;
    const char* TypeName() const override { return "CanvasGroup"; }
    bool BlocksRaycasts() const override { return blocksRaycasts || !enabled(); }
    const CanvasGroup* AsCanvasGroup() const override { return this; }
};

// Clips its children to its rectangle.
class Mask : public Component {
  public:
    const char* TypeName() const override { return "Mask"; }
    bool ClipsChildren() const override { return enabled(); }
};

// A button: a click runs the action bound by name ("Shop.OnClick_Shop") while interactable.
class Button : public Component,
               public IPointerClickHandler,
               public IPointerDownHandler,
               public IPointerUpHandler {
  public:
    bool interactable = true;
    std::string action;             // the bound handler's name, for scripts and tools
    std::function<void()> onClick;  // what the action does
    std::function<void()> onDown;   // pointer down on the button (hold-to-repeat)
    std::function<void()> onUp;     // pointer released or cancelled
    Color disabledTint{0.6f, 0.6f, 0.6f, 1};
    bool pressed = false;

    ~Button() override;
    // Binds the action. Bind is the one way to set `action`: the scene indexes buttons by it.
    void Bind(std::string name, std::function<void()> fn);
    // Clicks the button as a tap would: nothing when not interactable or not active.
    bool Click();
    bool IsClickable() const;

    void OnPointerClick(PointerEventData& e) override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnDisable() override;
    const char* TypeName() const override { return "Button"; }

  private:
    Scene* indexedIn_ = nullptr;  // the scene whose button index lists this button
};

// An on/off switch; a click flips it and tells onValueChanged.
class Toggle : public Component, public IPointerClickHandler {
  public:
    bool isOn = false;
    bool interactable = true;
    std::string action;
    std::function<void(bool)> onValueChanged;
    GameObject* checkmark = nullptr;

    void SetIsOn(bool on, bool notify = true);
    void OnPointerClick(PointerEventData& e) override;
    const char* TypeName() const override { return "Toggle"; }
};

// A vertically scrolling view: its `content` child moves with drags and the wheel, clipped to
// the view's rectangle.
class ScrollView : public Component,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
  public:
    GameObject* content = nullptr;
    bool vertical = true;
    bool horizontal = false;

    // 0 is the top, 1 the bottom of the content.
    float NormalizedPosition() const;
    void SetNormalizedPosition(float position);
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e, float amount) override;
    // A scroll view clips its content whether or not it takes drags at the moment (the shop turns
    // drags off for half a second after a tap on a row, and its list must not spill over the
    // header meanwhile).
    bool ClipsChildren() const override { return true; }
    const char* TypeName() const override { return "ScrollView"; }

  private:
    void ScrollBy(Vec2 delta);
};

// Places the active children in a grid by sibling order, while enabled. Cells run left to right
// and then downwards from the top-left corner inside the padding.
class GridLayoutGroup : public Component {
  public:
    Vec2 cellSize{100, 100};
    Vec2 spacing{};
    float paddingLeft = 0;
    float paddingTop = 0;
    int columns = 4;
    // A last row with fewer children than columns is centred under the full rows, so a grid that
    // leaves a child out shows no hole at its corner.
    bool centerLastRow = false;

    // Lays the children out now (the scene also does it at the end of every frame while enabled).
    void Layout();
    // The scene's end-of-frame pass: lays the children out again only when something the layout
    // reads has changed since it last ran (its settings, or which children there are, their order
    // and which are shown). Nothing else moves a grid's children, so the placing they were given
    // still stands otherwise.
    void LayoutIfChanged();
    void Awake() override;
    void OnDestroy() override;
    const char* TypeName() const override { return "GridLayoutGroup"; }

  private:
    struct Inputs {
        Vec2 cellSize;
        Vec2 spacing;
        float paddingLeft;
        float paddingTop;
        int columns;
        bool centerLastRow;
        std::uint32_t childrenVersion;
        bool operator==(const Inputs&) const = default;
    };
    Inputs CurrentInputs() const;
    bool laidOut_ = false;
    Inputs last_{};
};

}  // namespace mf
