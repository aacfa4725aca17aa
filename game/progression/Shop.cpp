/*
 * Runs the weapon shop panel: which rows are open, where they sit in the list and which one the
 * player sees first. Opening it chains unlocking, layout and scrolling, each relying on the result
 * of the one before. Prices holds base prices per tier, while each row carries its own current
 * price. Coins come from GameManager and the best tier from MinionsManager.
 */
#include "game/progression/Shop.h"

#include <algorithm>
#include <string>

#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/Services.h"
#include "game/ads/InterstitialsManager.h"
#include "game/board/GameManager.h"
#include "game/board/MinionsManager.h"
#include "game/board/SoundManager.h"
#include "game/events/GiftBox.h"
#include "game/progression/MinionItem.h"
#include "game/progression/WatchToGetMinionFromShop.h"
#include "game/shell/TutorialManager.h"

namespace mf {
namespace {

void PlayCue(Sounds s) {
    if (SoundManager::Instance) SoundManager::Instance->PlaySound(s);
}

}  // namespace

void Shop::AwakeSingleton() {
    // The term is replaced by its own translation, so LayoutRows can append it without another
    // lookup.
    if (Localization* l10n = services().localization) moreWeaponsTerm_ = l10n->Localize(moreWeaponsTerm_);
}

void Shop::OnClick_Shop() {
    // A back tap just before must not close the panel that opens now.
    CancelInvoke("HideShopHUD");
    // Unlocking comes before LayoutRows, which sorts rows into listed and summed up by their
    // Locked flag.
    UnlockReachedRows();
    if (ShopHUD) ShopHUD->SetActive(true);
    if (FullIndicator) FullIndicator->SetActive(false);
    LayoutRows();
    PlayCue(Sounds::OpenPanel);
    if (GameManager::Instance) CheckBuyButtonsTransparancy(GameManager::Instance->TotalCoins);
    if (WatchToGetMinionFromShop::Instance) WatchToGetMinionFromShop::Instance->OnClick_OnShopOpen();
    if (GiftBox::Instance) GiftBox::Instance->OnShopOpen();
    // The list opens where the player can act: at the best row within reach, not where it was left.
    ScrollToRow(BestRowToBuy());
    if (TutorialManager::Instance && TutorialManager::Instance->currentStep == TutorialStep::OpenTheShop)
        TutorialManager::Instance->OnClick_Shop();
}

void Shop::OnClick_Back() {
    Invoke("HideShopHUD", kCloseDelay, [this] {
        if (ShopHUD) ShopHUD->SetActive(false);
    });
    PlayCue(Sounds::ClosePanel);
    if (InterstitialsManager::Instance) InterstitialsManager::Instance->OnClick_ClosePanel();
}

void Shop::DisableScrollingForAMoment() {
    if (!scroller) return;
    scroller->SetEnabled(false);
    Invoke("EnableScrolling", 0.5f, [this] {
        if (scroller) scroller->SetEnabled(true);
    });
}

void Shop::DecreaseAllPrices() {
    // Only the base list changes here; no row is told to refresh its price. Two calls turn 800
    // into 200.
    for (double& p : Prices) p *= 0.5;
}

bool Shop::IsEnoughCoinsToBuyAnyMinion() const {
    double coins = GameManager::Instance ? GameManager::Instance->TotalCoins : 0;
    // Compares with base prices, locked tiers included, and not with what the rows currently ask.
    for (double p : Prices)
        if (coins > p) return true;
    return false;
}

void Shop::CheckBuyButtonsTransparancy(double totalCoins) {
    for (MinionItem* item : MinionItemsLst)
        if (item) item->CheckBuyButtonTransparancy(totalCoins);
}

double Shop::BasePriceOf(int tier) const {
    // Tier 1 reads entry 0. Tier 0 must be turned away before the subtraction, since -1 cast to
    // size_t would be a huge index.
    if (tier < 1 || tier > static_cast<int>(Prices.size())) {
        Log::Write("Shop: no base price for tier ", tier, "; the row stays without a price");
        return 0;
    }
    return Prices[static_cast<std::size_t>(tier - 1)];
}

void Shop::SetPurchaseCount(std::size_t item, int count) {
    if (item >= MinionItemsLst.size() || !MinionItemsLst[item]) {
        Log::Write("Shop: the old save file counts purchases of row ", static_cast<int>(item), " of ",
                   static_cast<int>(MinionItemsLst.size()), "; skipped");
        return;
    }
    if (count > kMaxImportedPurchases) {
        Log::Write("Shop: the old save file counts ", count, " purchases of row ", static_cast<int>(item),
                   "; ", kMaxImportedPurchases, " are used");
        count = kMaxImportedPurchases;
    }
    // `item` is a position in the list, while the base price goes by the row's tier in Index. The
    // count is set before the price is refreshed.
    MinionItem* row = MinionItemsLst[item];
    row->HowManyBought = count;
    row->UpdatePrice(BasePriceOf(row->Index));
}

void Shop::UnlockReachedRows() {
    MinionsManager* mm = MinionsManager::Instance;
    if (!mm) return;
    // With a best tier of 8 and unlockBelowBest at 1, rows up to tier 7 open.
    int highestSold = mm->LastUnlockedMinion - unlockBelowBest;
    Localization* l10n = services().localization;
    for (MinionItem* item : MinionItemsLst) {
        if (!item || !item->Locked || item->Index > highestSold) continue;
        const std::string& term = mm->GetNameByIndex(item->Index);
        std::string name = l10n ? l10n->Localize(term) : term;
        // A tier beyond the roster gets sprite 0 instead of an index past the end.
        SpriteId sprite =
            item->Index < mm->RosterSize() ? mm->Sprites[static_cast<std::size_t>(item->Index)] : 0;
        item->Unlock(item->Index, name, sprite, BasePriceOf(item->Index));
    }
}

}  // namespace mf

