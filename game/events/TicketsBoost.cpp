/*
 * Shows a boost's ticket price, compares it with the balance and takes the payment. Cost changes
 * pass through ShowCost, which redraws the price button before writing the labels. Spend panels
 * build on this with a buy button that follows the virtual CanBuy, so a subclass can add its own
 * conditions.
 */
#include "game/events/TicketsBoost.h"

#include <charconv>

#include "engine/Log.h"
#include "engine/UI.h"
#include "game/board/SoundManager.h"
#include "game/events/Tickets.h"

namespace mf {

void TicketsBoost::Start() {
    if (!tickets) tickets = gameObject().GetComponent<Tickets>();
    ShowCost();
    ShowAffordability();
}

void TicketsBoost::ShowAffordability() {
    if (!priceButton) return;
    SpriteId sprite = CanAfford() ? priceColorfulSpr : priceGraySpr;
    // Sprite 0 means none was set, so the button keeps its present picture.
    if (sprite != 0) priceButton->sprite = sprite;
}

Tickets* TicketsBoost::Balance() const {
    return tickets ? tickets : Tickets::Instance;
}

void TicketsBoost::SetTicketsCost(int cost) {
    // Checked before the assignment, so a refused price leaves the old one in force; 0 is
    // accepted.
    if (cost < 0) {
        Log::Write(TypeName(), ": a price of ", cost, " tickets refused; keeping ", ticketsCost);
        return;
    }
    ticketsCost = cost;
    ShowCost();
}

void TicketsBoost::ShowCost() {
    ShowAffordability();
    char text[16];
    // The longest 32-bit int, -2147483648, takes 11 characters, so 16 suffice. to_chars writes no
    // terminator, hence the length taken from its end pointer.
    auto end = std::to_chars(text, text + sizeof text, ticketsCost).ptr;
    std::string_view price(text, static_cast<std::size_t>(end - text));
    for (Label* label : {costText, panelCostText})
        if (label) label->SetText(price);
}

bool TicketsBoost::CanAfford() const {
    // Without any Tickets the answer is false, even at price 0.
    Tickets* balance = Balance();
    return balance && balance->GetTicketsCount() >= ticketsCost;
}

bool TicketsBoost::Pay() {
    Tickets* balance = Balance();
    // DecreaseTicketsCount both checks and takes, so the sound plays only after a real payment.
    if (!balance || !balance->DecreaseTicketsCount(ticketsCost)) return false;
    if (SoundManager::Instance) SoundManager::Instance->PlaySound(Sounds::GotGift);
    return true;
}

void SpendPanelBoost::OnSpentTicketsPanelOpen() {
    if (spentTicketsPanel) spentTicketsPanel->SetActive(true);
    if (SoundManager::Instance) SoundManager::Instance->PlaySound(Sounds::OpenPanel);
    // Runs before the OnPanelOpened hook, so a hook that changes what CanBuy depends on must
    // refresh again.
    RefreshBuyButton();
    OnPanelOpened();
}

void SpendPanelBoost::OnClick_Close() {
    if (spentTicketsPanel) spentTicketsPanel->SetActive(false);
    if (SoundManager::Instance) SoundManager::Instance->PlaySound(Sounds::ClosePanel);
}

void SpendPanelBoost::RefreshBuyButton() {
    if (!buyButton) return;
    bool buyable = CanBuy();
    SpriteId sprite = buyable ? buyColorfulSpr : buyGraySpr;
    if (sprite != 0) buyButton->sprite = sprite;
    if (auto* button = buyButton->gameObject().GetComponent<Button>()) button->interactable = buyable;
}

}  // namespace mf
