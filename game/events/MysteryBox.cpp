/*
 * Counts down to dropping a box on a free board cell, and turns a tap on that box into a crate
 * whose tier can be raised. Update drives the wait and the drop; a tap in MysteryBoxCrate leads to
 * ShowRewardPanel, upgrades raise _currMinionIndex, and OnClick_Close pays out. Crate and upgrades
 * are recorded in RewardsOwed the moment they are won, and grant_ and upgrades_ hold their ids
 * until the close. Start registers the deliverers that turn those records into crates.
 */
#include "game/events/MysteryBox.h"
#include "game/progression/Achievements.h"

#include "engine/KeyValueStore.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Services.h"
#include "game/ads/AdsManager.h"
#include "game/board/CratesManager.h"
#include "game/board/MinionsManager.h"
#include "game/board/SoundManager.h"
#include "game/core/RewardsOwed.h"
#include "game/events/CratesOwed.h"
#include "game/events/EventBoxHelpers.h"
#include "game/events/StoredBoardBox.h"
#include "game/minigames/BoardBox.h"

namespace mf {
namespace {

void Play(Sounds s) {
    if (SoundManager::Instance) SoundManager::Instance->PlaySound(s);
}

int BestTier() {
    return MinionsManager::Instance ? MinionsManager::Instance->LastUnlockedMinion : 0;
}

// Tries CratesOwed first; without one it spawns the crate directly, and a failed spawn loses the
// crate with a log line.
void OweCrate(int tier) {
    if (CratesOwed::Instance) {
        CratesOwed::Instance->Add(tier, MysteryBox::kSource);
        return;
    }
    if (!CratesManager::Instance || !CratesManager::Instance->SpawnCrate(tier, true))
        Log::Write("MysteryBox: no crates owed in the scene and no free cell; the crate of tier ", tier,
                   " is lost");
}

}  // namespace

// Best tier 10 gives low 4 and maximum 6; best tier 5 gives 0 and 1, since negative results become
// 0. Both are then held within the roster's last index, and low never ends above maximum. An empty
// or absent roster gives 0 and 0.
void MysteryBox::Range(int L, int& low, int& maximum) {
    const int top = MinionsManager::Instance && MinionsManager::Instance->RosterSize() > 0
                        ? MinionsManager::Instance->RosterSize() - 1
                        : 0;
    maximum = L - 4 > 0 ? L - 4 : 0;
    low = L - 6 > 0 ? L - 6 : 0;
    if (maximum > top) maximum = top;
    if (low > maximum) low = maximum;
}

void MysteryBox::Start() {
    // The callback can outlive this component, so it holds a weak handle and reports no box once
    // the component is gone.
    Ref<MysteryBox> self(this);
    StoredBoardBox::KeepWithSave(kOnBoardKey, [self]() -> GameObject* {
        MysteryBox* m = self.Get();
        return m ? m->Box() : nullptr;
    });
    storedCell_ = StoredBoardBox::StoredCell(services().store, kOnBoardKey, "MysteryBox");
    if (RewardsOwed* owed = RewardsOwed::Instance) {
        owed->SetDeliverer(kSource, [](const Reward& r) { OweCrate(r.tier); });
        // An upgrade raises the crate its box gave (delivered just before it, at the close or at a
        // start); with none owed any more it is a crate of its own.
        owed->SetDeliverer(kUpgradeSource, [](const Reward& r) {
            if (!CratesOwed::Instance || !CratesOwed::Instance->RaiseLast(kSource, r.tier)) OweCrate(r.tier);
        });
    }
}

// A box already marked for destruction counts as gone, although its handle still resolves.
GameObject* MysteryBox::Box() const {
    GameObject* box = box_.Get();
    return box && !box->destroyPending() ? box : nullptr;
}

void MysteryBox::StartTimer() {
    if (!Enable || _activated || BestTier() <= kStartAboveTier) return;
    if (_timer == 280) _timer = 100;
    _activated = true;
    _currTimer = static_cast<float>(_timer);
}

void MysteryBox::Update() {
    if (!Enable) return;
    // The box the last run left on the board comes back once the board is rebuilt.
    if (GameObject* box =
            StoredBoardBox::PutBackWhenRebuilt(storedCell_, time().timeSinceLevelLoad, MystebyBoxTemplate))
        Dress(box);
    // The countdown starts after every load and when the tier is first passed: one live test.
    if (!_activated) {
        // StartTimer refuses while the best tier is 2 or lower, so it is asked again each frame
        // until tier 3 is reached.
        StartTimer();
        return;
    }
    if (_currTimer > 0) {
        _currTimer -= time().deltaTime;
        return;
    }
    DropMysteryBoxIfAvailable();
}

void MysteryBox::DropMysteryBoxIfAvailable() {
    // With no placeable cell the countdown stays at or below zero, so Update comes back here each
    // frame and the box drops as soon as a cell frees up.
    if (!Enable || !_activated || _currTimer > 0 || !EventBoxes::HasPlaceableCell()) return;
    DropBox();
    StartTimer();
}

void MysteryBox::DropBox() {
    KeyValueStore* store = services().store;
    if (store && store->GetInt(kMoreMysteryKey) == 1) _chanceToDrop = 100;
    Random* random = services().random;
    // Without a random source the roll is 0, which drops a box at any chance above 0.
    const int roll = random ? random->Range(0, 100) : 0;
    // Reloaded before the roll is judged, so a missed roll also waits a full interval instead of
    // rolling again on the next frame.
    _currTimer = static_cast<float>(_timer);
    if (roll >= _chanceToDrop) return;
    Cell* cell = BoardBox::PickFreeCell();
    if (GameObject* box = BoardBox::Place(cell, MystebyBoxTemplate)) Dress(box);
}

void MysteryBox::Dress(GameObject* box) {
    box->rect.scale = {0.3f, 0.3f};
    box->rect.anchoredPosition = {0, 10};
    box_ = box;
}

void MysteryBox::ShowRewardPanel(std::string_view titleText) {
    // A second panel would overwrite grant_ and the tier of the box still being shown.
    if (panelOpen_) return;
    panelOpen_ = true;
    Play(Sounds::OpenPanel);
    if (PanelGO) PanelGO->SetActive(true);
    if (PanelAnimator) PanelAnimator->SetTrigger("Open");
    if (TitleText) TitleText->SetText(titleText);
    int low = 0;
    Range(BestTier(), low, _maximumMinionIndex);
    Random* random = services().random;
    // The upper bound is left out of the draw: for best tier 10 the start is 4 or 5, which leaves
    // at least one upgrade towards 6.
    _currMinionIndex = random ? random->Range(low, _maximumMinionIndex) : low;
    // Tier 0 is never given. At best tier 3 the range is 0 to 0, so the start becomes 1, already
    // past the maximum, and no upgrade is offered.
    if (_currMinionIndex == 0) _currMinionIndex = 1;
    _currMinionIndex = CratesManager::ClampedToRoster(_currMinionIndex);
    // The opened box's crate is owed from the tap on; the panel's close delivers it.
    RewardsOwed* owed = RewardsOwed::Instance;
    // An id of 0 means no record was made; the close then creates the crate itself.
    grant_ = owed ? owed->Grant(kSource, Reward{RewardKind::Pieces, 1, _currMinionIndex, "crate"}) : 0;
    ShowTier();
    if (UpgradedSuccesfulGO) UpgradedSuccesfulGO->SetActive(false);
    // No upgrade when the start is already the maximum (low best tiers).
    const bool upgradable = _currMinionIndex < _maximumMinionIndex;
    if (UpgradeButtonGO) UpgradeButtonGO->SetActive(upgradable);
    if (WatchAdTextGO) WatchAdTextGO->SetActive(upgradable);
    if (CloseButtonGO) {
        CloseButtonGO->SetActive(false);
        // The close button appears after one second, and the callback checks the panel again
        // because it may have closed by then.
        Invoke("ShowCloseButton", 1.0f, [this] {
            if (panelOpen_ && CloseButtonGO) CloseButtonGO->SetActive(true);
        });
    }
    if (TitleAnimator) TitleAnimator->SetTrigger("Start");
}

void MysteryBox::ShowTier() {
    MinionsManager* mm = MinionsManager::Instance;
    if (!mm) return;
    const auto i = static_cast<std::size_t>(_currMinionIndex);
    if (MinionNameText) {
        const Localization* l = services().localization;
        // An index past the names gives an empty string; the const reference keeps that temporary
        // alive to the end of the block.
        const std::string& name = i < mm->Names.size() ? mm->Names[i] : std::string();
        MinionNameText->SetText(l ? l->Localize(name) : name);
    }
    if (MinionImg && i < mm->Sprites.size()) MinionImg->sprite = mm->Sprites[i];
}

void MysteryBox::OnClick_Upgrade() {
    if (!CanUpgrade()) return;
    // Once activated, this upgrades at once without showing a video.
    if (_mysterySherlockActivated) {
        VideoWatchedCallback();
        return;
    }
    if (AdsManager* ads = AdsManager::Instance) ads->ShowRewardedVideo(VideoType::MysteryBox);
}

void MysteryBox::VideoWatchedCallback() {
    // Checked again here because the panel may have closed, or the maximum been reached, since the
    // click.
    if (!CanUpgrade()) {
        Log::Line("MysteryBox: an upgrade with no panel open or at the maximum upgrades nothing");
        return;
    }
    // Each record carries the full new tier, not a step: two upgrades from 4 leave records of 5
    // and 6. They are made only beside a recorded crate, since otherwise the close uses
    // _currMinionIndex directly.
    _currMinionIndex += 1;
    // The upgrade is owed at once too: delivered after the crate, it raises it.
    if (RewardsOwed* owed = RewardsOwed::Instance; owed && grant_ != 0)
        upgrades_.push_back(
            owed->Grant(kUpgradeSource, Reward{RewardKind::Pieces, 1, _currMinionIndex, "upgrade"}));
    if (_currMinionIndex >= _maximumMinionIndex) {
        if (UpgradeButtonGO) UpgradeButtonGO->SetActive(false);
        if (WatchAdTextGO) WatchAdTextGO->SetActive(false);
        if (UpgradedSuccesfulGO) UpgradedSuccesfulGO->SetActive(true);
        Play(Sounds::OpenPanel);
    }
    ShowTier();
}

void MysteryBox::OnClick_Close() {
    // One close per panel: a second tap (or the back key with it) drops nothing more.
    if (!panelOpen_) return;
    panelOpen_ = false;
    // A reveal still pending would otherwise show the button too early on a panel opened within
    // that second.
    CancelInvoke("ShowCloseButton");
    if (PanelAnimator) PanelAnimator->SetTrigger("Close");
    if (PanelGO) PanelGO->SetActive(false);
    RewardsOwed* owed = RewardsOwed::Instance;
    // The crate goes first because the upgrade deliverer raises the last crate from this source;
    // upgrades follow in the order they were won. If the crate is not delivered, a single crate of
    // the final tier is made instead.
    const bool delivered = owed && grant_ != 0 && owed->Deliver(grant_);
    if (delivered)
        for (std::int64_t id : upgrades_)
            if (id != 0) owed->Deliver(id);
    if (!delivered) OweCrate(_currMinionIndex);
    grant_ = 0;
    // Ids left here would be delivered again when the next box closes.
    upgrades_.clear();
    Play(Sounds::ClosePanel);
}

void MysteryBox::ActivateMysterySherlock() {
    if (UpgradeButtonGO && SherlockBtnSpr != 0)
        if (auto* image = UpgradeButtonGO->GetComponent<Image>()) image->sprite = SherlockBtnSpr;
    if (SherlockBtnText) SherlockBtnText->SetActive(true);
    _mysterySherlockActivated = true;
}

void MysteryBoxCrate::OnClick_Unbox() {
    // One action per box: a second tap in the same frame finds it going.
    if (gameObject().destroyPending()) return;
    MysteryBox* mystery = MysteryBox::Instance;
    // While another panel is open the tap is ignored and the box stays on the board. The
    // achievement is counted after these checks, so a refused tap adds nothing to it.
    if (!mystery || mystery->PanelOpen()) return;
    if (Achievements::Instance) Achievements::Instance->Increase(AchievementsEnum::Unpacker);
    mystery->ShowRewardPanel(_titleText);
    Play(Sounds::OpenGiftPanel);
    // Removed last, once the panel has taken the title and recorded the crate.
    BoardBox::Remove(&gameObject());
}

}  // namespace mf
