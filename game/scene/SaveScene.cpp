#include "game/scene/SaveScene.h"
#include "game/progression/Achievements.h"

#include "engine/Scene.h"
#include "engine/UI.h"
#include "game/core/PlayTime.h"
#include "game/core/RemoveSavesAndExit.h"
#include "game/core/Save.h"
#include "game/core/StoreNotice.h"
#include "game/events/CoinsBox.h"
#include "game/events/GiftBox.h"
#include "game/events/MysteryBox.h"
#include "game/progression/LevelSystem.h"
#include "game/progression/LevelsManager.h"
#include "game/progression/Shop.h"
#include "game/scene/SceneWidgets.h"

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

    // The reset button sits on a developer panel of its own, hidden in play: while it is shown,
    // quitting wipes the game, so it must never share a panel that play shows.
    GameObject* panel = scene.CreateObject("ResetPanel", scene.FindByName("Canvas"));
    panel->rect.Stretch();
    panel->SetActive(false);
    GameObject* reset = scene.CreateObject("RemoveSavesAndExit", panel);
    reset->rect.SetAnchor({0.5f, 0.2f});
    reset->rect.sizeDelta = {320, 90};
    auto* image = reset->AddComponent<Image>();
    image->color = Color::Hex(0xc0392b);
    auto* label = scene.CreateObject("Text", reset)->AddComponent<Label>();
    label->gameObject().rect.Stretch();
    label->SetText(widgets::Localized(scene, "RESET AND QUIT"));
    auto* remover = reset->AddComponent<RemoveSavesAndExit>();
    reset->AddComponent<Button>()->Bind("RemoveSavesAndExit.OnClick_RemoveAndExit",
                                        [remover] { remover->OnClick_RemoveAndExit(); });

    // Said once on screen when this session's progress cannot be saved; drawn over the main
    // screen, and no hit target, so play goes on under it.
    GameObject* canvas = scene.FindByName("Canvas");
    GameObject* notice = widgets::Make(scene, "StoreNoticePanel", canvas, {0.5f, 1}, {0, -230}, {660, 110});
    widgets::AddImage(notice, Color::Hex(0x8e2b22, 0.94f), false);
    Label* noticeText =
        widgets::AddLabel(widgets::MakeStretched(scene, "StoreNoticeText", notice),
                          widgets::Localized(scene, kStoreNoticeTerm), 28, Color::Hex(0xffffff));
    noticeText->bold = true;
    notice->SetActive(false);
    auto* storeNotice = scene.CreateObject("StoreNotice", managers)->AddComponent<StoreNotice>();
    storeNotice->panel = notice;
    storeNotice->text = noticeText;
    storeNotice->notSavedText = widgets::Localized(scene, kStoreNoticeTerm);
    storeNotice->setAsideText = widgets::Localized(scene, kStoreSetAsideTerm);

    Save* save = scene.CreateObject("Save", managers)->AddComponent<Save>();
    // The old save file's purchase counts go to the shop's rows.
    save->importHooks.SetShopPurchaseCount = [](std::size_t item, int count) {
        if (Shop::Instance) Shop::Instance->SetPurchaseCount(item, count);
    };
    // The import starts the reward boxes as a load does (they also start on their own once their
    // tier is passed).
    save->importHooks.MysteryBoxStartTimer = [] {
        if (MysteryBox::Instance) MysteryBox::Instance->StartTimer();
    };
    save->importHooks.CoinsBoxStartTimerWithDelay = [] {
        if (CoinsBox::Instance) CoinsBox::Instance->StartTimerWithDelay();
    };
    save->importHooks.GiftBoxStartIfAvailable = [] {
        if (GiftBox::Instance) GiftBox::Instance->StartIfAvailable();
    };
    // Its achievements go to the achievements, which store them as their own.
    save->importHooks.SetAchievementLevel = [](std::size_t i, int level) {
        if (Achievements::Instance) Achievements::Instance->ImportLevel(i, level);
    };
    save->importHooks.SetAchievementPoints = [](std::size_t i, int points) {
        if (Achievements::Instance) Achievements::Instance->ImportPoints(i, points);
    };
    save->importHooks.SetAchievementRewardAvailable = [](std::size_t i, bool available) {
        if (Achievements::Instance) Achievements::Instance->ImportRewardAvailable(i, available);
    };
}

}  // namespace mf
