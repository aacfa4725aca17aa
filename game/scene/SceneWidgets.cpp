/*
 * Builds the objects, pictures, texts and buttons that scene builders assemble into panels and the
 * main screen. Make and MakeStretched create the bare object, the Add functions put one component
 * on it, and PanelText and PanelButton chain the two. MakeInSlot turns a slot's rectangle on the
 * reference canvas into an anchored position, while SlotRectOn predicts where that control ends up
 * on a canvas of another size, so the two must keep the same anchor arithmetic.
 */
#include "game/scene/SceneWidgets.h"

#include "engine/Localization.h"
#include "game/scene/ShopWidgets.h"

namespace mf::widgets {

GameObject* Make(Scene& scene, std::string_view name, GameObject* parent, Vec2 anchor, Vec2 position,
                 Vec2 size) {
    GameObject* o = scene.CreateObject(std::string(name), parent);
    o->rect.SetAnchor(anchor);
    o->rect.anchoredPosition = position;
    o->rect.sizeDelta = size;
    return o;
}

GameObject* MakeStretched(Scene& scene, std::string_view name, GameObject* parent) {
    GameObject* o = scene.CreateObject(std::string(name), parent);
    o->rect.Stretch();
    return o;
}

Image* AddImage(GameObject* o, SpriteId sprite, Color color, bool hitTarget) {
    auto* image = o->AddComponent<Image>();
    image->sprite = sprite;
    image->color = color;
    image->raycastTarget = hitTarget;
    return image;
}

Image* AddImage(GameObject* o, Color color, bool hitTarget) {
    return AddImage(o, 0, color, hitTarget);
}

Label* AddLabel(GameObject* o, std::string_view text, float size, Color color) {
    auto* label = o->AddComponent<Label>();
    label->text.reserve(32);
    label->SetText(text);
    label->fontSize = size;
    label->color = color;
    label->raycastTarget = false;
    return label;
}

SpriteRegistry& SpritesOf(Scene& scene) {
    // One registry for the whole run, created on first need: all scenes without sprites share it,
    // and the returned reference stays valid after such a scene is gone.
    static SpriteRegistry fallbackSprites;
    return scene.services().sprites ? *scene.services().sprites : fallbackSprites;
}

std::string Localized(Scene& scene, std::string_view term) {
    Localization* l10n = scene.services().localization;
    return l10n ? l10n->Localize(term) : std::string(term);
}

Label* PanelText(Scene& scene, GameObject* parent, std::string_view name, Vec2 pos, Vec2 size,
                 std::string_view text, float fontSize, Color color) {
    Label* l = AddLabel(Make(scene, name, parent, {0.5f, 0.5f}, pos, size), text, fontSize, color);
    l->bold = true;
    return l;
}

GameObject* PanelButton(Scene& scene, GameObject* parent, std::string_view name, Vec2 pos, Vec2 size,
                        SpriteId sprite, const char* action, std::function<void()> onClick,
                        std::string_view caption, float fontSize) {
    GameObject* b = Make(scene, name, parent, {0.5f, 0.5f}, pos, size);
    AddImage(b, sprite, Color{}, true);
    b->AddComponent<Button>()->Bind(action, std::move(onClick));
    // AddLabel makes the caption no hit target, so a press on the text still lands on the button's
    // picture.
    if (!caption.empty()) AddLabel(MakeStretched(scene, "Text", b), caption, fontSize, Color{})->bold = true;
    return b;
}

GameObject& BottomElements(Scene& scene, GameObject& canvas) {
    // Looks only at the canvas's direct children, by exact name; a group renamed or moved deeper
    // would be missed and a second one made.
    for (int i = 0; i < canvas.childCount(); ++i)
        if (canvas.child(i)->name == "bottomElementsRT") return *canvas.child(i);
    GameObject* group = MakeStretched(scene, "bottomElementsRT", &canvas);
    PlaceUnderPanels(group);
    return *group;
}

Vec2 CanvasSizeFor(int screenWidth, int screenHeight) {
    // Also keeps the divisions below from meeting a zero.
    if (screenWidth <= 0 || screenHeight <= 0) return kReferenceCanvas;
    double screenAspect = static_cast<double>(screenWidth) / screenHeight;
    double referenceAspect = static_cast<double>(kReferenceCanvas.x) / kReferenceCanvas.y;
    if (screenAspect > referenceAspect)
        return {static_cast<float>(kReferenceCanvas.y * screenAspect), kReferenceCanvas.y};
    return {kReferenceCanvas.x, static_cast<float>(kReferenceCanvas.x / screenAspect)};
}

// On a 720 x 1600 canvas `grown` is {0, 320}: DailyRewardButton, anchored at the top, moves from y
// 991 to 1311, while BoostButton, anchored at the bottom, stays at 144.
Rect SlotRectOn(const Slot& slot, Vec2 canvasSize) {
    Vec2 grown = canvasSize - kReferenceCanvas;
    return {slot.rect.x + grown.x * slot.anchor.x, slot.rect.y + grown.y * slot.anchor.y, slot.rect.w,
            slot.rect.h};
}

GameObject* MakeInSlot(Scene& scene, GameObject& canvas, std::string_view name, const Slot& slot) {
    GameObject* parent = slot.rises ? &BottomElements(scene, canvas) : &canvas;
    Vec2 size{slot.rect.w, slot.rect.h};
    // The pivot's place on the reference canvas. For LeftColumn that is {4 + 36, 408 + 696} = {40,
    // 1104}; less its anchor point {360, 1280}, the position is {-320, -176}.
    Vec2 point{slot.rect.x + size.x * slot.pivot.x, slot.rect.y + size.y * slot.pivot.y};
    // The slots are drawn on the reference canvas: the distance to the anchor is taken there.
    Vec2 anchorPoint{kReferenceCanvas.x * slot.anchor.x, kReferenceCanvas.y * slot.anchor.y};
    GameObject* o = Make(scene, name, parent, slot.anchor, point - anchorPoint, size);
    o->rect.pivot = slot.pivot;
    // A rising control needs no move of its own: its group went under the panels when
    // BottomElements made it.
    if (parent == &canvas && !slot.overlay) PlaceUnderPanels(o);
    return o;
}

}  // namespace mf::widgets
