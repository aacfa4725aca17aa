#include "game/events/FastForwardTime.h"

#include "engine/KeyValueStore.h"
#include "engine/UI.h"
#include "game/board/Cell.h"
#include "game/board/GameManager.h"
#include "game/board/Map.h"
#include "game/board/Minion.h"
#include "game/board/SoundManager.h"
#include "game/core/RewardsOwed.h"
#include "game/core/Utilities.h"

namespace mf {
namespace {

void ShowAmount(Label* label, double amount) {
    if (!label) return;
    char text[Utilities::kNiceCurrencyCapacity + 1] = {'+'};
    std::size_t n = Utilities::NiceCurrencyFormat(amount, 2, text + 1, sizeof text - 1);
    label->SetText(std::string_view(text, n + 1));
}

}  // namespace

double FastForwardTime::Lump() {
    Map* map = Map::Instance;
    if (!map) return 0;
    double sum = 0;
    // Every piece on the board, a second one in a cell during a merge included; the roster's list
    // would also walk every piece destroyed since the last prestige.
    for (const Cell* cell : map->Cells) {
        const GameObject& o = cell->gameObject();
        for (int i = 0; i < o.childCount(); ++i)
            if (const Minion* m = o.child(i)->GetComponent<Minion>(); m && !o.child(i)->destroyPending())
                sum += m->GetProduceCoinsValue();
    }
    return sum * kTicksPaid;
}

void FastForwardTime::OnClick_Activate() {
    // Nothing on the board has produced yet: five tickets for no coins would be no sale.
    double amount = Lump();
    // The tickets and the coins they buy are stored in one batch (the coins in the record of
    // rewards owed until the next save holds the wallet).
    KeyValueStore* store = services().store;
    if (store) store->BeginBatch();
    if (!(amount > 0) || !Pay()) {
        if (store) store->CommitBatch();
        RefreshBuyButton();
        return;
    }
    if (spentTicketsPanel) spentTicketsPanel->SetActive(false);
    if (resultPanel) resultPanel->SetActive(true);
    if (resultAmountText) {
        char text[Utilities::kNiceCurrencyCapacity];
        resultAmountText->SetText(
            std::string_view(text, Utilities::NiceCurrencyFormat(amount, 2, text, sizeof text)));
    }
    if (RewardsOwed* owed = RewardsOwed::Instance)
        owed->GrantAndDeliver(kRewardSource, {RewardKind::Coins, amount});
    else if (GameManager::Instance)
        GameManager::Instance->AddCoins(amount);
    if (store) store->CommitBatch();
}

void FastForwardTime::OnClick_CloseResult() {
    if (resultPanel) resultPanel->SetActive(false);
    if (SoundManager::Instance) SoundManager::Instance->PlaySound(Sounds::ClosePanel);
}

void FastForwardTime::Update() {
    // While the spend panel is open its preview and buy button follow the board (the magnet merges,
    // boosts end).
    if (!spentTicketsPanel || !spentTicketsPanel->activeInHierarchy()) {
        sincePreview_ = kPreviewEverySeconds;
        return;
    }
    // A few times a second is enough for a label; walking the board every frame is not free.
    sincePreview_ += time().unscaledDeltaTime;
    if (sincePreview_ < kPreviewEverySeconds) return;
    sincePreview_ = 0;
    ShowPreview();
}

void FastForwardTime::OnPanelOpened() {
    shownPreview_ = -1;
    sincePreview_ = 0;
    ShowPreview();
}

void FastForwardTime::ShowPreview() {
    double lump = Lump();
    if (lump == shownPreview_) return;
    shownPreview_ = lump;
    ShowAmount(previewText, lump);
    RefreshBuyButton();
}

}  // namespace mf
