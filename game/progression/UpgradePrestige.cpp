/*
 * Counts the levels of three upgrades, offers a prestige for a limited time once all of them are
 * high enough, and carries it out after a video or a free pass. OnUpgrade and Start lead to
 * CheckOffer, which shows the button; Update runs its countdown and withdraws it. OnVideoWatched
 * does the work: it raises and stores the counter, runs the inherited wipe steps, then resets the
 * board, the spawners and the boosters. prestigesCounter selects both the next level asked for and
 * the income factor, so it must stay within 0 to kPrestiges.
 */
#include "game/progression/UpgradePrestige.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "engine/KeyValueStore.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "game/ads/AdsManager.h"
#include "game/ads/EventAnalyticsManager.h"
#include "game/ads/VideoButtonsState.h"
#include "game/board/Cell.h"
#include "game/board/Clicker.h"
#include "game/board/Map.h"
#include "game/board/SoundManager.h"
#include "game/board/UIManager.h"
#include "game/config/SimpleVersion.h"
#include "game/events/BoxesSpawner.h"
#include "game/events/GameEvent.h"
#include "game/events/GoldenBoxManager.h"
#include "game/events/RoundBoosterHandler.h"
#include "game/events/RoundBoosterManager.h"
#include "game/events/WeaponsBoxSpawner.h"
#include "game/minigames/CardsEventManager.h"
#include "game/minigames/PinataHeadBox.h"
#include "game/progression/BetterBoxes.h"
#include "game/progression/FasterBoxes.h"
#include "game/progression/For_Coins/Profit.h"
#include "game/progression/PrestigeEffect.h"
#include "game/progression/UpgradeBase.h"

