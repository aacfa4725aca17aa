#include "game/scene/SceneWidgets.h"

#include "engine/Localization.h"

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

}  // namespace mf::widgets
