/*
 * Pays gun parts, held as the wallet's gold, for giving up the current run or for spending 50
 * tickets. goldAfterPrestige links the steps: opening the panel works it out from the highest
 * tier, and the buttons, the confirmation and both purchases read that stored figure without
 * computing it again. The normal route locks itself, wipes the run step by step and then
 * recalculates the reward, which the lock turns into 0. The ticket route spends tickets and adds
 * the same gold but leaves board, coins and upgrades alone.
 */
#include "game/progression/GoldPrestige.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/KeyValueStore.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "game/ads/AdsManager.h"
#include "game/ads/EventAnalyticsManager.h"
#include "game/ads/VideoButtonsState.h"
#include "game/board/GameManager.h"
#include "game/board/MinionsManager.h"
#include "game/board/SoundManager.h"
#include "game/config/SimpleVersion.h"
#include "game/core/Utilities.h"
#include "game/events/Tickets.h"
#include "game/progression/MoreGold.h"
#include "game/progression/PrestigeEffect.h"
#include "game/progression/PrestigeSwitcherUI.h"
#include "game/progression/StarsPrestige.h"
#include "game/progression/UpgradesManager.h"

namespace mf::Prestige {
namespace {

// Lowest tier with a reward: GoldForPrestige returns 0 below it, and OnMinionDiscovered shows no
// exclamation.
constexpr int kFirstPayingTier = 7;
// Compared with a strict greater-than, so tier 9 is the first that brings up the button by itself.
constexpr int kButtonAfterTier = 8;

// The bounds are applied while the value is still a double, because casting an out-of-range double
// to an int is undefined. Negative values become 0.
std::int32_t ClampToInt(double v) {
    constexpr double kHigh = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::clamp(v, 0.0, kHigh));
}

// Gold is an int: a sum past its range keeps the top instead of wrapping negative.
void AddGold(std::int32_t gold) {
    if (GameManager* gm = GameManager::Instance)
        gm->TotalGold = ClampToInt(static_cast<double>(gm->TotalGold) + gold);
}

void Play(Sounds s) {
    if (SoundManager::Instance) SoundManager::Instance->PlaySound(s);
}

}  // namespace

// Each tier above 6 adds a term i times m, with m growing by 0.015 per step. At tier 10 with
// multiplier 1 the terms are 0, 1.015, 2.06, 3.135 and 4.24, whose sum of 10.45 is cut to 10.
std::int32_t GoldForPrestige(int lastUnlocked, float multiplier, int percentLevel) {
    if (lastUnlocked < kFirstPayingTier) return 0;
    float sum = 0;
    float m = multiplier;
    for (int i = 0; i <= lastUnlocked - 6; ++i) {
        sum += m * static_cast<float>(i);
        m += 0.015f;
    }
    double reward = std::trunc(static_cast<double>(sum));
    // The bonus is taken from the already truncated reward and truncated again, so small rewards
    // can gain nothing: 25 percent of 10 adds 2, while 5 percent of 10 adds 0.
    if (percentLevel > 0)
        reward += std::trunc(static_cast<float>(reward) / 100.0f * static_cast<float>(percentLevel));
    return ClampToInt(reward);
}

// The availability check runs now and once more after a tenth of a second.
void GoldPrestige::Start() {
    CheckPrestigeBtnAvailability();
    // The stored best tier is read by the save's own start, which may come after this one.
    Invoke("CheckPrestigeBtnAvailability", 0.1f, [this] { CheckPrestigeBtnAvailability(); });
}

void GoldPrestige::OnDestroy() {
    PrestigeWipe::OnDestroy();
    // Cleared only if it still points here, so a newer object that has taken the slot in Awake
    // keeps it.
    if (Instance == this) Instance = nullptr;
}

void GoldPrestige::CalculateGoldAfterPrestige() {
    MinionsManager* roster = MinionsManager::Instance;
    // During the lock the reward is 0, and every path that pays refuses a zero reward.
    // OnClick_Prestige relies on this when it recalculates at its end.
    if (!canClickPrestigeButtonFlag || !roster) {
        goldAfterPrestige = 0;
        return;
    }
    UpgradesManager* upgrades = UpgradesManager::Instance;
    auto* moreGold = upgrades ? dynamic_cast<MoreGold*>(upgrades->At(UpgradesManager::kMoreGold)) : nullptr;
    UpgradeBase* percent = upgrades ? upgrades->At(UpgradesManager::kGoldPrestigePercent) : nullptr;
    // A missing upgrade falls back to its neutral value: multiplier 1 or 0 percent.
    goldAfterPrestige =
        GoldForPrestige(roster->LastUnlockedMinion, moreGold ? moreGold->GetGoldPrestigeMultiplier() : 1.0f,
                        percent ? percent->CurrentLevel : 0);
}