namespace mf {

void Shop::ShowBoardFull() {
    if (!FullIndicator) return;
    FullIndicator->SetActive(true);
    // Restarts the time: without this, the timer of an earlier message would hide the new one
    // before its full 2 s.
    CancelInvoke("HideBoardFull");
    Invoke("HideBoardFull", kFullMessageSeconds, [this] {
        if (FullIndicator) FullIndicator->SetActive(false);
    });
}

void Shop::LayoutRows() {
    int slot = 0;
    int lockedListed = 0;
    int summed = 0;
    auto place = [this, &slot](GameObject& o) {
        // y grows upwards and marks the row's centre, so rows go down in negative steps. Slot 2
        // with a pitch of 162 and a height of 150 lands at -324 - 75 = -399.
        o.rect.anchoredPosition.y = -static_cast<float>(slot) * RowPitch - o.rect.sizeDelta.y * 0.5f;
        ++slot;
    };
    for (MinionItem* item : MinionItemsLst) {
        if (!item) continue;
        GameObject& row = item->gameObject();
        // The counter advances for locked rows only, as an open row ends the test early. With
        // lockedRowsShown at 3, the fourth locked row is the first to be summed up.
        bool listed = !item->Locked || lockedListed++ < lockedRowsShown;
        if (!listed) {
            ++summed;
            if (row.activeSelf()) row.SetActive(false);
            continue;
        }
        if (!row.activeSelf()) row.SetActive(true);
        place(row);
    }
    if (LockedSummaryGO) {
        LockedSummaryGO->SetActive(summed > 0);
        if (summed > 0) {
            place(*LockedSummaryGO);
            if (LockedSummaryText) {
                // Reuses the member string's buffer; 12 summed rows read "+12 more weapons to
                // discover" when untranslated.
                summaryScratch_.assign(1, '+');
                summaryScratch_.append(std::to_string(summed)).append(1, ' ').append(moreWeaponsTerm_);
                LockedSummaryText->SetText(summaryScratch_);
            }
        }
    }
    // slot now counts every placed row, the summary included: 9 rows make a content height of
    // 1458.
    if (ContentTransform) ContentTransform->rect.sizeDelta.y = static_cast<float>(slot) * RowPitch;
}

MinionItem* Shop::BestRowToBuy() const {
    double coins = GameManager::Instance ? GameManager::Instance->TotalCoins : 0;
    MinionItem* best = nullptr;
    MinionItem* cheapest = nullptr;
    for (MinionItem* item : MinionItemsLst) {
        // Written as a negation so that a NaN price is skipped along with 0 and negative ones.
        if (!item || item->Locked || !(item->Price() > 0)) continue;
        if (!cheapest || item->Price() < cheapest->Price()) cheapest = item;
        // With prices 40, 90 and 150, 100 coins pick 90, and 10 coins fall back to 40. On equal
        // prices the later row wins here, the earlier one as cheapest.
        if (item->Price() <= coins && (!best || item->Price() >= best->Price())) best = item;
    }
    return best ? best : cheapest;
}

void Shop::ScrollToRow(const MinionItem* row) {
    if (!ContentTransform || !scroller) return;
    float top = 0;
    if (row) {
        const RectTransform& r = row->gameObject().rect;
        // Reverses the placement in LayoutRows to get the row's top edge: 399 - 75 = 324. A null
        // row leaves the list at its top.
        top = -r.anchoredPosition.y - r.sizeDelta.y * 0.5f;
    }
    float overflow = ContentTransform->WorldRect().h - scroller->gameObject().WorldRect().h;
    // A list shorter than the view has a negative overflow; raising it to 0 keeps the clamp's
    // bounds in order. With an overflow of 458, a row at 1296 scrolls only to 458.
    ContentTransform->rect.anchoredPosition.y = std::clamp(top, 0.0f, std::max(0.0f, overflow));
}

}  // namespace mf
