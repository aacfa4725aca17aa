/*
 * Builds the loading screen in code: a stretched background canvas, then the title and the loading
 * line as its children, and last the Preloader component on the canvas, which is returned to the
 * caller.
 */
#include "game/shell/Preloader.h"

#include <string>
#include "engine/Scene.h"

#include "engine/Localization.h"
#include "engine/UI.h"

namespace mf {

Preloader* Preloader::BuildLoaderScene(Scene& scene) {
    GameObject* canvas = scene.CreateObject("Canvas");
    canvas->rect.Stretch();
    auto* back = canvas->AddComponent<Image>();
    back->color = Color::Hex(0x1d2b3a);
    GameObject* title = scene.CreateObject("Title", canvas);
    title->rect.anchoredPosition = {0, 80};
    title->rect.sizeDelta = {640, 120};
    auto* name = title->AddComponent<Label>();
    name->SetText("mergeforge");
    name->fontSize = 84;
    name->bold = true;
    name->color = Color::Hex(0xf6c343);
    GameObject* line = scene.CreateObject("Loading", canvas);
    line->rect.anchoredPosition = {0, -40};
    line->rect.sizeDelta = {640, 60};
    auto* loading = line->AddComponent<Label>();
    std::string text = "Loading...";
    // The English text is itself the key for the lookup, and it stays as it is when there is no
    // localization service.
    if (Localization* l10n = scene.services().localization) text = l10n->Localize(text);
    loading->SetText(text);
    loading->fontSize = 36;
    loading->color = Color::Hex(0xdfe6ee);
    return canvas->AddComponent<Preloader>();
}

}  // namespace mf