void GoldPrestige::CheckPrestigeBtnAvailability() {
    MinionsManager* roster = MinionsManager::Instance;
    KeyValueStore* store = services().store;
    // The stored flag keeps the button for players who have prestiged before, even when their new
    // run is still at a low tier.
    bool due = (roster && roster->LastUnlockedMinion > kButtonAfterTier) ||
               (store && store->GetInt(kGoldPrestigeWasActivatedKey) == 1);
    Show(prestigeButton, due && !SimpleVersion::IsEnabled());
}

void GoldPrestige::OnMinionDiscovered() {
    CheckPrestigeBtnAvailability();
    MinionsManager* roster = MinionsManager::Instance;
    // The tier is tested as well as the button, since the stored flag can show the button on a run
    // too low to pay anything.
    if (prestigeButton && prestigeButton->activeSelf() && roster &&
        roster->LastUnlockedMinion >= kFirstPayingTier)
        Show(exclamation, true);
}

void GoldPrestige::UpdateUI() {
    if (rewardText) rewardText->SetText(Utilities::NiceCurrencyFormat(goldAfterPrestige, 2));
    // A wipe that pays nothing is not offered.
    bool pays = goldAfterPrestige > 0 && canClickPrestigeButtonFlag;
    for (Button* b : {destroyButton, destroyWithVideoButton}) ShowButtonEnabled(b, pays);
    // Only the colour changes here; the button stays clickable and the premium panel decides
    // whether buying is possible.
    if (Image* image = premiumButton ? premiumButton->gameObject().GetComponent<Image>() : nullptr)
        image->color = TicketsHeld() >= kPremiumTickets && goldAfterPrestige > 0 ? Color{1, 1, 1, 1}
                                                                                 : Color::Hex(0x7f8c8d);
}

void GoldPrestige::OnClick_OpenPrestigePanel() {
    // Must come before UpdateUI, which reads goldAfterPrestige for the text and the button states.
    CalculateGoldAfterPrestige();
    UpdateUI();
    Show(prestigePanel, true);
    if (prestigePanel)
        if (auto* tabs = prestigePanel->GetComponent<PrestigeSwitcherUI>())
            tabs->OnClick_Switch(PrestigeSwitcherUI::UpgradeSwithState::Coins);
    if (StarsPrestige::Instance) StarsPrestige::Instance->UpdateUI();
    if (Ads::VideoButtonsState::Instance) Ads::VideoButtonsState::Instance->CheckVideoAvailability();
    Play(Sounds::OpenPanel);
}

void GoldPrestige::OnClick_ClosePrestigePanel() {
    Show(areYouSurePanel, false);
    Show(prestigePanel, false);
    Play(Sounds::ClosePanel);
}

void GoldPrestige::OnClick_OpenAreYouSurePanel() {
    // Uses the figure from when the panel opened, so no confirmation appears for a wipe that would
    // pay nothing.
    if (goldAfterPrestige <= 0) return;
    Show(areYouSurePanel, true);
    Play(Sounds::OpenPanel);
}

void GoldPrestige::OnClick_CloseAreYouSurePanel() {
    Show(areYouSurePanel, false);
    Play(Sounds::ClosePanel);
}

void GoldPrestige::OnClick_Prestige() {
    // Refuses a second tap during the ten-second lock or while an earlier wipe still has steps to
    // finish.
    if (!canClickPrestigeButtonFlag || WipeRunning()) return;
    if (goldAfterPrestige <= 0) {
        Log::Line("GoldPrestige: the prestige would pay no gun parts; the run is kept");
        return;
    }
    // Locked before the wipe starts; the timer lifts the lock after kLockSeconds. Lifting it does
    // not recalculate the reward, which stays 0 until the panel is opened again or Init runs.
    canClickPrestigeButtonFlag = false;
    Invoke("UnlockPrestigeButton", kLockSeconds, [this] { canClickPrestigeButtonFlag = true; });
    BeginWipe();
    StoreHighestMinionLevel();
    ZeroCoinsAndIncome();
    PauseMagnet(magnetMerge);
    RemoveAllMinionsWithDelay();
    ForgetHighestTier();
    // The gold has to be added and copied to lastPrestigeGoldAmount before
    // CalculateGoldAfterPrestige below, which sets goldAfterPrestige to 0.
    AddGold(goldAfterPrestige);
    lastPrestigeGoldAmount = goldAfterPrestige;
    ResetCoinsUpgrades();
    Show(exclamation, false);
    Play(Sounds::SuccesfulPurchase);
    ClearRoster();
    // From now on CheckPrestigeBtnAvailability shows the button whatever the tier, in the full
    // version.
    if (KeyValueStore* store = services().store) store->SetInt(kGoldPrestigeWasActivatedKey, 1);
    ResetDrops(nullptr);
    CalculateGoldAfterPrestige();
    StartCoinsZeroing();
    Show(areYouSurePanel, false);
    Show(prestigePanel, false);
    // Shows the saved copy, as goldAfterPrestige is already 0 here.
    if (PrestigeEffect::Instance)
        PrestigeEffect::Instance->ShowEffect(PrestigeType::Guns, lastPrestigeGoldAmount);
}

