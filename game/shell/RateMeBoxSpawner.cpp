#include "game/shell/RateMeBoxSpawner.h"

#include "engine/Animator.h"
#include "game/board/Cell.h"
#include "game/board/Map.h"
#include "game/minigames/BoardBox.h"
#include "game/shell/RateMe.h"

namespace mf {

void RateMeBoxSpawner::AllowToSpawnWithDelay(int lastUnlockedMinion) {
    lastUnlockedMinionIndex = lastUnlockedMinion;
    if (RateMe::Instance && RateMe::Instance->IsRateButtonPressedBefore()) return;
    // A drop already waiting takes the newer tier; a second wait would drop a second box.
    if (pending_) return;
    pending_ = true;
    Invoke("TryDrop", kDelaySeconds, [this] { TryDrop(); });
}

void RateMeBoxSpawner::DropNow() {
    if (!pending_) return;
    CancelInvoke("TryDrop");
    TryDrop();
}

void RateMeBoxSpawner::TryDrop() {
    if (RateMe::Instance && RateMe::Instance->IsRateButtonPressedBefore()) {
        pending_ = false;
        return;
    }
    if (box_.Get()) {
        // A box is on the board already: this drop is spent.
        pending_ = false;
        return;
    }
    if (!Map::Instance || !Map::Instance->IsFreeCellAvailable()) {
        Invoke("TryDrop", kNoFreeCellRetrySeconds, [this] { TryDrop(); });
        return;
    }
    Cell* cell = BoardBox::PickFreeCell();
    GameObject* box = cell && boxTemplate ? BoardBox::Place(cell, boxTemplate) : nullptr;
    if (!box) {
        Invoke("TryDrop", kCellTakenRetrySeconds, [this] { TryDrop(); });
        return;
    }
    box_ = box;
    pending_ = false;
    if (auto* anim = box->GetComponent<Animator>()) anim->SetTrigger("Bounce");
}

void RateMeBoxSpawner::OnBoxTapped() {
    GameObject* box = box_.Get();
    // Two taps in one frame open the panel once.
    if (!box || box->destroyPending()) return;
    BoardBox::Remove(box);
    box_ = nullptr;
    if (RateMe::Instance) RateMe::Instance->DisplayPanel();
}

}  // namespace mf
