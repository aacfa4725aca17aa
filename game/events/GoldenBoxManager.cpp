/*
 * Makes a weapons box golden each time the drop count reaches Frequency, and pays out the pieces
 * it holds. A tapped golden box leads to OpenPanel; a watched video goes through OnVideoWatched
 * and ShowEffect to a confirmed reward, whose pieces Deliver adds to delivery_. A box is golden by
 * its picture alone, while spawnedGoldenBox remembers which one to take off the board afterwards.
 * The drop count and the pieces still to come are both stored, and Start picks them up again.
 */
#include "game/events/GoldenBoxManager.h"

#include <algorithm>
#include <string>

#include "engine/KeyValueStore.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/UI.h"
#include "game/ads/AdsManager.h"
#include "game/ads/VideoButtonsState.h"
#include "game/board/MinionsManager.h"
#include "game/events/EventBoxHelpers.h"
#include "game/events/GameEvent.h"
#include "game/events/WeaponBoxManager.h"

namespace mf {

void GoldenBoxManager::Start() {
    KeyValueStore* store = services().store;
    // Without a store the count begins at 0. The inner max below keeps the upper bound of the
    // clamp from falling under its lower one when Frequency is 0. If Frequency is 5, a stored 9
    // reads as 4 and the next box turns golden.
    int stored = store ? store->GetInt(kCountKey) : 0;
    // A count outside 0 .. Frequency - 1 would never reach Frequency again.
    normalWeaponsDroppedCount = std::clamp(stored, 0, std::max(Frequency - 1, 0));
    if (normalWeaponsDroppedCount != stored)
        Log::Write("GoldenBoxManager: stored count ", stored, " read as ", normalWeaponsDroppedCount);
    constexpr int kMostPieces = 18 * 100;
    delivery_.Resume(*this, kLeftKey, kMostPieces, &GoldenBoxManager::GetMinionIndex);
    // The callback may be run after this object is gone, so it holds a Ref and checks it rather
    // than capturing this.
    Ref<GoldenBoxManager> self = this;
    storedWithSave_ = RewardsOwed::KeepWithSave([self](KeyValueStore& s) {
        if (GoldenBoxManager* m = self.Get()) m->delivery_.StoreTo(s, kLeftKey);
    });
}

void GoldenBoxManager::OnApplicationPause(bool paused) {
    // A fallback for when KeepWithSave did not take the callback; otherwise the pieces left are
    // written along with the save. Only going into the pause stores, not coming back.
    if (paused && !storedWithSave_) delivery_.Store(*this, kLeftKey);
}

void GoldenBoxManager::OnApplicationQuit() {
    if (!storedWithSave_) delivery_.Store(*this, kLeftKey);
}

void GoldenBoxManager::Deliver(const Reward& reward) {
    // The reward's own tier is not read. The delivery is given GetMinionIndex, the same rule that
    // picks the skin shown in the panel.
    delivery_.Add(*this, static_cast<int>(reward.amount), &GoldenBoxManager::GetMinionIndex);
}

void GoldenBoxManager::StopSpawning() {
    delivery_.Stop();
    // Stored at once whatever storedWithSave_ says, unlike on pause and quit.
    delivery_.Store(*this, kLeftKey);
}

bool GoldenBoxManager::IsGolden(const GameObject* box) const {
    // With no golden sprite set, a box without a picture would compare equal to it and pass as
    // golden.
    if (!box || !GoldenBoxSprite) return false;
    const Image* picture = box->GetComponent<Image>();
    return picture && picture->sprite == GoldenBoxSprite;
}

void GoldenBoxManager::OnNormalWeaponsDrop(GameObject* box) {
    if (!FeatureEnable || !box) return;
    // If Frequency is 5, a count of 4 becomes 5 here: this box turns golden and 0 is stored.
    if (++normalWeaponsDroppedCount >= Frequency) {
        normalWeaponsDroppedCount = 0;
        MakeGolden(box);
    }
    // Written at each drop, so leaving the game does not lose progress towards the next golden
    // box.
    if (KeyValueStore* store = services().store) store->SetInt(kCountKey, normalWeaponsDroppedCount);
}

void GoldenBoxManager::MakeGolden(GameObject* box) {
    if (!box) return;
    if (auto* picture = box->GetComponent<Image>()) picture->sprite = GoldenBoxSprite;
    spawnedGoldenBox = box;
}

int GoldenBoxManager::GetMinionIndex() {
    // Three tiers above the weapons box, held to the last one in the roster: Tier() 10 gives 13,
    // but with 12 entries it gives 11. Without a MinionsManager there is no roster to hold it to.
    int tier = WeaponBoxManager::Tier() + 3;
    int top = MinionsManager::Instance ? MinionsManager::Instance->RosterSize() - 1 : tier;
    return std::min(tier, std::max(top, 0));
}

bool GoldenBoxManager::PanelShown() const {
    return panel && panel->activeInHierarchy();
}

void GoldenBoxManager::OpenPanel() {
    int tier = GetMinionIndex();
    // An empty roster still gives index 0, so the index is checked again before Sprites is read.
    if (weaponImage && MinionsManager::Instance && tier < MinionsManager::Instance->RosterSize())
        weaponImage->sprite = MinionsManager::Instance->Sprites[static_cast<std::size_t>(tier)];
    int count = WeaponBoxManager::Instance ? WeaponBoxManager::Instance->WeaponsToSpawn : 18;
    if (descriptionText)
        descriptionText->SetText(
            Localization::Text(services().localization,
                               "OPEN THIS SKIN BOX TO GET INSTANT <color=#FCC62E>+{0} EPIC</color> SKINS!",
                               std::to_string(count)));
    if (panel) panel->SetActive(true);
    if (Ads::VideoButtonsState* buttons = Ads::VideoButtonsState::Instance) buttons->CheckVideoAvailability();
}

void GoldenBoxManager::OnClick_WatchVideo() {
    // Neither panel nor box is touched here: OnVideoWatched hides the panel, and the box leaves
    // through the last callback in ShowEffect.
    if (AdsManager::Instance) AdsManager::Instance->ShowRewardedVideo(VideoType::GoldenWeaponsBox);
}

void GoldenBoxManager::OnClick_ClosePanel() {
    if (panel) panel->SetActive(false);
    // Closing gives up the offer: the box goes without paying, and its removal restarts the
    // weapons spawner.
    RemoveGoldenBox();
}

void GoldenBoxManager::RemoveGoldenBox() {
    // The reference is cleared before the removal, so a second call finds nothing to do. It may be
    // null already, since the box also leaves by itself when its 60 s run out.
    GameObject* box = spawnedGoldenBox.Get();
    spawnedGoldenBox = nullptr;
    if (!box) return;
    if (auto* behaviour = box->GetComponent<GameEventObject>()) behaviour->RemoveObject();
}

void GoldenBoxManager::OnVideoWatched() {
    if (panel) panel->SetActive(false);
    ShowEffect();
    EventBoxes::Track("rewarded_shown_golden_weapon_box");
    // The buttons are looked up when the second has passed, not now, because they may have gone in
    // between.
    Invoke("SetVideosAvailable", 1, [] {
        if (Ads::VideoButtonsState* buttons = Ads::VideoButtonsState::Instance) buttons->SetAvailable();
    });
}

void GoldenBoxManager::ShowEffect() {
    int tier = GetMinionIndex();
    int count = WeaponBoxManager::Instance ? WeaponBoxManager::Instance->WeaponsToSpawn : 18;
    SpriteId icon = 0;
    if (MinionsManager* roster = MinionsManager::Instance; roster && tier < roster->RosterSize())
        icon = roster->Sprites[static_cast<std::size_t>(tier)];
    // Both callbacks may run after the manager is gone, so each checks the Ref first. The first
    // adds the pieces to the delivery, the second takes the golden box off the board.
    Ref<GoldenBoxManager> self = this;
    EventBoxes::ConfirmReward(
        kRewardSource, {RewardKind::Pieces, static_cast<double>(count), tier},
        EventBoxes::Join(
            {"+", std::to_string(count), " ", EventBoxes::Tr(scene(), "NEW EPIC SKINS DROPPING NOW. cool!")}),
        icon,
        [self](const Reward& r) {
            if (GoldenBoxManager* m = self.Get()) m->Deliver(r);
        },
        [self] {
            if (GoldenBoxManager* m = self.Get()) m->RemoveGoldenBox();
        });
}

}  // namespace mf