void GoldPrestige::OnClick_DestroyWeaponsWithBoost() {
    // Checked before the video is requested, so no video plays for a prestige that is locked or
    // pays nothing.
    if (!canClickPrestigeButtonFlag || goldAfterPrestige <= 0) return;
    if (AdsManager* ads = AdsManager::Instance; ads && ads->IsVideoAvailable())
        ads->ShowRewardedVideo(VideoType::PrestigeBoost);
    Show(areYouSurePanel, false);
    // The prestige does not wait for the video or depend on it: with none available it goes ahead
    // for the same reward.
    OnClick_Prestige();
}

void GoldPrestige::OnVideoWatched() {
    if (EventAnalyticsManager::Instance)
        EventAnalyticsManager::Instance->TrackEvent("rewarded_shown_prestige");
}

// The holder wired to this object comes first, then the global one; with neither the balance
// counts as 0.
int GoldPrestige::TicketsHeld() const {
    Tickets* t = tickets ? tickets : Tickets::Instance;
    return t ? t->ticketsCount : 0;
}

void GoldPrestige::OnClick_OpenPremiumPrestigePanel() {
    Show(premiumPrestigePanel, true);
    if (preminumGunsPartsText)
        preminumGunsPartsText->SetText(Utilities::NiceCurrencyFormat(goldAfterPrestige, 2));
    // Fifty tickets for no gun parts would be a loss, so that is not offered either.
    bool enabled = TicketsHeld() >= kPremiumTickets && goldAfterPrestige > 0;
    if (spentTicketsBtnImage) {
        spentTicketsBtnImage->sprite = enabled ? spentTicketsActiveSpr : spentTicketsUnactiveSpr;
        if (auto* button = spentTicketsBtnImage->gameObject().GetComponent<Button>())
            button->interactable = enabled;
    }
    Play(Sounds::OpenPanel);
}

void GoldPrestige::OnClick_ClosePremiumPrestigePanel() {
    Show(premiumPrestigePanel, false);
    Play(Sounds::ClosePanel);
}

void GoldPrestige::OnClick_PremiumPrestige() {
    // The balance may have changed since the panel opened.
    if (TicketsHeld() < kPremiumTickets || goldAfterPrestige <= 0 || WipeRunning()) {
        Log::Line("GoldPrestige: the ticket prestige needs 50 tickets and a reward; nothing is spent");
        return;
    }
    Tickets* t = tickets ? tickets : Tickets::Instance;
    // The text is filled in early but becomes visible only if the purchase succeeds and the
    // success panel opens.
    if (successPremiumPrestigeGunsPartsText)
        successPremiumPrestigeGunsPartsText->SetText(
            Localization::Text(services().localization, "YOUR GUNS PARTS: \n {0}",
                               Utilities::NiceCurrencyFormat(goldAfterPrestige, 2)));
    // The tickets spent and the gold won land together.
    BeginWipe();
    // The spend itself can still refuse. BeginWipe has already run by then, so this exit must also
    // call EndWipeWhenStepsDone.
    if (!t || !t->DecreaseTicketsCount(kPremiumTickets)) {
        Log::Line("GoldPrestige: the tickets could not be spent; no ticket prestige");
        EndWipeWhenStepsDone();
        return;
    }
    // goldAfterPrestige is kept, because the run and its tier are untouched; with enough tickets
    // the same reward can be bought again.
    AddGold(goldAfterPrestige);
    EndWipeWhenStepsDone();
    Show(successPremiumPrestigePanel, true);
    if (StarsPrestige::Instance) StarsPrestige::Instance->UpdateUI();
    Play(Sounds::SuccesfulPurchase);
}

// Closes the whole stack, including the prestige panel underneath, and returns to the main screen.
void GoldPrestige::OnClick_SuccessPremiumPrestige() {
    Show(successPremiumPrestigePanel, false);
    Show(premiumPrestigePanel, false);
    Show(prestigePanel, false);
}

}  // namespace mf::Prestige
