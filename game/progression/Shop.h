#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/UI.h"
#include "game/board/SingletonBehaviour.h"

namespace mf {

class MinionItem;

// The weapon shop: a scrolling list of tiers for sale, each bought as a crate dropped on a free cell.
class Shop : public SingletonBehaviour<Shop> {
  public:
    // Makes a new row under the given list (the scene's row template).
    std::function<MinionItem*(GameObject* parent)> MinionItemGO;
    // The scrolling list the rows live in.
    GameObject* ContentTransform = nullptr;
    // The shop panel.
    GameObject* ShopHUD = nullptr;
    // Base price per tier: entry t - 1 is the base price of tier t (tier 0 is never sold).
    std::vector<double> Prices;
    // The rows, in tier order.
    std::vector<MinionItem*> MinionItemsLst;
    // The list's scrolling.
    ScrollView* scroller = nullptr;
    // The short message that the board is full, shown for a moment when a purchase finds no cell.
    GameObject* FullIndicator = nullptr;
    // The short message that a row's price is more than the coins, shown for a moment when such a
    // row is tapped.
    GameObject* NotEnoughCoinsIndicator = nullptr;
    GameObject* Exclamation = nullptr;
    // A row opens once its tier is this many tiers below the highest tier reached.
    int unlockBelowBest = 1;
    // Locked rows listed one by one after the open ones; the rest are summed up in one row.
    int lockedRowsShown = 3;
    // The row that sums up the locked rows past those, and its label.
    GameObject* LockedSummaryGO = nullptr;
    Label* LockedSummaryText = nullptr;
    // Distance from one row's top to the next one's in the list.
    float RowPitch = 162;

    // Seconds between the back button and the panel hiding.
    static constexpr float kCloseDelay = 0.5f;
    // Seconds the board-full message stays.
    static constexpr float kFullMessageSeconds = 2;

    // The shop button: opens the panel with the rows the player has reached.
    void OnClick_Shop();
    // The back button: the panel hides 0.5 s later.
    void OnClick_Back();
    // Stops the list's scrolling at once and lets it scroll again 0.5 s later (a tap on a row's
    // button must not move the list).
    void DisableScrollingForAMoment();
    // Halves every base price (each call halves again).
    void DecreaseAllPrices();
    // The coins are strictly more than at least one base price.
    bool IsEnoughCoinsToBuyAnyMinion() const;
    // Every row's opacity against the coins.
    void CheckBuyButtonsTransparancy(double totalCoins);
    // Opens every locked row whose tier has been reached (see unlockBelowBest).
    void UnlockReachedRows();
    // Base price of a tier, or 0 with a logged line when the tier has none.
    double BasePriceOf(int tier) const;
    // The old save file's purchase count of the row at `item` (list order): sets the row's counter
    // and its price. A count beyond kMaxImportedPurchases is damage and is clamped (the price is
    // infinite long before).
    void SetPurchaseCount(std::size_t item, int count);
    static constexpr int kMaxImportedPurchases = 10000;
    // Shows the board-full message for a moment.
    void ShowBoardFull();
    // Shows the not-enough-coins message for a moment.
    void ShowNotEnoughCoins();
    // Lists the open rows, the next few locked ones and the summary of the rest, one under another.
    void LayoutRows();
    // The dearest open row within the coins, else the cheapest open row, else null.
    MinionItem* BestRowToBuy() const;
    // Scrolls the list so the row sits at the top of the view (as far as the list reaches).
    void ScrollToRow(const MinionItem* row);
    // Scrolls the list the least that brings the whole row into view (nothing when it is in view).
    void KeepRowInView(const MinionItem* row);

    const char* TypeName() const override { return "Shop"; }

  protected:
    void AwakeSingleton() override;

  private:
    std::string moreWeaponsTerm_ = "more weapons to discover";
    std::string summaryScratch_;
};

}  // namespace mf
