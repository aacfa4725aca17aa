#include "game/scene/SaveScene.h"

#include "engine/Scene.h"
#include "engine/UI.h"
#include "game/board/UIManager.h"
#include "game/core/PlayTime.h"
#include "game/core/RemoveSavesAndExit.h"
#include "game/core/Save.h"
#include "game/progression/LevelSystem.h"
#include "game/progression/LevelsManager.h"

namespace mf {

void BuildSave(Scene& scene) {
    GameObject* managers = scene.FindByName("Managers");
    if (!managers) managers = scene.CreateObject("Managers");
    // TODO: the player-level issue builds both level holders itself; until then the save makes them
    // so the stored level has somewhere to go.
    if (!LevelSystem::Instance) scene.CreateObject("LevelSystem", managers)->AddComponent<LevelSystem>();
    if (!Levels::LevelsManager::Instance)
        scene.CreateObject("LevelsManager", managers)->AddComponent<Levels::LevelsManager>();
    scene.CreateObject("PlayTime", managers)->AddComponent<PlayTime>();

    // The reset button lives in the developer panel, hidden in play: while it is shown, quitting
    // wipes the game.
    UIManager* ui = UIManager::Instance;
    GameObject* panel = ui ? ui->TestPanel : nullptr;
    if (!panel) {
        GameObject* canvas = scene.FindByName("Canvas");
        panel = scene.CreateObject("TestPanel", canvas);
        panel->rect.Stretch();
        panel->SetActive(false);
        if (ui) ui->TestPanel = panel;
    }
    GameObject* reset = scene.CreateObject("RemoveSavesAndExit", panel);
    reset->rect.SetAnchor({0.5f, 0.2f});
    reset->rect.sizeDelta = {320, 90};
    auto* image = reset->AddComponent<Image>();
    image->color = Color::Hex(0xc0392b);
    auto* label = scene.CreateObject("Text", reset)->AddComponent<Label>();
    label->gameObject().rect.Stretch();
    label->SetText("RESET AND QUIT");
    auto* remover = reset->AddComponent<RemoveSavesAndExit>();
    reset->AddComponent<Button>()->Bind("RemoveSavesAndExit.OnClick_RemoveAndExit",
                                        [remover] { remover->OnClick_RemoveAndExit(); });

    scene.CreateObject("Save", managers)->AddComponent<Save>();
}

}  // namespace mf
