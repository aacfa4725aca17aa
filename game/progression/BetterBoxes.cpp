#include "game/progression/BetterBoxes.h"

#include "engine/Log.h"
#include "engine/Scene.h"
#include "game/board/Cell.h"
#include "game/board/GameManager.h"
#include "game/board/GameMath.h"
#include "game/board/Minion.h"
#include "game/board/MinionsManager.h"
#include "game/progression/UpgradeWeaponsFingerHelper.h"

namespace mf {

void BetterBoxes::ApplyLoadedLevel() {
    Invoke("SetMinimumMinionLevel", kRaiseAfterCreation, [this] { SetMinimumMinionLevel(); });
    // A stored board brings its cells 12 and up a second later: they are raised once more after it.
    Invoke("SetMinimumMinionLevelWithDelay", kRaiseAfterCreation + kSecondRaiseDelay,
           [this] { SetMinimumMinionLevel(); });
}

void BetterBoxes::OnUpgradeBought() {
    UpgradeBase::OnUpgradeBought();
    AfterLevelStored();
    if (upgradeWeaponsFingerHelper) upgradeWeaponsFingerHelper->OnUpgrade();
}

void BetterBoxes::SetLevel(int level) {
    CurrentLevel = level;
    StoreLevel();
    UpdateLevelText();
    AfterLevelStored();
}

void BetterBoxes::AfterLevelStored() {
    SetMinimumMinionLevel();
    Invoke("SetMinimumMinionLevelWithDelay", kSecondRaiseDelay, [this] { SetMinimumMinionLevel(); });
    if (betterWeaponDisplayIcon) betterWeaponDisplayIcon->OnUpgrade(CurrentLevel);
}

void BetterBoxes::SetMinimumMinionLevel() {
    MinionsManager* mm = MinionsManager::Instance;
    if (!mm || mm->RosterSize() == 0) return;
    int level = CurrentLevel;
    const int top = mm->RosterSize() - 1;
    if (level > top) {
        // Only a level past the roster gets here: its pieces and pictures are the top tier's.
        Log::Write("BetterBoxes: level ", level, " is past the roster; pieces are raised to tier ", top);
        level = top;
    }
    GameManager* gm = GameManager::Instance;
    for (const Ref<Minion>& ref : mm->Minions) {
        Minion* m = ref.Get();
        if (!m || m->gameObject().destroyPending() || m->Index >= level) continue;
        // The piece's base rate leaves CoinsSec at its old tier and comes back at the new one.
        if (gm) {
            gm->AddCoinsSec(-Engine::GameMath::GetCoinsAmountMinionProduce(m->Index));
            gm->AddCoinsSec(Engine::GameMath::GetCoinsAmountMinionProduce(level));
        }
        m->Index = level;
        if (m->picture) m->picture->sprite = mm->Sprites[static_cast<std::size_t>(level)];
        if (Cell* cell = m->GetCell()) cell->DisplayNumber(level);
    }
    mm->OnMinionsUpgraded(level);
}

}  // namespace mf
