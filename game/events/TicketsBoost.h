#pragma once
#include "engine/GameObject.h"
#include "engine/Sprites.h"

namespace mf {

class Image;
class Label;
class Tickets;

// A boost bought with tickets: its price (TicketsCost, whose setter also writes the price into the
// cost label) and the payment. A purchase the balance does not cover is refused and changes
// nothing.
class TicketsBoost : public Component {
  public:
    // The balance it is paid from (the Tickets beside it when unset).
    Tickets* tickets = nullptr;
    // The label that shows the price, and a second one (a spend panel's buy button).
    Label* costText = nullptr;
    Label* panelCostText = nullptr;
    // The price button of its row in the tickets panel: colourful while the balance covers the
    // price, grey (still tappable, so the tap can say why) while it does not.
    Image* priceButton = nullptr;
    SpriteId priceColorfulSpr = 0;
    SpriteId priceGraySpr = 0;

    int TicketsCost() const { return ticketsCost; }
    // Sets the price and shows it; a negative price is refused (logged).
    void SetTicketsCost(int cost);
    // The balance covers the price.
    bool CanAfford() const;
    // Gives the price button the look of CanAfford.
    void ShowAffordability();

    void Start() override;

  protected:
    // Takes the price and plays GotGift when the balance covers it; false, changing nothing, when
    // it does not.
    bool Pay();
    Tickets* Balance() const;
    void ShowCost();

    int ticketsCost = 1;
};

// A ticket boost confirmed on a spend panel (fast forward, the weapons delivery): the panel's buy
// button is colourful and takes taps only while the boost can be bought.
class SpendPanelBoost : public TicketsBoost {
  public:
    // Scene-set widgets; any of them may be missing.
    GameObject* spentTicketsPanel = nullptr;
    Image* buyButton = nullptr;
    SpriteId buyColorfulSpr = 0;
    SpriteId buyGraySpr = 0;

    // Opens the spend panel and sets its buy button.
    void OnSpentTicketsPanelOpen();
    // The spend panel's close button.
    void OnClick_Close();
    // The boost can be bought now: the balance covers it and it has something to give.
    virtual bool CanBuy() const { return CanAfford(); }

  protected:
    // Gives the buy button the look and touchability of CanBuy.
    void RefreshBuyButton();
    // The spend panel has just opened.
    virtual void OnPanelOpened() {}
};

}  // namespace mf
