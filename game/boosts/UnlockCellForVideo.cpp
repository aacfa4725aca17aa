#include "game/boosts/UnlockCellForVideo.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "engine/KeyValueStore.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/Services.h"
#include "engine/UI.h"
#include "game/ads/AdsManager.h"
#include "game/ads/EventAnalyticsManager.h"
#include "game/ads/VideoWatchedEffect.h"
#include "game/board/Cell.h"
#include "game/board/Clicker.h"
#include "game/board/MapSettings.h"
#include "game/config/SimpleVersion.h"
#include "game/shell/TutorialManager.h"

namespace mf::Features {
namespace {

// The key the save writes the wallet under; no text there means a game that was never saved.
constexpr const char* kSavedCoinsKey = "TotalCoins";

}  // namespace

std::string UnlockCellForVideo::VideosKey(int field) {
    return "LockedCell_" + std::to_string(field) + "_Videos";
}

bool UnlockCellForVideo::ValidField(int field) const {
    return field >= 0 && field < kCells && static_cast<std::size_t>(field) < Cells.size() &&
           Cells[static_cast<std::size_t>(field)];
}

bool UnlockCellForVideo::IsTablet() const {
    MapSettings* settings = MapSettings::Instance;
    return settings &&
           (settings->DeviceType == DeviceType::Tablet || settings->DeviceType == DeviceType::iPad);
}

bool UnlockCellForVideo::IsLocked(int field) const {
    return ValidField(field) && Cells[static_cast<std::size_t>(field)]->Locked();
}

void UnlockCellForVideo::Start() {
    if (!unlockCellsEnabled || !SimpleVersion::IsEnabled()) {
        for (GameObject* cover : lockedCells)
            if (cover) cover->SetActive(false);
        return;
    }
    // Locked before the save rebuilds the board, so no stored piece lands as if the cell were open.
    for (Cell* cell : Cells)
        if (cell) cell->SetLocked(true);
    OnSimpleVersionInit();
    if (IsTablet()) HideTabletCell();
    if (TutorialManager::TutorialFinished()) {
        ShowCells();
    } else {
        // A new player meets the locked cells when the tutorial hands the game over.
        for (Cell* cell : Cells)
            if (cell) cell->SetShown(false);
    }
    PlaceCovers();
}

void UnlockCellForVideo::OnSimpleVersionInit() {
    KeyValueStore* store = services().store;
    bool newGame = !store || store->GetString(kSavedCoinsKey).empty();
    if (!newGame && store->GetInt(kEnableKey) != 1) {
        // Saved before the feature existed: the player had these cells, and keeps them.
        CountVideos(kOldGameVideos);
        return;
    }
    if (store) store->SetInt(kEnableKey, 1);
    for (int i = 0; i < kCells; ++i) {
        auto f = static_cast<std::size_t>(i);
        int stored = store ? store->GetInt(VideosKey(i)) : 0;
        int kept = std::clamp(stored, 0, needVideos[f]);
        if (kept != stored)
            Log::Write("UnlockCellForVideo: stored count ", stored, " of cell ", i, " is outside 0 to ",
                       needVideos[f], "; ", kept, " is used");
        watchedVideos[f] = kept;
    }
    CheckCells();
    DisplayVideosCounter();
}

void UnlockCellForVideo::ShowCells() {
    shown_ = true;
    for (int i = 0; i < kCells; ++i) {
        if (!ValidField(i) || (tabletCellHidden_ && i == kCells - 1)) continue;
        Cells[static_cast<std::size_t>(i)]->SetShown(true);
    }
    PlaceCovers();
}

void UnlockCellForVideo::MakeLockedCellsSmaller() {
    for (GameObject* cover : lockedCells)
        if (cover && cover->childCount() > 0) cover->child(0)->rect.scale = {0.8f, 0.8f};
}

void UnlockCellForVideo::HideTabletCell() {
    if (!ValidField(kCells - 1)) return;
    tabletCellHidden_ = true;
    Cells[kCells - 1]->SetShown(false);
    PlaceCovers();
}

void UnlockCellForVideo::OnClick_Watch(int number) {
    if (!ValidField(number)) {
        Log::Write("UnlockCellForVideo: no locked cell ", number, "; no video asked for");
        return;
    }
    fieldNumber = number;
    if (AdsManager::Instance) AdsManager::Instance->ShowRewardedVideo(VideoType::UnlockCell);
}

void UnlockCellForVideo::OnVideoWatched() {
    if (EventAnalyticsManager::Instance) EventAnalyticsManager::Instance->TrackEvent("rewarded_shown_cell");
    OnAnyVideoWatched();
    if (!VideoWatchedEffect::Instance || !ValidField(fieldNumber)) return;
    auto f = static_cast<std::size_t>(fieldNumber);
    Localization* l10n = services().localization;
    std::string text = l10n ? l10n->Localize("SUCCESS") : std::string("SUCCESS");
    text += '\n';
    text += std::to_string(watchedVideos[f]);
    text += '/';
    text += std::to_string(needVideos[f]);
    VideoWatchedEffect::Instance->ShowEffect(text, rewardSprite, {});
}

void UnlockCellForVideo::OnAnyVideoWatched() {
    if (!unlockCellsEnabled) return;
    for (int i = 0; i < kCells; ++i) {
        auto f = static_cast<std::size_t>(i);
        if (watchedVideos[f] >= needVideos[f]) continue;
        ++watchedVideos[f];
        StoreCount(i);
    }
    CheckCells();
    DisplayVideosCounter();
}

void UnlockCellForVideo::CountVideos(int videos) {
    for (int i = 0; i < videos; ++i) OnAnyVideoWatched();
}

void UnlockCellForVideo::StoreCount(int field) {
    if (KeyValueStore* store = services().store)
        store->SetInt(VideosKey(field), watchedVideos[static_cast<std::size_t>(field)]);
}

void UnlockCellForVideo::CheckCells() {
    for (int i = 0; i < kCells; ++i)
        if (watchedVideos[static_cast<std::size_t>(i)] >= needVideos[static_cast<std::size_t>(i)])
            UnlockCell(i);
}

void UnlockCellForVideo::DisplayVideosCounter() {
    for (int i = 0; i < kCells && static_cast<std::size_t>(i) < videosText.size(); ++i) {
        Label* label = videosText[static_cast<std::size_t>(i)];
        if (!label) continue;
        auto f = static_cast<std::size_t>(i);
        char* end = counterText_ + sizeof counterText_;
        char* p = std::to_chars(counterText_, end, watchedVideos[f]).ptr;
        *p++ = '/';
        p = std::to_chars(p, end, needVideos[f]).ptr;
        label->SetText(std::string_view(counterText_, static_cast<std::size_t>(p - counterText_)));
    }
}

void UnlockCellForVideo::UnlockCell(int field) {
    if (!ValidField(field)) return;
    // The tablet's board has no room for the fourth cell.
    if (IsTablet() && field == kCells - 1) return;
    Cell* cell = Cells[static_cast<std::size_t>(field)];
    // Only a cell still under its cover opens: an open cell holding a piece must not be freed again.
    if (!cell->Locked()) return;
    cell->SetLocked(false);
    if (static_cast<std::size_t>(field) < lockedCells.size() && lockedCells[static_cast<std::size_t>(field)])
        lockedCells[static_cast<std::size_t>(field)]->SetActive(false);
    // A board that was full has a free cell now: the drops start again.
    if (Clicker::Instance) Clicker::Instance->StartTimerIfFreeCellAvailable();
}

void UnlockCellForVideo::LateUpdate() {
    // The tutorial's end shows the cells; a game that leaves the tutorial any other way (a step
    // set to Finished, a tutorial that never calls ShowCells) must not keep four cells off the
    // board for the rest of the session.
    if (!shown_ && unlockCellsEnabled && TutorialManager::TutorialFinished()) ShowCells();
    PlaceCovers();
}

void UnlockCellForVideo::PlaceCovers() {
    for (int i = 0; i < kCells && static_cast<std::size_t>(i) < lockedCells.size(); ++i) {
        GameObject* cover = lockedCells[static_cast<std::size_t>(i)];
        if (!cover) continue;
        Cell* cell = ValidField(i) ? Cells[static_cast<std::size_t>(i)] : nullptr;
        bool shown =
            unlockCellsEnabled && shown_ && cell && cell->Locked() && cell->gameObject().activeInHierarchy();
        if (cover->activeSelf() != shown) cover->SetActive(shown);
        if (!shown || !cover->parent()) continue;
        GameObject* board = cell->gameObject().parent();
        GameObject* layer = cover->parent();
        if (board && board->parent() == layer->parent()) {
            // The covers' layer lies exactly over the board, so each cover takes its cell's place as
            // the grid laid it out: two copies, no geometry.
            layer->rect = board->rect;
            cover->rect = cell->gameObject().rect;
            continue;
        }
        Rect r = cell->gameObject().WorldRect();
        Vec2 scale = layer->WorldScale();
        cover->SetWorldPosition(r.Center());
        cover->rect.sizeDelta = {scale.x != 0 ? r.w / scale.x : r.w, scale.y != 0 ? r.h / scale.y : r.h};
    }
}

}  // namespace mf::Features
