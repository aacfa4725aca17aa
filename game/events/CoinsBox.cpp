/*
 * Drops a coins crate on the board from time to time and pays its reward through a panel. Update
 * puts back the crate of the last run, then counts down; when the time is up, DropBox rolls the
 * chance and places a crate. A tap on the crate opens the panel, which fixes the amount and
 * records it as owed, and the panel's close pays it. Since the reward is recorded before the crate
 * is removed, leaving the app with the panel open does not lose it.
 */
#include "game/events/CoinsBox.h"

#include <string>

#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Services.h"
#include "game/board/GameManager.h"
#include "game/board/MapSettings.h"
#include "game/board/MinionsManager.h"
#include "game/board/SoundManager.h"
#include "game/core/RewardsOwed.h"
#include "game/core/Utilities.h"
#include "game/events/EventBoxHelpers.h"
#include "game/events/StoredBoardBox.h"
#include "game/minigames/BoardBox.h"
#include "game/progression/LevelsManager.h"

namespace mf {
namespace {

void Play(Sounds s) {
    if (SoundManager::Instance) SoundManager::Instance->PlaySound(s);
}

}  // namespace

// A crate already marked for destruction counts as gone, so the save does not keep one that was
// just opened.
GameObject* CoinsBox::Box() const {
    GameObject* box = box_.Get();
    return box && !box->destroyPending() ? box : nullptr;
}

void CoinsBox::Start() {
    Ref<CoinsBox> self(this);
    StoredBoardBox::KeepWithSave(kOnBoardKey, [self]() -> GameObject* {
        CoinsBox* c = self.Get();
        return c ? c->Box() : nullptr;
    });
    // Only read here; Update puts the crate back later, when the board's cells exist.
    storedCell_ = StoredBoardBox::StoredCell(services().store, kOnBoardKey, "CoinsBox");
}

void CoinsBox::StartTimerWithDelay() {
    Invoke("StartTimer", 3.0f, [this] { StartTimer(); });
}

// Does nothing once the countdown is active, so the delayed call and the one from Update cannot
// reset a running timer.
void CoinsBox::StartTimer() {
    if (!Enable || _activated) return;
    if (!MinionsManager::Instance || MinionsManager::Instance->LastUnlockedMinion < kStartAtTier) return;
    _activated = true;
    _currTimer = static_cast<float>(_timer);
}

void CoinsBox::Update() {
    if (!Enable) return;
    // The box the last run left on the board comes back once the board is rebuilt.
    if (GameObject* box =
            StoredBoardBox::PutBackWhenRebuilt(storedCell_, time().timeSinceLevelLoad, CoinsBoxTemplate))
        Dress(box);
    // The countdown starts after every load and when the tier is first reached: one live test.
    if (!_activated) {
        StartTimer();
        return;
    }
    if (_currTimer > 0) {
        // Scaled time: when the game runs twice as fast, the crate comes in half the real time.
        _currTimer -= time().deltaTime;
        return;
    }
    DropCoinsBoxIsAvailable();
}

void CoinsBox::DropCoinsBoxIsAvailable() {
    if (!_activated || _currTimer > 0) return;
    DropBox();
    StartTimer();
}

void CoinsBox::DropBox() {
    Random* random = services().random;
    const int roll = random ? random->Range(0, 100) : 0;
    // Set before the roll is judged, so a missed chance or a full board waits the whole time again
    // instead of rolling every frame.
    _currTimer = static_cast<float>(_timer);
    // The chance is in percent: at 30, rolls 0 to 29 pass and 30 fails. Without a random service
    // the roll is 0, which passes any chance above 0.
    if (roll >= _chanceToDrop || !EventBoxes::HasPlaceableCell()) return;
    if (GameObject* box = BoardBox::Place(BoardBox::PickFreeCell(), CoinsBoxTemplate)) Dress(box);
}

// Shared by dropped and restored crates, so both get the scale of the current level; level 0 is
// used without a LevelsManager.
void CoinsBox::Dress(GameObject* box) {
    const float scale = MapSettings::GetCrateScale(
        Levels::LevelsManager::Instance ? Levels::LevelsManager::Instance->currentLevel : 0);
    box->rect.scale = {scale, scale};
    box->rect.anchoredPosition = {0, 10};
    box_ = box;
}

void CoinsBox::ShowRewardPanel() {
    if (panelOpen_) return;
    panelOpen_ = true;
    Play(Sounds::OpenPanel);
    if (PanelGO) PanelGO->SetActive(true);
    if (PanelAnimator) PanelAnimator->SetTrigger("Open");
    // Fixed at the tap: income that changes while the panel is open alters neither the text nor
    // the payment.
    _coinsReward = GameManager::Instance ? GameManager::Instance->CoinsSec * kIncomeSeconds : 0;
    // Owed from the tap, paid at the close (or at the next start when the panel never closed).
    RewardsOwed* owed = RewardsOwed::Instance;
    // 0 means that nothing was recorded, either for want of a record or because the income is 0;
    // the close then pays directly if there is an amount.
    grant_ =
        owed && _coinsReward > 0 ? owed->Grant(kSource, Reward{RewardKind::Coins, _coinsReward, 0, ""}) : 0;
    if (CoinsAmountText)
        CoinsAmountText->SetText(Localization::Text(services().localization,
                                                    "You received <color=#ffa500ff>{0}</color> coins!",
                                                    Utilities::NiceCurrencyFormat(_coinsReward, 2)));
    // Nothing pays a tripling: the box says what it pays and closes.
    if (WatchButtonGO) WatchButtonGO->SetActive(false);
    if (CloseButton) CloseButton->SetActive(true);
}

void CoinsBox::OnClick_Close() {
    // Stops a second tap on the button from paying the reward again.
    if (!panelOpen_) return;
    panelOpen_ = false;
    if (PanelAnimator) PanelAnimator->SetTrigger("Close");
    if (PanelGO) PanelGO->SetActive(false);
    RewardsOwed* owed = RewardsOwed::Instance;
    // Exactly one of the two ways pays. Adding the coins directly as well would double a recorded
    // reward.
    if (grant_ != 0 && owed)
        owed->Deliver(grant_);
    else if (_coinsReward > 0 && GameManager::Instance)
        GameManager::Instance->AddCoins(_coinsReward);
    grant_ = 0;
    Play(Sounds::DoubleProductionWatched);
}

void CoinsBoxCrate::OnClick_Unbox() {
    // A second tap in the same frame can reach a crate that is already on its way out; it must not
    // open another reward.
    if (gameObject().destroyPending()) return;
    CoinsBox* coins = CoinsBox::Instance;
    // With the panel open, a tap leaves the crate on the board, to be opened after the close.
    if (!coins || coins->PanelOpen()) return;
    coins->ShowRewardPanel();
    Play(Sounds::OpenGiftPanel);
    BoardBox::Remove(&gameObject());
}

}  // namespace mf
