/*
 * Offers one shop tier in exchange for a rewarded video and pays it as a crate on the board.
 * Opening the shop puts the watch button on a single row; pressing it stores the tier in
 * _minionIndex and asks for the video, and the callback reads that field to drop the crate and
 * fill the reward panel. A free cell is checked at all three stages, because the board can fill up
 * between them.
 */
#include "game/progression/WatchToGetMinionFromShop.h"

#include <string>

#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/Services.h"
#include "game/ads/AdsManager.h"
#include "game/ads/VideoButtonsState.h"
#include "game/board/CratesManager.h"
#include "game/board/Map.h"
#include "game/board/MinionsManager.h"
#include "game/board/SoundManager.h"
#include "game/progression/MinionItem.h"
#include "game/progression/Shop.h"

namespace mf {
namespace {

// A missing map counts as a full board, so nothing is offered or paid without one.
bool FreeCellAvailable() {
    return Map::Instance && Map::Instance->IsFreeCellAvailable();
}

void PlayCue(Sounds s) {
    if (SoundManager::Instance) SoundManager::Instance->PlaySound(s);
}

}  // namespace

void WatchToGetMinionFromShop::OnClick_OnShopOpen() {
    Shop* s = shop ? shop : Shop::Instance;
    if (!s) return;
    // Every row is cleared before the early returns below, so a button from an earlier opening
    // does not stay on a row that is no longer offered.
    for (MinionItem* item : s->MinionItemsLst)
        if (item) item->HideWatchGO();
    MinionsManager* mm = MinionsManager::Instance;
    if (!mm || mm->LastUnlockedMinion <= kRowsBelowBest - 1 || !FreeCellAvailable()) return;
    // With five rows below the best, tier 7 offers row 2 and tier 5 offers row 0. Tiers up to 4
    // have already returned, so the difference cannot be negative when cast to an unsigned index.
    std::size_t row = static_cast<std::size_t>(mm->LastUnlockedMinion - kRowsBelowBest);
    // A best tier past the last row has no row to offer.
    if (row >= s->MinionItemsLst.size() || !s->MinionItemsLst[row]) return;
    s->MinionItemsLst[row]->DisplayWatchGO();
    // The offer shows grey while no video is ready.
    if (Ads::VideoButtonsState::Instance) Ads::VideoButtonsState::Instance->CheckVideoAvailability();
}

void WatchToGetMinionFromShop::WatchVideoForMinion(std::int32_t index) {
    // The callback takes no argument, so the tier has to be kept here until the video ends.
    _minionIndex = index;
    // Without a free cell the reward could not be paid: no video is asked for nothing.
    if (!FreeCellAvailable()) {
        Log::Line("WatchToGetMinionFromShop: no free cell; the video is not offered");
        PlayCue(Sounds::NotEnough);
        if (Shop::Instance) Shop::Instance->ShowBoardFull();
        return;
    }
    if (AdsManager::Instance) AdsManager::Instance->ShowRewardedVideo(VideoType::GetMinionFromShop);
}

void WatchToGetMinionFromShop::VideoWatchedCallback() {
    if (!FreeCellAvailable()) {
        Log::Line("WatchToGetMinionFromShop: no free cell when the video ended; no crate dropped");
        return;
    }
    // The crate opens into the tier the panel names.
    if (!CratesManager::Instance || !CratesManager::Instance->SpawnCrate(_minionIndex, true)) {
        Log::Line("WatchToGetMinionFromShop: no crate could be dropped; no reward panel");
        return;
    }
    MinionsManager* mm = MinionsManager::Instance;
    if (SuccessPanel) SuccessPanel->SetActive(true);
    if (DescriptionText) {
        // The const reference keeps the temporary string of the conditional alive to the end of
        // this block.
        const std::string& term = mm ? mm->GetNameByIndex(_minionIndex) : std::string();
        Localization* l10n = services().localization;
        DescriptionText->SetText(
            Localization::Text(l10n, "You just received your free {0}", Localization::Text(l10n, term)));
    }
    PlayCue(Sounds::OpenPanel);
    if (titleAnimation) titleAnimation->SetTrigger("Start");
    if (MinionImage) {
        if (mm && _minionIndex >= 0 && _minionIndex < mm->RosterSize())
            MinionImage->sprite = mm->Sprites[static_cast<std::size_t>(_minionIndex)];
        if (auto* anim = MinionImage->gameObject().GetComponent<Animator>()) anim->SetTrigger("Start");
    }
}

void WatchToGetMinionFromShop::OnClick_Close() {
    // A repeated press finds the panel hidden and plays no second closing sound.
    if (!SuccessPanel || !SuccessPanel->activeSelf()) return;
    SuccessPanel->SetActive(false);
    PlayCue(Sounds::ClosePanel);
}

}  // namespace mf
