/*
 * Clears the board, the wallet and the income for a prestige, partly at once and partly through
 * timers, while a store batch holds the writes together. BeginWipe must come first, because it
 * opens the batch and resets the two step counters that the delayed removals and the coin zeroing
 * count down. Whichever step finishes last triggers the save and the commit. Pausing or quitting
 * completes the remaining steps immediately, while destroying the component mid-wipe rolls the
 * batch back.
 */
#include "game/progression/PrestigeWipe.h"

#include <vector>

#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "game/board/Cell.h"
#include "game/board/Clicker.h"
#include "game/board/GameManager.h"
#include "game/board/GameMath.h"
#include "game/board/Minion.h"
#include "game/board/MinionsManager.h"
#include "game/board/UIManager.h"
#include "game/core/Save.h"
#include "game/events/MagnetMerge.h"
#include "game/events/WeaponBoxManager.h"
#include "game/progression/UpgradesManager.h"

namespace mf::Prestige {

void PrestigeWipe::RemoveAllMinions() {
    MinionsManager* roster = MinionsManager::Instance;
    if (!roster) return;
    // The roster's list is cleared by the wipe, so the pieces are found in the scene.
    std::vector<Minion*> pieces;
    // Pieces are gathered first and destroyed afterwards, so the scene is not changed while it is
    // being walked. Those already marked for destruction are skipped, and their cells are left
    // alone.
    roster->scene().ForEachComponent([&pieces](Component& c) {
        if (auto* m = dynamic_cast<Minion*>(&c); m && !m->gameObject().destroyPending()) pieces.push_back(m);
    });
    for (Minion* m : pieces) {
        if (Cell* cell = m->GetCell()) {
            Cell::HideNumber(cell);
            cell->IsEmpty = true;
        }
        roster->scene().Destroy(&m->gameObject());
    }
}

// The second pass catches pieces that reached the board after the first. Both timers share one
// name, so a single CancelInvoke in FinishWipeNow drops whichever are left.
void PrestigeWipe::RemoveAllMinionsWithDelay() {
    removalsLeft_ = 2;
    auto removal = [this] {
        RemoveAllMinions();
        --removalsLeft_;
        EndWipeWhenStepsDone();
    };
    Invoke("RemoveAllMinionsWithDelay", kFirstRemovalSeconds, removal);
    Invoke("RemoveAllMinionsWithDelay", kSecondRemovalSeconds, removal);
}

void PrestigeWipe::BeginWipe() {
    // A repeated call during a wipe keeps the open batch and the running counters; resetting them
    // could commit before the pending steps are done.
    if (batchOpen_) return;
    // The store is remembered so that commit and rollback reach the same one that began the batch.
    // Without a store the wipe still counts as open, and its closing steps run.
    batchStore_ = services().store;
    if (batchStore_) batchStore_->BeginBatch();
    batchOpen_ = true;
    removalsLeft_ = 0;
    zeroingsLeft_ = 0;
}

// Has to run before ForgetHighestTier, which sets the tier to 0 and would lose this run's result.
// The record only rises: with 12 stored, a run that reached 9 changes nothing.
void PrestigeWipe::StoreHighestMinionLevel() {
    KeyValueStore* store = services().store;
    MinionsManager* roster = MinionsManager::Instance;
    if (!store || !roster) return;
    if (roster->LastUnlockedMinion > store->GetInt(kHighestMinionLevelEvenReached))
        store->SetInt(kHighestMinionLevelEvenReached, roster->LastUnlockedMinion);
}

void PrestigeWipe::ZeroCoinsAndIncome() {
    GameManager* gm = GameManager::Instance;
    if (!gm) return;
    gm->AddCoins(-gm->TotalCoins);
    // Exactly 0 also from a wallet that holds no finite amount.
    gm->TotalCoins = 0;
    // Spending the rate through AddCoinsSec would halve it, not clear it.
    gm->ResetCoinsSec();
}

void PrestigeWipe::PauseMagnet(MagnetMerge* magnet) {
    if (!magnet) magnet = MagnetMerge::Instance;
    if (magnet) magnet->SetMagnetToPauseAfterPrestige();
}

void PrestigeWipe::ForgetHighestTier() {
    if (MinionsManager* roster = MinionsManager::Instance) roster->LastUnlockedMinion = 0;
}

void PrestigeWipe::ResetCoinsUpgrades() {
    if (UpgradesManager* upgrades = UpgradesManager::Instance) upgrades->ResetAllCoinsUpgrades();
}

void PrestigeWipe::ClearRoster() {
    if (MinionsManager* roster = MinionsManager::Instance) roster->Minions.clear();
    if (GameManager* gm = GameManager::Instance) gm->ResetCoinsSec();
}

void PrestigeWipe::ShowZeroCoins() {
    // One character in place (g++ 12 at -O3 misreads the copy of a one-letter literal).
    if (totalCoinsText) totalCoinsText->text.assign(1, '0');
}

// Zeroes repeatedly, so coins that arrive between two ticks are wiped as well. The last tick
// cancels its own timer before it checks whether the whole wipe is done.
void PrestigeWipe::StartCoinsZeroing() {
    zeroingsLeft_ = kZeroings;
    InvokeRepeating("ZeroCoinsAfterPrestige", kZeroingInterval, kZeroingInterval, [this] {
        if (GameManager* gm = GameManager::Instance) {
            gm->TotalCoins = 0;
            gm->CoinsSec = 0;
        }
        ShowZeroCoins();
        if (--zeroingsLeft_ <= 0) CancelInvoke("ZeroCoinsAfterPrestige");
        EndWipeWhenStepsDone();
    });
}

void PrestigeWipe::ResetDrops(Clicker* clicker) {
    if (!clicker) clicker = Clicker::Instance;
    if (clicker) clicker->ResetTimerAfterPrestige();
    if (WeaponBoxManager::Instance) WeaponBoxManager::Instance->StopSpawning();
}

// Called after each removal and each zeroing tick. Both counters must be at 0, so both steps have
// to be started before either can run out, or the batch closes early.
void PrestigeWipe::EndWipeWhenStepsDone() {
    if (batchOpen_ && removalsLeft_ <= 0 && zeroingsLeft_ <= 0) SaveWholePrestige();
}

void PrestigeWipe::FinishWipeNow() {
    // The timers go first, since one firing later would wipe a board and wallet that are already
    // saved.
    CancelInvoke("RemoveAllMinionsWithDelay");
    CancelInvoke("ZeroCoinsAfterPrestige");
    // One pass stands in for both removals, as no new piece can land between them here.
    if (removalsLeft_ > 0) RemoveAllMinions();
    if (zeroingsLeft_ > 0) {
        // The income needs no zeroing at this point, because SaveWholePrestige computes it anew.
        if (GameManager* gm = GameManager::Instance) gm->TotalCoins = 0;
        ShowZeroCoins();
    }
    removalsLeft_ = 0;
    zeroingsLeft_ = 0;
    SaveWholePrestige();
}

void PrestigeWipe::SaveWholePrestige() {
    batchOpen_ = false;
    // The base income follows what the board holds at the end: nothing, or the pieces of crates
    // opened while the wipe ran (the zeroing would leave them earning beside an income of 0).
    if (GameManager* gm = GameManager::Instance) {
        double rate = 0;
        if (MinionsManager* roster = MinionsManager::Instance)
            for (const Ref<Minion>& ref : roster->Minions)
                if (Minion* m = ref.Get(); m && !m->gameObject().destroyPending())
                    rate += Engine::GameMath::GetCoinsAmountMinionProduce(m->Index);
        // Reset before adding, so the sum replaces the old rate instead of growing it; an empty
        // board leaves 0.
        gm->ResetCoinsSec();
        gm->AddCoinsSec(rate);
    }
    // Saving comes before the commit, so whatever it writes to the batched store belongs to the
    // same prestige. A failed save is logged and the commit still goes ahead.
    if (Save* save = Save::Instance; save && !save->SaveToVaultry())
        Log::Line("prestige: the wallet and the board could not be saved with the prestige");
    if (batchStore_ && !batchStore_->CommitBatch())
        Log::Line(
            "prestige: the store refused the prestige; the run before it is what a restart brings back");
    batchStore_ = nullptr;
}

// A paused app may be ended without further notice, so the wipe is completed now. A quit that
// follows finds the batch closed and does not save twice.
void PrestigeWipe::OnApplicationPause(bool paused) {
    if (paused && batchOpen_) FinishWipeNow();
}

void PrestigeWipe::OnApplicationQuit() {
    if (batchOpen_) FinishWipeNow();
}

void PrestigeWipe::OnDestroy() {
    // Torn down without a pause (no app does that; tests may): nothing half of the prestige stays.
    if (batchOpen_ && batchStore_) {
        Log::Line("prestige: the scene went in the middle of a wipe; the prestige is not saved");
        batchStore_->RollbackBatch();
    }
    batchOpen_ = false;
    batchStore_ = nullptr;
}

void ShowButtonEnabled(Button* button, bool enabled) {
    if (!button) return;
    button->interactable = enabled;
    // Enabling sets plain white, so a tint the image had before is not brought back.
    if (auto* image = button->gameObject().GetComponent<Image>())
        image->color = enabled ? Color{1, 1, 1, 1} : Color::Hex(0x7f8c8d);
}

}  // namespace mf::Prestige