namespace mf::Upgrades {
namespace {

// A scene-set reference, or the feature's live instance when the scene left it unset.
template <class T>
T* Or(T* ref) {
    // The result can still be null when neither is there, so callers test it.
    return ref ? ref : T::Instance;
}

std::string Translated(const Component& owner, std::string_view term) {
    Localization* l10n = owner.services().localization;
    return l10n ? l10n->Localize(term) : std::string(term);
}

}  // namespace

void UpgradePrestige::Start() {
    // The levels and the counter must be loaded before CheckOffer compares them. The button is
    // hidden first because CheckOffer does nothing while it is shown, as it would be if the scene
    // left it active.
    LoadState();
    ShowButton(false);
    if (panel) panel->SetActive(false);
    // Levels that already qualify are offered at start too: with all three upgrades maxed no
    // purchase is left to run the check.
    if (SimpleVersion::IsEnabled()) CheckOffer();
}

void UpgradePrestige::OnDestroy() {
    PrestigeWipe::OnDestroy();
    // Cleared only when it still points here, so destroying an old object does not drop a newer
    // one that has taken its place.
    if (Instance == this) Instance = nullptr;
}

void UpgradePrestige::LoadState() {
    KeyValueStore* store = services().store;
    int stored = store ? store->GetInt(kPrestigesCounterKey) : 0;
    prestigesCounter = std::clamp(stored, 0, kPrestiges);
    if (prestigesCounter != stored)
        Log::Write("UpgradePrestige: the stored prestige count ", stored, " is outside 0 to ", kPrestiges,
                   "; ", prestigesCounter, " is used");
    // The upgrades' own loaded levels: they are the stored ones, kept within the upgrades' bounds.
    auto level = [store](UpgradeBase* upgrade, std::string_view key) {
        if (upgrade) return upgrade->CurrentLevel;
        // Without the upgrade's component its MaxLevel is unknown, so only negative values are
        // corrected.
        return store ? std::max(0, store->GetInt(key)) : 0;
    };
    fasterWeaponsLevel = level(FasterBoxes::Instance, "UpgradeFasterBoxesLevel");
    betterWeaponsLevel = level(BetterBoxes::Instance, "UpgradeBetterBoxesLevel");
    profitLevel = level(For_Coins::Profit::Instance, "UpgradeProfitLevel");
}

std::int32_t UpgradePrestige::NextLevelAsked() const {
    // The count indexes levelsToPrestige: with one prestige done the next asks for level 14. Any
    // levels would satisfy the 0 returned at the end, which is why CheckOffer tests the count
    // itself.
    if (prestigesCounter < 0 || prestigesCounter >= kPrestiges) return 0;
    return levelsToPrestige[static_cast<std::size_t>(prestigesCounter)];
}

void UpgradePrestige::OnUpgrade(UpgradeBase* upgrade) {
    if (!Enabled || !upgrade) return;
    // Each call counts as exactly one level, whatever the upgrade's CurrentLevel says, so a
    // purchase of several levels must call this once per level. Other upgrades change no count.
    if (dynamic_cast<FasterBoxes*>(upgrade))
        ++fasterWeaponsLevel;
    else if (dynamic_cast<BetterBoxes*>(upgrade))
        ++betterWeaponsLevel;
    else if (dynamic_cast<For_Coins::Profit*>(upgrade))
        ++profitLevel;
    CheckOffer();
}

void UpgradePrestige::CheckOffer() {
    if (!Enabled || prestigesCounter >= kPrestiges || ButtonShown() || !canBeActivated || WipeRunning())
        return;
    std::int32_t asked = NextLevelAsked();
    // The lowest of the three decides: for the first prestige, levels 9, 6 and 3 give no offer,
    // while 4, 4 and 4 do.
    if (fasterWeaponsLevel >= asked && betterWeaponsLevel >= asked && profitLevel >= asked) {
        ShowButton(true);
        buttonTimer = 0;
        UpdateTimerText();
    }
}

void UpgradePrestige::Update() {
    if (!ButtonShown()) return;
    // Unscaled time keeps the ten minutes real even when the game's time scale changes.
    buttonTimer += time().unscaledDeltaTime;
    if (buttonTimer >= kOfferSeconds) {
        ShowButton(false);
        // An offer that runs out is spent: nothing in this class sets the flag back, so later
        // purchases do not bring the button back.
        canBeActivated = false;
        return;
    }
    UpdateTimerText();
}

void UpgradePrestige::UpdateTimerText() {
    // Rounded up, so the countdown opens at 10:00 and the last fraction of a second still reads
    // 0:01. The text is rebuilt only when this whole number changes.
    int left = static_cast<int>(std::ceil(kOfferSeconds - buttonTimer));
    if (left == shownSeconds_ || !buttonTimerText) return;
    shownSeconds_ = left;
    // Minutes and seconds left, "9:59", written in place: this runs every frame.
    char* p = timerBuffer_;
    char* end = timerBuffer_ + sizeof timerBuffer_;
    p = std::to_chars(p, end, left / 60).ptr;
    *p++ = ':';
    // Pads the seconds to two digits: 125 seconds left gives "2:05".
    if (left % 60 < 10) *p++ = '0';
    p = std::to_chars(p, end, left % 60).ptr;
    // The buffer has no terminating zero; the view's length marks the end of the text.
    buttonTimerText->SetText(std::string_view(timerBuffer_, static_cast<std::size_t>(p - timerBuffer_)));
}

void UpgradePrestige::ShowButton(bool shown) {
    if (sceneButton && sceneButton->activeSelf() != shown) sceneButton->SetActive(shown);
    // No countdown value is -1, so the next UpdateTimerText rewrites the label even if the same
    // second was shown last time.
    shownSeconds_ = -1;
}

void UpgradePrestige::OpenPanel() {
    if (!panel) return;
    panel->SetActive(true);
    if (description) {
        std::string text = Translated(*this, "RESET YOUR SKINS AND START FROM SCRATCH WITH");
        text += " <color=#FCC62E>X";
        // The factor after the next prestige, one above GetIncomeFactor: with none done the factor
        // is 1 and the panel promises X2.
        text += std::to_string(prestigesCounter + 2);
        text += ' ';
        text += Translated(*this, "INCOME");
        text += "!</color>";
        description->SetText(text);
    }
    if (SoundManager::Instance) SoundManager::Instance->PlaySound(Sounds::OpenPanel);
    if (Ads::VideoButtonsState::Instance) Ads::VideoButtonsState::Instance->CheckVideoAvailability();
}

void UpgradePrestige::OnClick_ClosePanel() {
    if (panel) panel->SetActive(false);
    if (SoundManager::Instance) SoundManager::Instance->PlaySound(Sounds::ClosePanel);
}

void UpgradePrestige::OnClick_Prestige() {
    // A free prestige takes the same path as a watched video, so both get the same checks and the
    // same wipe.
    if (CardsEventManager::Instance && CardsEventManager::Instance->UseFreePrestige()) {
        OnVideoWatched();
        return;
    }
    if (AdsManager::Instance) AdsManager::Instance->ShowRewardedVideo(VideoType::PrestigeBoost);
}

void UpgradePrestige::RemoveBoxesFromBoard() {
    Map* map = Map::Instance;
    if (!map) return;
    for (Cell* cell : map->Cells) {
        if (!cell) continue;
        GameObject& holder = cell->gameObject();
        for (int i = 0; i < holder.childCount(); ++i) {
            GameObject* item = holder.child(i);
            // Only items with a GameEvent or a PinataHeadBox are removed here; other children of
            // the cell stay. Items already being destroyed are passed over, so their cell is not
            // marked empty a second time.
            if (item->destroyPending() ||
                (!item->GetComponent<GameEvent>() && !item->GetComponent<PinataHeadBox>()))
                continue;
            holder.scene().Destroy(item);
            cell->IsEmpty = true;
        }
    }
}

void UpgradePrestige::OnVideoWatched() {
    // Both refusals come before anything changes, so a refused call leaves the run, the panel and
    // the button as they were.
    if (WipeRunning()) {
        Log::Line("UpgradePrestige: a prestige is still being wiped; the second one is refused");
        return;
    }
    if (prestigesCounter >= kPrestiges) {
        Log::Line("UpgradePrestige: every prestige is done; nothing to pay");
        return;
    }
    if (panel) panel->SetActive(false);
    ShowButton(false);
    BeginWipe();
    ++prestigesCounter;
    // Stored before the wipe steps below, so the prestige is already counted when the coins and
    // upgrades go.
    if (KeyValueStore* store = services().store) store->SetInt(kPrestigesCounterKey, prestigesCounter);

    StoreHighestMinionLevel();
    ZeroCoinsAndIncome();
    PauseMagnet(magnetMerge);
    RemoveAllMinionsWithDelay();
    ForgetHighestTier();
    ResetCoinsUpgrades();
    if (SoundManager::Instance) SoundManager::Instance->PlaySound(Sounds::SuccesfulPurchase);
    ClearRoster();
    StartCoinsZeroing();
    ResetDrops(clicker);

    // These are separate copies of the upgrades' levels, so they need their own reset. Otherwise
    // the old levels would count towards the next prestige, and the next purchase could offer it
    // too early.
    fasterWeaponsLevel = betterWeaponsLevel = profitLevel = 0;
    RemoveBoxesFromBoard();
    if (WeaponsBoxSpawner* s = Or(weaponsBoxSpawner)) s->StartTimer();
    if (GoldenBoxManager* g = Or(goldenBoxManager)) g->OnUpgradesPrestige();
    if (RoundBoosterManager* r = Or(roundBoosterManager)) r->OnUpgradesPrestige();
    if (BoxesSpawner* b = Or(boxesSpawner)) b->OnUpgradesPrestige();
    for (Label* label : {fasterBoxesText, betterBoxesText, profitText})
        if (label) WriteLevelLabel(*label, 0);
    if (RoundBoosterHandler* h = Or(roundBoosterHandler)) {
        h->StopCoins();
        h->StopMagnet();
        h->StopSpeedUp();
    }
    if (EventAnalyticsManager::Instance)
        EventAnalyticsManager::Instance->TrackEvent("rewarded_shown_prestige");
    // The counter has already been raised, so the first prestige passes 2.
    if (Prestige::PrestigeEffect::Instance)
        Prestige::PrestigeEffect::Instance->ShowIncomeEffect(GetIncomeFactor());
}

}  // namespace mf::Upgrades
