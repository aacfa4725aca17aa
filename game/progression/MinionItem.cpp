#include "game/progression/MinionItem.h"

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Services.h"
#include "game/board/CratesManager.h"
#include "game/board/GameManager.h"
#include "game/board/GameMath.h"
#include "game/board/Map.h"
#include "game/board/SoundManager.h"
#include "game/core/Utilities.h"
#include "game/progression/Achievements.h"
#include "game/progression/Shop.h"
#include "game/progression/WatchToGetMinionFromShop.h"
#include "game/shell/TutorialManager.h"

namespace mf {
namespace {

void PlayCue(Sounds s) {
    if (SoundManager::Instance) SoundManager::Instance->PlaySound(s);
}

bool AtUseYourCoins() {
    return TutorialManager::Instance && TutorialManager::Instance->currentStep == TutorialStep::UseYourCoins;
}

void ShowAmount(Label* label, double amount, char* scratch, std::size_t cap) {
    if (!label) return;
    std::size_t n = Utilities::NiceCurrencyFormat(amount, 2, scratch, cap);
    label->SetText(std::string_view(scratch, n));
}

}  // namespace

// Expects the base price, not the current one, because the whole growth is applied again on every
// call. With a base of 100, a count of 1 gives about 115 and a count of 2 about 132.25.
void MinionItem::UpdatePrice(double price) {
    _price = price;
    for (std::int32_t i = 0; i < HowManyBought; ++i) _price *= kPriceGrowth;
    ShowAmount(PriceText, _price, priceScratch_, sizeof priceScratch_);
}

// A price of 0 doubles as "not set", so a base price of 0 also returns false and OnClick_Buy then
// refuses the sale.
bool MinionItem::EnsurePrice() {
    if (_price != 0) return true;
    if (!Shop::Instance) return false;
    UpdatePrice(Shop::Instance->BasePriceOf(Index));
    return _price != 0;
}

void MinionItem::Unlock(std::int32_t index, std::string_view minionName, SpriteId minionSpr, double price) {
    Index = index;
    Locked = false;
    if (LockedBtnGO) LockedBtnGO->SetActive(false);
    if (BuyBtnGO) BuyBtnGO->SetActive(true);
    if (MinionNameText) MinionNameText->SetText(minionName);
    UpdatePrice(price);
    if (MinionImage) MinionImage->sprite = minionSpr;
    if (ProduceCoinsText) {
        // The number is written from the second character on, with one character less of room, so
        // the plus sign stays in front; n + 1 counts the sign back in.
        char text[Utilities::kNiceCurrencyCapacity + 1] = "+";
        std::size_t n = Utilities::NiceCurrencyFormat(Engine::GameMath::GetCoinsAmountMinionProduce(index), 2,
                                                      text + 1, sizeof text - 1);
        ProduceCoinsText->SetText(std::string_view(text, n + 1));
    }
}

void MinionItem::CheckBuyButtonTransparancy(double totalCoins) {
    EnsurePrice();
    Image* image = BuyBtnGO ? BuyBtnGO->GetComponent<Image>() : nullptr;
    if (!image) return;
    // Grey, not a darker green, so a row the coins do not cover reads as out of reach.
    image->color = _price <= totalCoins ? affordableColor : unaffordableColor;
}

void MinionItem::OnClick_Buy() {
    Map* map = Map::Instance;
    if (!map || !map->IsFreeCellAvailable()) {
        if (AtUseYourCoins()) {
            TutorialManager::Instance->OnMinionBuy();
            return;
        }
        PlayCue(Sounds::NotEnough);
        if (Shop::Instance) Shop::Instance->ShowBoardFull();
        return;
    }
    GameManager* gm = GameManager::Instance;
    if (!gm || !EnsurePrice()) return;
    if (_price > gm->TotalCoins) {
        // The grey button says why it bought nothing.
        PlayCue(Sounds::NotEnough);
        if (Shop::Instance) Shop::Instance->ShowNotEnoughCoins();
        return;
    }
    gm->AddCoins(-_price);
    // The crate opens into this row's tier. A free cell that takes no crate after all (a piece is
    // about to land on it) gives the coins back rather than losing the purchase.
    if (!CratesManager::Instance || !CratesManager::Instance->SpawnCrate(Index, true)) {
        gm->AddCoins(_price);
        Log::Line("MinionItem: no crate could be dropped; the price is given back");
        PlayCue(Sounds::NotEnough);
        if (Shop::Instance) Shop::Instance->ShowBoardFull();
        return;
    }
    if (AtUseYourCoins()) TutorialManager::Instance->OnMinionBuy();
    if (WatchToGetMinionFromShop::Instance) WatchToGetMinionFromShop::Instance->CheckIfFreeCellAvailable();
    PlayCue(Sounds::OnMinionBuy);
    ++HowManyBought;
    if (Shop::Instance) UpdatePrice(Shop::Instance->BasePriceOf(Index));
    if (rowAnimation) rowAnimation->SetTrigger("Start");
    if (Achievements::Instance) Achievements::Instance->Increase(AchievementsEnum::TinySpender);
    // The coins went down: rows that were affordable may not be any more. The row the player can
    // still buy stays in view (it may be a cheaper one above this one).
    if (Shop::Instance) {
        Shop::Instance->CheckBuyButtonsTransparancy(gm->TotalCoins);
        Shop::Instance->KeepRowInView(Shop::Instance->BestRowToBuy());
    }
}

void MinionItem::DisplayWatchGO() {
    if (Index > 0 && WatchBtnGO) WatchBtnGO->SetActive(true);
}

void MinionItem::HideWatchGO() {
    if (WatchBtnGO) WatchBtnGO->SetActive(false);
}

void MinionItem::OnClick_WatchVideo() {
    if (WatchToGetMinionFromShop::Instance) WatchToGetMinionFromShop::Instance->WatchVideoForMinion(Index);
}

void MinionItem::OnEnable() {
    if (!MinionImage) return;
    SpriteRegistry* sprites = services().sprites;
    // The picture of an unknown tier stays still. Sprite 0 skips the name lookup and the trigger
    // is still sent.
    if (sprites && MinionImage->sprite != 0 && sprites->Name(MinionImage->sprite) == kUnknownSpriteName)
        return;
    if (auto* anim = MinionImage->gameObject().GetComponent<Animator>()) anim->SetTrigger("Start");
}

}  // namespace mf
