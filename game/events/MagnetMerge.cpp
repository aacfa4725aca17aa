#include "game/events/MagnetMerge.h"

#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "game/board/Cell.h"
#include "game/board/Map.h"
#include "game/board/Minion.h"
#include "game/config/SimpleVersion.h"
#include "game/progression/UpgradeBase.h"

namespace mf {
namespace {

// A piece resting alone in its cell, the kind the magnet may take.
Minion* RestingPiece(const Cell* cell) {
    GameObject* item = cell ? cell->Item() : nullptr;
    if (!item || item->destroyPending()) return nullptr;
    return item->GetComponent<Minion>();
}

bool Alive(const Minion* m) {
    return m && !m->gameObject().destroyPending();
}

}  // namespace

void MagnetMerge::Awake() {
    if (Instance && Instance != this) Log::Line("MagnetMerge: An instance of this singleton already exists.");
    Instance = this;
}

void MagnetMerge::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void MagnetMerge::StartEffect(float t) {
    if (isActivated) return;
    isActivated = true;
    maxPairLogged_ = false;
    StartTries(kTryEverySeconds);
    timer = t;
    if (magnetTimerIndicator && SimpleVersion::IsEnabled()) magnetTimerIndicator->SetActive(true);
}

void MagnetMerge::EndEffect() {
    isActivated = false;
    ShowStopped();
    CancelInvoke("TryToMerge");
    if (magnetTimerIndicator && SimpleVersion::IsEnabled()) magnetTimerIndicator->SetActive(false);
}

void MagnetMerge::StartTries(float interval) {
    CancelInvoke("TryToMerge");
    InvokeRepeating("TryToMerge", kFirstTrySeconds, interval, [this] { TryToMerge(); });
}

void MagnetMerge::ActivateFromVideoWatching() {
    if (!isActivated) {
        StartEffect(kEventBoxSeconds);
        return;
    }
    timer += duration;
    OnLengthened();
}

void MagnetMerge::SetMagnetToPauseAfterPrestige() {
    if (isActivated) StartTries(kTryEverySecondsAfterPrestige);
}

void MagnetMerge::TryToMerge() {
    // One pair at a time: a try while a pair is still drawn together would strand its pieces.
    if (merging_) return;
    std::array<Minion*, 2> pair{};
    if (!GetMinionsPair(pair)) return;
    minionsPair = {pair[0], pair[1]};
    merging_ = true;
    StartCoroutine(MergePair());
}

int MagnetMerge::TopTier() const {
    int top = kTopMergeTier;
    if (betterBoxes && betterBoxes->MaxLevel - 1 < top) top = betterBoxes->MaxLevel - 1;
    return top;
}

bool MagnetMerge::GetMinionsPair(std::array<Minion*, 2>& pair) {
    Map* map = Map::Instance;
    if (!map) return false;
    const int top = TopTier();
    for (Cell* cellA : map->Cells) {
        Minion* a = RestingPiece(cellA);
        if (!a || a->IsDragging()) continue;
        for (Cell* cellB : map->Cells) {
            Minion* b = RestingPiece(cellB);
            if (!b || b == a || b->Index != a->Index || b->IsDragging()) continue;
            // A pair the magnet may not merge is passed over for the next one, so it never stalls
            // the magnet's whole run; said once a run, not at every try.
            if (a->Index >= top) {
                if (!maxPairLogged_) Log::Line("can't merge max minions");
                maxPairLogged_ = true;
                break;
            }
            a->CanDrag = false;
            a->DraggingByMagnet = true;
            b->CanDrag = false;
            b->DraggingByMagnet = true;
            pair = {a, b};
            return true;
        }
    }
    return false;
}

Routine MagnetMerge::MergePair() {
    if (Minion* a = minionsPair[0].Get(); a && Map::Instance)
        Map::Instance->HighlightSelectedCells(a->GetCell(), a->Index);
    co_await WaitForSeconds{kMergeDelaySeconds};

    Minion* a = minionsPair[0].Get();
    Minion* b = minionsPair[1].Get();
    if (Alive(a)) a->EndDragFromTutorial();
    if (Alive(b)) b->EndDragFromTutorial();
    // A player's drag takes its own highlight off when it ends.
    if (Map::Instance && !Minion::itemBeingDragged) Map::Instance->HideAllHighlightedCells();
    Cell* target = Alive(b) ? b->GetCell() : nullptr;
    // A piece that went meanwhile (a prestige, a repair) or a tier that changed (the weapon-tier
    // upgrade raised one of them) leaves nothing to merge: the survivor goes back to the player.
    if (Alive(a) && target && a->Index == b->Index) target->OnDropFromMergeTicket({a, b});
    ReleasePair();
    minionsPair = {};
    merging_ = false;
}

void MagnetMerge::Release(Minion* m) {
    if (!Alive(m) || !m->DraggingByMagnet) return;
    m->CanDrag = true;
    m->DraggingByMagnet = false;
    if (m->IsDragging()) m->EndDragFromTutorial();
    m->SetInitialPos();
}

void MagnetMerge::ReleasePair() {
    Release(minionsPair[0].Get());
    Release(minionsPair[1].Get());
}

void MagnetMerge::Update() {
    TimedTicketBoost::Update();
    if (!merging_ || !isActivated) return;
    Minion* a = minionsPair[0].Get();
    Minion* b = minionsPair[1].Get();
    if (!Alive(a) || !Alive(b)) return;
    // The scripted drag starts before the first step, so the piece remembers its resting place.
    if (!a->IsDragging()) a->StartDragFromTutorial();
    GameObject& moving = a->gameObject();
    moving.SetWorldPosition(
        Lerp(moving.WorldPosition(), b->gameObject().WorldPosition(), 2 * time().deltaTime));
}

}  // namespace mf
