/*
 * Covers locked board cells with a lock, a video counter and a watch button, and ties them to one
 * UnlockCellForVideo component. BuildLockedCells needs the board's Map to exist. It makes the
 * component before the covers, because MakeCover adds each counter to it and binds each button to
 * it. The covers start hidden. A press goes straight to the component, while a watched video comes
 * back to it through the callbacks set on AdsManager.
 */
#include "game/scene/ScreenBonusesScene.h"

#include "game/scene/SceneWidgets.h"

#include <string>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "game/ads/AdsManager.h"
#include "game/ads/VideoButtonsState.h"
#include "game/board/Cell.h"
#include "game/board/Map.h"
#include "game/board/MapSettings.h"
#include "game/boosts/UnlockCellForVideo.h"
#include "game/scene/ScreenBonusesArt.h"
#include "game/scene/ShopWidgets.h"

namespace mf {

using namespace widgets;

namespace {

// The watch buttons, one action each, so a script names the cell it means.
constexpr const char* kWatchActions[Features::UnlockCellForVideo::kCells] = {
    "Features.UnlockCellForVideo.OnClick_Watch0", "Features.UnlockCellForVideo.OnClick_Watch1",
    "Features.UnlockCellForVideo.OnClick_Watch2", "Features.UnlockCellForVideo.OnClick_Watch3"};

// One cover: a dark plate over the cell that takes every touch, with the lock, the "c/n" counter
// and the watch button on a content group (shrunk on tablets).
GameObject* MakeCover(Scene& scene, GameObject* layer, int field, Features::UnlockCellForVideo* unlock,
                      SpriteId watch) {
    // The cover is made at the layer's centre with a fixed size of 132 by 132; nothing here moves
    // it over its cell.
    GameObject* cover =
        Make(scene, "LockedCell_" + std::to_string(field), layer, {0.5f, 0.5f}, {}, {132, 132});
    AddImage(cover, bonusart::PanelBox(scene, 132, 132), Color{0.75f, 0.75f, 0.8f, 0.96f}, true);
    GameObject* content = MakeStretched(scene, "Content", cover);
    shopui::AddImage(Make(scene, "Lock", content, {0.5f, 1}, {0, -30}, {46, 46}), Color{}, false,
                     bonusart::Lock(scene));
    Label* counter = AddLabel(Make(scene, "videosText", content, {0.5f, 0.5f}, {0, 2}, {120, 30}), "0/0", 26,
                              Color::Hex(0xffffff));
    counter->bold = true;
    // Covers are made in field order, so videosText[n] and lockedCells[n] belong to the same
    // cover.
    unlock->videosText.push_back(counter);
    GameObject* button = Make(scene, "WatchButton", content, {0.5f, 0}, {0, 24}, {112, 38});
    AddImage(button, watch, Color{1, 1, 1, 1}, true);
    // field is captured by value, so each button keeps its own number. It also indexes
    // kWatchActions and must stay below kCells.
    button->AddComponent<Button>()->Bind(kWatchActions[field],
                                         [unlock, field] { unlock->OnClick_Watch(field); });
    AddLabel(MakeStretched(scene, "Text", button), Localized(scene, "WATCH"), 22, Color::Hex(0xffffff))
        ->bold = true;
    return cover;
}

}  // namespace

void BuildLockedCells(Scene& scene, GameObject& canvas, const ScreenBonusesSettings& settings,
                      ScreenBonusesObjects& out) {
    Map* map = Map::Instance;
    if (!map) {
        Log::Line("locked cells: the scene has no board; no cell is locked");
        return;
    }
    GameObject* root = scene.CreateObject("UnlockCellForVideo");
    auto* unlock = root->AddComponent<Features::UnlockCellForVideo>();
    unlock->unlockCellsEnabled = settings.unlockCellsEnabled;
    // The reward shows the same lock picture as the covers.
    unlock->rewardSprite = bonusart::Lock(scene);
    for (int index : settings.lockedCells)
        unlock->Cells.push_back(map->Cells[static_cast<std::size_t>(index)]);

    // The covers lie right over the board: above its pieces, under everything else.
    GameObject& board = map->gameObject();
    GameObject* layer = MakeStretched(scene, "LockedCells", board.parent() ? board.parent() : &canvas);
    // Placing the layer directly after the board keeps later siblings above it: a board at index 3
    // puts the covers at 4.
    layer->SetSiblingIndex(board.GetSiblingIndex() + 1);
    SpriteId watch = bonusart::ButtonFace(scene, "bonus_watch", 0xe67e22, 112, 38);
    SpriteId grey = bonusart::ButtonFace(scene, "bonus_watch_grey", 0x95a5a6, 112, 38);
    Ads::VideoButtonsState* videoButtons = Ads::VideoButtonsState::Instance;
    for (int field = 0; field < Features::UnlockCellForVideo::kCells; ++field) {
        GameObject* cover = MakeCover(scene, layer, field, unlock, watch);
        // Hidden only after MakeCover has built the children; the video button registration below
        // still finds the button by its path under the hidden cover.
        cover->SetActive(false);
        unlock->lockedCells.push_back(cover);
        if (videoButtons)
            videoButtons->Register(cover->Find("Content/WatchButton")->GetComponent<Button>(), nullptr, watch,
                                   grey);
    }
    if (MapSettings::Instance) MapSettings::Instance->unlockCellForVideo = unlock;
    if (AdsManager* ads = AdsManager::Instance) {
        // The callbacks stay with the ad service, so they hold a Ref and test it before each call;
        // a raw pointer could outlive the component.
        Ref<Features::UnlockCellForVideo> self = unlock;
        ads->SetPayer(VideoType::UnlockCell, [self] {
            if (self) self->OnVideoWatched();
        });
        ads->onAnyVideoWatchedUnlockCell = [self] {
            if (self) self->OnAnyVideoWatched();
        };
    } else {
        Log::Line("locked cells: no ad service in the scene; no video opens them");
    }
    out.unlockCellForVideo = unlock;
}

}  // namespace mf
