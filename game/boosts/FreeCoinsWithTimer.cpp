#include "game/boosts/FreeCoinsWithTimer.h"

#include <cmath>

#include "engine/KeyValueStore.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/Services.h"
#include "engine/UI.h"
#include "game/board/GameManager.h"
#include "game/board/MinionsManager.h"
#include "game/board/SoundManager.h"
#include "game/boosts/FreeCoinsTimer.h"
#include "game/core/Utilities.h"

namespace mf::Features::FreeCoinsWithTimer {
namespace {

constexpr std::string_view kFree = "FREE!";

void PlayCue(Sounds cue) {
    if (SoundManager::Instance) SoundManager::Instance->PlaySound(cue);
}

void Show(GameObject* o, bool shown) {
    if (o) o->SetActive(shown);
}

}  // namespace

void FreeCoinsWithTimer::Start() {
    Invoke("Init", kInitDelaySeconds, [this] { Init(); });
}

void FreeCoinsWithTimer::Init() {
    initDone_ = true;
    if (MinionsManager::Instance && MinionsManager::Instance->LastUnlockedMinion > kFromTier) DisplayButton();
}

void FreeCoinsWithTimer::Update() {
    // A player who reaches the tier during the session gets the button at once, not at the next start.
    if (!initDone_ || (button && button->activeSelf())) return;
    if (MinionsManager::Instance && MinionsManager::Instance->LastUnlockedMinion > kFromTier) DisplayButton();
}

void FreeCoinsWithTimer::DisplayButton() {
    Show(button, true);
    KeyValueStore* store = services().store;
    if (!store || !store->HasKey(kGotOnceKey)) isAvailable = true;
    if (isAvailable) ShowAvailable();
}

void FreeCoinsWithTimer::ShowAvailable() {
    if (rewardOnSceneText) rewardOnSceneText->SetText(Localization::Text(services().localization, kFree));
}

void FreeCoinsWithTimer::OnTimerEnded() {
    isAvailable = true;
    Show(claimButton, true);
    Show(rewardCoin, true);
    ShowAvailable();
    // The panel open across the end offers the income of now, not the amount of the last claim.
    if (panel && panel->activeSelf()) ShowOffer();
}

void FreeCoinsWithTimer::ShowOffer() {
    reward = GameManager::Instance ? GameManager::Instance->CoinsSec * kRewardSeconds : 0;
    bool payable = reward > 0 && std::isfinite(reward);
    if (rewardText) rewardText->SetText(payable ? Utilities::NiceCurrencyFormat(reward, 2) : std::string());
    // Nothing to give (an empty board): the claim shows grey rather than taking a tap for nothing.
    if (!claimButton) return;
    if (auto* b = claimButton->GetComponent<Button>()) b->interactable = payable;
    if (auto* face = claimButton->GetComponent<Image>(); face && claimSprite && claimGreySprite)
        face->sprite = payable ? claimSprite : claimGreySprite;
}

void FreeCoinsWithTimer::OnClick_OpenPanel() {
    Show(panel, true);
    PlayCue(Sounds::ButtonClick);
    Show(rewardCoin, isAvailable);
    Show(claimButton, isAvailable);
    if (isAvailable) {
        ShowOffer();
    } else if (rewardText) {
        rewardText->SetText("");
    }
}

void FreeCoinsWithTimer::OnClick_GetReward() {
    // One claim per wait, however many taps reach the button before it hides.
    if (!isAvailable) return;
    // Nothing to give (an empty board) or a broken amount: the claim waits for a real one.
    if (!(reward > 0) || !std::isfinite(reward)) {
        Log::Write("FreeCoins: reward ", reward, " is no amount of coins; nothing claimed");
        return;
    }
    isAvailable = false;
    if (KeyValueStore* store = services().store) store->SetInt(kGotOnceKey, 1);
    if (timer) timer->Add2HoursToTimer();
    // Through the wallet, so the coin label and the upgrade markers follow at once.
    if (GameManager::Instance) GameManager::Instance->AddCoins(reward);
    Show(claimButton, false);
    Show(rewardCoin, false);
    if (rewardText) rewardText->SetText("");
    // The button shows the wait now.
    if (rewardOnSceneText) rewardOnSceneText->SetText("");
    PlayCue(Sounds::OnLevelUp);
}

void FreeCoinsWithTimer::OnClick_ClosePanel() {
    Show(panel, false);
    PlayCue(Sounds::ClosePanel);
}

}  // namespace mf::Features::FreeCoinsWithTimer
