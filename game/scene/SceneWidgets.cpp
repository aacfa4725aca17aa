/*
 * Builds scene objects with their rect, picture or text already set, and places the main screen's
 * controls from fixed slots. A slot's rect is turned into an offset from its anchor, then the
 * plain maker creates the object under the canvas or under the shared rising group. The canvas
 * must exist first, since both its children and its current size are read.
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

std::string Localized(Scene& scene, std::string_view term) {
    Localization* l10n = scene.services().localization;
    return l10n ? l10n->Localize(term) : std::string(term);
}

// Only the canvas's direct children are searched, by name, so renaming the group or moving it
// deeper would make the next call create a second one.
GameObject& BottomElements(Scene& scene, GameObject& canvas) {
    for (int i = 0; i < canvas.childCount(); ++i)
        if (canvas.child(i)->name == "bottomElementsRT") return *canvas.child(i);
    GameObject* group = MakeStretched(scene, "bottomElementsRT", &canvas);
    PlaceUnderPanels(group);
    return *group;
}

// The stored offset runs from the anchor point to the slot's pivot point: on a 720 x 1280 canvas
// LeftColumn's pivot point is (40, 1104) and its anchor (0, 1280), giving (40, -176).
GameObject* MakeInSlot(Scene& scene, GameObject& canvas, std::string_view name, const Slot& slot) {
    GameObject* parent = slot.rises ? &BottomElements(scene, canvas) : &canvas;
    Rect area = canvas.WorldRect();
    Vec2 size{slot.rect.w, slot.rect.h};
    Vec2 point{slot.rect.x + size.x * slot.pivot.x, slot.rect.y + size.y * slot.pivot.y};
    Vec2 anchorPoint{area.w * slot.anchor.x, area.h * slot.anchor.y};
    GameObject* o = Make(scene, name, parent, slot.anchor, point - anchorPoint, size);
    o->rect.pivot = slot.pivot;
    // A rising control needs no reordering of its own, as its group was put under the panels when
    // made.
    if (parent == &canvas && !slot.overlay) PlaceUnderPanels(o);
    return o;
}

}  // namespace mf::widgets
