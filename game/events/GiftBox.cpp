/*
 * Offers a free gift in the shop after a cooldown and puts it on the board as a crate. Two flags
 * carry the state: _activated while the countdown runs and ready_ while the gift waits for its
 * tap; they are not set together. Update leads from the first to the second, and DropGift leads
 * back and starts the next countdown. OnShopOpen derives the locked, counting or free look from
 * that state. The gift level, which picks the cooldown, is stored here, but the seconds left are
 * not.
 */
#include "game/events/GiftBox.h"

#include <string>

#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Services.h"
#include "game/board/Crate.h"
#include "game/board/CratesManager.h"
#include "game/board/MapSettings.h"
#include "game/board/MinionsManager.h"
#include "game/board/SoundManager.h"
#include "game/core/RewardsOwed.h"
#include "game/core/Utilities.h"
#include "game/events/CratesOwed.h"
#include "game/events/EventBoxHelpers.h"
#include "game/minigames/BoardBox.h"
#include "game/progression/LevelsManager.h"

namespace mf {
namespace {

void Play(Sounds s) {
    if (SoundManager::Instance) SoundManager::Instance->PlaySound(s);
}

}  // namespace

int GiftBox::TimerOfLevel(int level) {
    switch (level) {
        case 0:
            return 90;
        case 1:
            return 120;
        case 2:
            return 180;
        default:
            return 0;
    }
}

bool GiftBox::Unlocked() {
    // Tier 5 is the first that passes. Without a MinionsManager the gift stays locked.
    return MinionsManager::Instance && MinionsManager::Instance->LastUnlockedMinion > kUnlockAboveTier;
}

void GiftBox::LoadLevel() {
    KeyValueStore* store = services().store;
    const int stored = store ? store->GetInt(kGiftLevelKey) : 0;
    // Held to the levels that have a cooldown: 7 reads as 2 and -3 as 0. Outside them TimerOfLevel
    // gives 0 s, a gift without a wait.
    _giftLevel = stored < 0 ? 0 : (stored > 2 ? 2 : stored);
    if (_giftLevel != stored) {
        Log::Write("GiftBox: stored \"", kGiftLevelKey, "\" ", stored, " is no gift level; it reads ",
                   _giftLevel);
        if (store) store->SetInt(kGiftLevelKey, _giftLevel);
    }
}

void GiftBox::Start() {
    // Read here, not at creation: the scene sets the switch after it makes the component.
    if (FeatureActivated) LoadLevel();
    // Registered even with the feature off, so a gift already owed still has its deliverer.
    // Deliver is static and looks up Instance itself, so the callback holds no pointer to this
    // object.
    if (RewardsOwed* owed = RewardsOwed::Instance)
        owed->SetDeliverer(kSource, [](const Reward& r) { Deliver(r.tier); });
    // Comes after LoadLevel because the cooldown length is read from _giftLevel.
    StartIfAvailable();
}

void GiftBox::StartIfAvailable() {
    if (!FeatureActivated || !Unlocked()) return;
    StartTimer();
}

void GiftBox::StartTimer() {
    // Not while a cooldown runs, nor over a free gift waiting for its tap.
    if (!FeatureActivated || _activated || ready_) return;
    _activated = true;
    _currTimer = static_cast<float>(Timer());
    // No real second equals -1, so the next ShowTimer writes the text even if the number is the
    // one last drawn.
    shownSeconds_ = -1;
}

void GiftBox::Update() {
    if (!FeatureActivated) return;
    // One live gate: the first cooldown starts when the tier is passed, in play or at a load.
    if (!_activated && !ready_) {
        if (!Unlocked()) return;
        StartTimer();
    }
    if (!_activated) return;
    if (_currTimer > 0) {
        _currTimer -= time().deltaTime;
        ShowTimer();
        // Still counting. The frame that reaches zero falls through and frees the gift at once.
        if (_currTimer > 0) return;
    }
    _currTimer = 0;
    _activated = false;
    ready_ = true;
    GiftAvailable();
}

void GiftBox::ShowTimer() {
    // Rounds up: 89.2 s left becomes 90.199 and is cut to 90, while exactly 89 s stays 89.
    const int seconds = _currTimer > 0 ? static_cast<int>(_currTimer + 0.999f) : 0;
    // Update calls this on each counting frame, but the label is rewritten only when the whole
    // second changes.
    if (seconds == shownSeconds_ || !TimerText) return;
    shownSeconds_ = seconds;
    char text[16];
    const std::size_t n = Utilities::FloatToTime(static_cast<float>(seconds), "#0:00", text, sizeof text);
    TimerText->SetText(std::string_view(text, n));
}

void GiftBox::GiftAvailable() {
    if (UnlockAtLevelTextGO) UnlockAtLevelTextGO->SetActive(false);
    if (GiftImg) GiftImg->color = Color{1, 1, 1, 1};
    if (ButtonGO) ButtonGO->SetActive(true);
    if (ButtonFreeGO) ButtonFreeGO->SetActive(true);
    if (ButtonTimerGO) ButtonTimerGO->SetActive(false);
}

void GiftBox::GiftNotAvailable() {
    if (UnlockAtLevelTextGO) UnlockAtLevelTextGO->SetActive(false);
    if (GiftImg) GiftImg->color = Color{1, 1, 1, 1};
    if (ButtonGO) ButtonGO->SetActive(true);
    if (ButtonFreeGO) ButtonFreeGO->SetActive(false);
    if (ButtonTimerGO) ButtonTimerGO->SetActive(true);
    shownSeconds_ = -1;
    ShowTimer();
}

void GiftBox::GiftLocked() {
    if (UnlockAtLevelTextGO) UnlockAtLevelTextGO->SetActive(true);
    if (GiftImg) GiftImg->color = Color{0.25f, 0.25f, 0.25f, 1};
    // Only the outer button is hidden; the free and timer parts keep their state until one of the
    // other two looks sets them.
    if (ButtonGO) ButtonGO->SetActive(false);
}

void GiftBox::OnShopOpen() {
    if (!FeatureActivated) return;
    if (!Unlocked()) {
        GiftLocked();
        return;
    }
    if (ready_)
        GiftAvailable();
    else
        GiftNotAvailable();
}

void GiftBox::OnClick_GetGift() {
    if (!FeatureActivated || !ready_) return;
    // Tested before DropGift, which would use up the waiting gift and, finding no cell, pass it to
    // the crates owed.
    if (EventBoxes::HasPlaceableCell()) {
        DropGift();
        Play(Sounds::GotGift);
    } else {
        // A full board: the gift stays available.
        Play(Sounds::OpenPanel);
    }
}

void GiftBox::DropGift() {
    ready_ = false;
    // Picked once, so the owed record and the direct delivery below carry the same tier.
    const int tier = CratesManager::DropTier();
    RewardsOwed* owed = RewardsOwed::Instance;
    const std::int64_t id = owed ? owed->Grant(kSource, Reward{RewardKind::Pieces, 1, tier, "gift"}) : 0;
    // The gift is recorded before it is handed out. An id of 0 means there is no record, and
    // testing it first also keeps a null owed from being used; the gift then goes out directly.
    if (id == 0 || !owed->Deliver(id)) Deliver(tier);
    if (SuccessGiftPanel) SuccessGiftPanel->SetActive(true);
    _activated = true;
    _currTimer = static_cast<float>(Timer());
    GiftNotAvailable();
    // Capped at the last level with a cooldown: 0 goes to 1, 1 to 2, and 2 stays 2.
    _giftLevel = _giftLevel + 1 > 2 ? 2 : _giftLevel + 1;
    if (KeyValueStore* store = services().store) store->SetInt(kGiftLevelKey, _giftLevel);
}

// Tries the board first and the crates owed second, so a gift without a free cell, a template or a
// GiftBox in the scene is kept as an owed crate. Only when CratesOwed is missing too is it logged
// as lost.
void GiftBox::Deliver(int tier) {
    GiftBox* gift = Instance;
    if (gift && gift->GiftTemplate) {
        Cell* cell = BoardBox::PickFreeCell();
        if (GameObject* box = BoardBox::Place(cell, gift->GiftTemplate)) {
            const float scale = MapSettings::GetCrateScale(
                Levels::LevelsManager::Instance ? Levels::LevelsManager::Instance->currentLevel : 0);
            box->rect.scale = {scale, scale};
            box->rect.anchoredPosition = {0, 10};
            if (Crate* crate = box->GetComponent<Crate>())
                crate->MinionIndex = CratesManager::ClampedToRoster(tier);
            // The gift is on the board; going on would add it to the crates owed as well and give
            // it twice.
            return;
        }
    }
    if (CratesOwed::Instance) {
        CratesOwed::Instance->Add(tier, kSource);
        return;
    }
    Log::Write("GiftBox: no cell and no crates owed in the scene; the gift of tier ", tier, " is lost");
}

GameObject* GiftBox::Box() const {
    GameObject* box = box_.Get();
    return box && !box->destroyPending() ? box : nullptr;
}

void GiftBox::OnClick_CloseSuccess() {
    // The back key may call this with the panel already closed; no closing sound is played then.
    if (!SuccessGiftPanel || !SuccessGiftPanel->activeSelf()) return;
    Play(Sounds::ClosePanel);
    SuccessGiftPanel->SetActive(false);
}

void GiftBoxCrate::OnClick_Unbox() {
    // Destruction is deferred, so a tap can still reach a box that is already on its way out.
    if (gameObject().destroyPending()) return;
    if (Crate* crate = gameObject().GetComponent<Crate>()) crate->OnClick_Unbox();
}

}  // namespace mf
