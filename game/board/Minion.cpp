/*
 * Runs one piece's drags, its level-ups and its payouts. A player's drag goes from OnBeginDrag
 * through StartDragging, follows the pointer in OnDrag and finishes in EndDragSteps, which
 * CancelDrag also uses when a second finger lands; the tutorial enters at StartDragFromTutorial
 * and must finish with EndDragFromTutorial. Both endings rely on the parent and position that
 * StartDragging recorded. ProductionOf works out an amount without changing anything, and
 * ProduceCoins pays it, so a price shown elsewhere can use the same figure.
 */
#include "game/board/Minion.h"

#include "engine/Scene.h"
#include "game/board/Cell.h"
#include "game/board/GameManager.h"
#include "game/board/GameMath.h"
#include "game/board/Map.h"
#include "game/board/MinionsManager.h"
#include "game/board/SoundManager.h"
#include "game/boosts/DoubleCoinsProduction.h"
#include "game/config/SimpleVersion.h"
#include "game/events/BoostedProduction.h"
#include "game/events/DiscoBombManager.h"
#include "game/events/RoundBoosterHandler.h"
#include "game/progression/LevelsManager.h"
#include "game/progression/StarsPrestige.h"
#include "game/progression/UpgradePrestige.h"

namespace mf {

void Minion::OnEnable() {
    _animator = gameObject().GetComponent<Animator>();
}

void Minion::OnDestroy() {
    // The slot is a plain static pointer, so a piece destroyed in mid-drag has to clear it or
    // later readers would follow a dangling pointer.
    if (itemBeingDragged == this) itemBeingDragged = nullptr;
}

void Minion::OnBeginDrag(PointerEventData& /*e*/) {
    if (!CanDrag || scene().events().TouchCount() != 1) return;
    BeginDrag();
}

void Minion::BeginDrag() {
    StartDragging(true);
}

void Minion::StartDragFromTutorial() {
    StartDragging(false);
}

void Minion::StartDragging(bool byPlayer) {
    if (byPlayer) itemBeingDragged = this;
    _startPosition = gameObject().rect.anchoredPosition;
    // The drag's end compares this parent with the current one: if a drop has moved the piece to
    // another cell, the old position is not put back.
    _startParent = gameObject().parent();
    // With the group out of hit testing, the pointer reaches the cell under the dragged piece
    // instead of the piece itself.
    if (group) group->blocksRaycasts = false;
    // Reordering the cells below must not move them.
    if (Map::Instance && Map::Instance->grid) Map::Instance->grid->SetEnabled(false);
    if (_cell) {
        GameObject& cellObject = _cell->gameObject();
        cellObject.SetSiblingIndex(cellObject.GetSiblingIndex() + 20);
        Cell::HideNumber(_cell);
        // The tutorial's scripted drag lights nothing up and plays no sound.
        if (byPlayer && Map::Instance) Map::Instance->HighlightSelectedCells(_cell, Index);
    }
    if (byPlayer && SoundManager::Instance) SoundManager::Instance->PlaySound(Sounds::StartDragMinion);
    if (_animator) _animator->SetTrigger("BigScale");
    _isDragging = true;
}

void Minion::EndDragFromTutorial() {
    if (group) group->blocksRaycasts = true;
    if (gameObject().parent() == _startParent) gameObject().rect.anchoredPosition = _startPosition;
    if (_cell) {
        _cell->SetSiblIndex();
        _cell->DisplayNumber(Index);
    }
    _isDragging = false;
    if (_animator) _animator->SetTrigger("NormalScale");
}

void Minion::OnDrag(PointerEventData& e) {
    if (!CanDrag) return;
    if (scene().events().TouchCount() > 1) {
        CancelDrag(e);
        return;
    }
    gameObject().SetWorldPosition(e.position);
}

void Minion::CancelDrag(PointerEventData& e) {
    // With pointerDrag cleared the event system has no drag target left, so the end steps are run
    // here directly.
    e.pointerDrag = nullptr;
    EndDragSteps();
    SetInitialPos();
    Ref<Minion> self = this;
    // The piece may be merged or destroyed within the half second, hence the Ref that is tested
    // before use.
    Invoke("SetInitialPos", 0.5f, [self] {
        if (self) self->SetInitialPos();
    });
}

void Minion::OnEndDrag(PointerEventData& /*e*/) {
    EndDragSteps();
}

void Minion::EndDragSteps() {
    if (CanDrag) {
        itemBeingDragged = nullptr;
        if (group) group->blocksRaycasts = true;
        if (gameObject().parent() == _startParent) gameObject().rect.anchoredPosition = _startPosition;
        if (_cell) {
            _cell->SetSiblIndex();
            _cell->DisplayNumber(Index);
        }
        if (Map::Instance) {
            Map::Instance->HideAllHighlightedCells();
            Map::Instance->SetSiblIndexToAllCells();
        }
    }
    _isDragging = false;
    if (_animator) _animator->SetTrigger("NormalScale");
}

void Minion::SetInitialPos() {
    gameObject().rect.anchoredPosition = kRestOffset;
}

void Minion::LevelUp() {
    Index += 1;
    MinionsManager* mm = MinionsManager::Instance;
    if (picture) {
        if (mm && Index < mm->RosterSize()) picture->sprite = mm->Sprites[static_cast<std::size_t>(Index)];
        picture->SetEnabled(false);
    }
    // Runs after Index has gone up, so the payout is the new tier's, and before the label below
    // reads _produceCoins.
    ProduceCoins();
    if (_cell) {
        _cell->DisplayNumber(Index);
        _cell->DisplayCoinsProduce(_produceCoins);
    }
    Ref<Image> shown = picture;
    Invoke("ShowPicture", 0.3f, [shown] {
        if (shown) shown->SetEnabled(true);
    });
}

double Minion::ProductionOf(int tier) {
    double base = Engine::GameMath::GetCoinsAmountMinionProduce(tier);
    GameManager* gm = GameManager::Instance;
    // Each gold adds 1% of the base: a base of 3.5 with 20 gold gives 3.5 + 0.035 * 20 = 4.2. The
    // factors below multiply that sum, so double coins makes it 8.4.
    double v = base + base / 100 * (gm ? gm->TotalGold : 0);
    if (Prestige::StarsPrestige::Instance) v *= Prestige::StarsPrestige::Instance->GetXFactor();
    if (DoubleCoinsProduction::Instance && DoubleCoinsProduction::Instance->isActivated) v *= 2;
    // The production boost bought for a ticket.
    if (BoostedProduction::Instance && BoostedProduction::Instance->isActivated)
        v *= BoostedProduction::kProductionFactor;
    if (DiscoBombManager* disco = DiscoBombManager::Instance; disco && disco->EffectEnabled)
        v *= static_cast<double>(disco->MulpliplyProfitFactor);
    if (SimpleVersion::IsEnabled() && Upgrades::UpgradePrestige::Instance)
        v *= Upgrades::UpgradePrestige::Instance->GetIncomeFactor();
    if (RoundBoosterHandler* rounds = RoundBoosterHandler::Instance) {
        // The two round boosters are tested separately and stack: with both active the amount is
        // multiplied by 20.
        if (rounds->CoinsBoosterActivated) v *= 2;
        if (rounds->CoinsBoosterX10Activated) v *= 10;
    }
    return v;
}

void Minion::ProduceCoins() {
    double v = ProductionOf(Index);
    GameManager* gm = GameManager::Instance;
    _produceCoins = v;
    if (gm) gm->AddCoins(v);
    // The same amount that goes to the wallet counts as level points.
    if (Levels::LevelsManager::Instance) Levels::LevelsManager::Instance->AddPoints(v);
    if (_cell) _cell->DisplayCoinsProduce(v);
}

void Minion::PlayRotateAnimation() {
    if (_animator) _animator->SetTrigger("Start");
    _isRotateAnimationPlaying = true;
}

void Minion::StopRotateAnimation() {
    if (_animator) _animator->SetTrigger("Stop");
    _isRotateAnimationPlaying = false;
}

void Minion::PlayBounceAnimation() {
    // A bounce is dropped, not queued, while the rotation flag is set; StopRotateAnimation clears
    // it.
    if (!_isRotateAnimationPlaying && _animator) _animator->SetTrigger("Bounce");
}

void Minion::PlayRotateBounceAnimation() {
    if (!_isRotateAnimationPlaying && _animator) _animator->SetTrigger("BounceRotate");
}

}  // namespace mf
