/*
 * Puts pieces into a board cell, merges or swaps them there, and keeps the cell's empty flag,
 * number badge and income text in step with what it holds. A drop by hand goes through OnDrop,
 * while the merge ticket and the tutorial have entry points of their own; they share PlaceInto and
 * PlayFusion. Occupancy is held twice, in the IsEmpty flag and in the child objects, so code that
 * moves a piece must free the old cell itself. FixEmptyCell repeatedly compares the two and
 * repairs a cell where they disagree, and RemoveDoubleMinionInCell thins out a cell that ended up
 * with two pieces.
 */
#include "game/board/Cell.h"

#include <charconv>

#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "game/board/CellNumberColor.h"
#include "game/board/GameManager.h"
#include "game/board/GameMath.h"
#include "game/board/Map.h"
#include "game/board/Minion.h"
#include "game/board/MinionsManager.h"
#include "game/board/SoundManager.h"
#include "game/core/ShortAmount.h"
#include "game/events/MagnetMerge.h"
#include "game/shell/TutorialManager.h"

namespace mf {
namespace {

Minion* PieceOf(GameObject* o) {
    return o ? o->GetComponent<Minion>() : nullptr;
}

// Reads the cell from the object hierarchy, not from the cell recorded on the piece. Null when the
// piece has no parent or its parent is not a cell; m itself must not be null.
Cell* CellOf(const Minion* m) {
    GameObject* parent = m->gameObject().parent();
    return parent ? parent->GetComponent<Cell>() : nullptr;
}

void PlayCue(Sounds s) {
    if (SoundManager::Instance) SoundManager::Instance->PlaySound(s);
}

}  // namespace

void Cell::Start() {
    InvokeRepeating("FixEmptyCell", 2.0f, 2.0f, [this] { FixEmptyCell(); });
}

// A lock wins over everything. Until the tutorial is finished an unlocked cell counts as empty
// even with a piece on it, so during that time OnDrop relies on the IsEmpty flag alone.
bool Cell::IsReallyEmpty() const {
    if (locked_) return false;
    if (!TutorialManager::TutorialFinished()) return true;
    return !HasOccupant() && !Reserved();
}

void Cell::SetLocked(bool locked) {
    locked_ = locked;
    // Locked, the cell takes nothing; opened, it takes a drop unless a piece is on it or on its way.
    IsEmpty = !locked && !HasOccupant() && !Reserved() && gameObject().activeSelf();
}

void Cell::SetShown(bool shown) {
    gameObject().SetActive(shown);
    IsEmpty = shown && !locked_ && !HasOccupant() && !Reserved();
}

// Finds the occupant by elimination: with exactly one child beyond the fixed elements, it is the
// child that is none of them. A cell holding two pieces therefore answers null, just like an empty
// one, and the result need not be a piece.
GameObject* Cell::Item() const {
    const GameObject& o = gameObject();
    if (o.childCount() != kFixedElements + 1) return nullptr;
    for (int i = 0; i < o.childCount(); ++i) {
        GameObject* c = o.child(i);
        if (c != SelectedGO && c != FusionGO && c != &CoinsProduce->gameObject() &&
            c != &NumberImage->gameObject())
            return c;
    }
    return nullptr;
}

Minion* Cell::FirstPiece(int skip) const {
    Minion* found[2] = {};
    if (skip < 0 || skip > 1) {
        // Past the second piece: walk on until the one asked for.
        const GameObject& o = gameObject();
        for (int i = 0; i < o.childCount(); ++i)
            if (Minion* m = PieceIn(o.child(i)))
                if (skip-- == 0) return m;
        return nullptr;
    }
    // For skip 1 two pieces are gathered and the second is returned; with a single piece in the
    // cell that entry is still null.
    FirstPieces(found, skip + 1);
    return found[skip];
}

Minion* Cell::PieceIn(GameObject* c) const {
    const GameObject* number = NumberImage ? &NumberImage->gameObject() : nullptr;
    const GameObject* popup = CoinsProduce ? &CoinsProduce->gameObject() : nullptr;
    // The cell's own four elements hold no piece: only the others are asked for one.
    if (c->destroyPending() || c == SelectedGO || c == FusionGO || c == number || c == popup) return nullptr;
    return c->GetComponent<Minion>();
}

int Cell::FirstPieces(Minion** out, int want) const {
    // One walk for up to `want` pieces: the check for a doubled cell runs for every cell often.
    const GameObject& o = gameObject();
    int n = 0;
    for (int i = 0; i < o.childCount() && n < want; ++i)
        if (Minion* m = PieceIn(o.child(i))) out[n++] = m;
    return n;
}

// Moves only the piece: parent, resting position and recorded cell. The empty flags and badges of
// both cells are left to the caller.
void Cell::PlaceInto(Minion* m, Cell* cell) {
    GameObject& o = m->gameObject();
    o.SetParent(&cell->gameObject());
    o.rect.anchoredPosition = Minion::kRestOffset;
    m->SetCell(cell);
}

void Cell::OnDrop(PointerEventData& /*e*/) {
    Minion* d = Minion::itemBeingDragged;
    if (!d || locked_) return;
    PlayCue(Sounds::PutMinionIntoCell);
    // Taken before any move, because PlaceInto changes the parent and the source cell could no
    // longer be found from it.
    Cell* origin = CellOf(d);
    MinionsManager* mm = MinionsManager::Instance;
    int rosterSize = mm ? mm->RosterSize() : 0;

    if (GameObject* item = Item()) {
        Minion* p = PieceOf(item);
        if (!p) return;
        // The top tier cannot merge: in a roster of 10, two pieces of index 8 merge, but two of
        // index 9 swap. Without a manager the size is 0 and nothing merges. A piece dropped back
        // on its own cell is p itself, so it takes the swap path and returns to its resting place.
        bool mergeable = p != d && p->Index == d->Index && p->Index < rosterSize - 1;
        if (!mergeable) {
            // A piece the magnet is moving must not be swapped away, so the drop is refused before
            // either piece has moved.
            if (d->DraggingByMagnet || p->DraggingByMagnet) return;
            PlaceInto(d, this);
            if (origin) {
                PlaceInto(p, origin);
                origin->DisplayNumber(p->Index);
            }
            // DisplaySelected and HideSelected look for the piece at this child index, so each
            // placed piece is moved to it.
            d->gameObject().SetSiblingIndex(kOccupantSlot);
            p->gameObject().SetSiblingIndex(kOccupantSlot);
            DisplayStaticCoinsProduce();
            if (origin) origin->DisplayStaticCoinsProduce();
            return;
        }
        bool magnet = MagnetMerge::Instance && MagnetMerge::Instance->isActivated;
        if (magnet && (d->DraggingByMagnet || p->DraggingByMagnet)) {
            if (d->DraggingByMagnet) Log::Info("m1.DraggingByMagnet");
            if (p->DraggingByMagnet) Log::Info("m2.DraggingByMagnet");
            return;
        }
        // Told first, while p still exists and d has not yet levelled up. The dragged piece
        // survives the merge; the one that was lying in the cell is destroyed.
        if (mm) mm->OnMinionMerged(p);
        if (origin) origin->IsEmpty = true;
        scene().Destroy(&p->gameObject());
        d->gameObject().SetParent(&gameObject());
        d->gameObject().rect.anchoredPosition = Minion::kRestOffset;
        d->LevelUp();
        d->ProduceCoins();
        d->SetCell(this);
        StartCoroutine(PlayFusion());
        d->gameObject().SetSiblingIndex(kOccupantSlot);
        // FirstPiece passes over objects awaiting destruction, so the income shown is that of the
        // levelled piece and not of the one just merged away.
        DisplayStaticCoinsProduce();
        HideNumber(origin);
    } else {
        // Item is also null for a cell with more than one extra child, so both the flag and the
        // real contents are asked before the piece is let in.
        if (!IsEmpty || !IsReallyEmpty()) return;
        if (origin) {
            origin->IsEmpty = true;
            HideNumber(origin);
        }
        PlaceInto(d, this);
        IsEmpty = false;
        DisplayNumber(d->Index);
        d->gameObject().SetSiblingIndex(kOccupantSlot);
        DisplayStaticCoinsProduce();
    }
    // Half a second later the cell the piece ended in is checked for a second piece.
    if (Cell* now = d->GetCell()) now->RemoveDoubleMinionInCellWithDelay(0.5f);
}

// Takes the zero-based index and shows it plus one: in a roster of 10, index 3 reads "4" and index
// 9 reads the localized "max".
void Cell::DisplayNumber(int number) {
    if (!NumberImage) return;
    NumberImage->gameObject().SetActive(true);
    MinionsManager* mm = MinionsManager::Instance;
    if (NumberText) {
        if (mm && number + 1 == mm->RosterSize()) {
            NumberText->SetText(Localization::Text(services().localization, "max"));
        } else {
            auto r = std::to_chars(scratch_, scratch_ + sizeof scratch_, number + 1);
            NumberText->SetText(std::string_view(scratch_, static_cast<std::size_t>(r.ptr - scratch_)));
        }
    }
    // Remembered so that FixEmptyCell can spawn the same tier again if the piece is lost.
    MinionIndex = number;
    if (Engine::CellNumberColor::Instance)
        NumberImage->sprite = Engine::CellNumberColor::Instance->GetSprite(number);
    // Uses the income stored last, which may belong to the previous occupant; OnDrop follows with
    // DisplayStaticCoinsProduce to bring it up to date.
    if (StaticCoinsProduceText)
        StaticCoinsProduceText->SetText(ShortAmountText(produceCoinsValue, scratch_, sizeof scratch_));
}

void Cell::HideNumber(Cell* cell) {
    if (cell && cell->NumberImage) cell->NumberImage->gameObject().SetActive(false);
}

// Reads the income from the first piece in the cell, so the piece must already be placed. With no
// piece the stored value and the text stay as they were.
void Cell::DisplayStaticCoinsProduce() {
    Minion* m = FirstPiece();
    if (!m) {
        Log::Line("NULL!");
        return;
    }
    produceCoinsValue = m->GetProduceCoinsValue();
    if (StaticCoinsProduceText)
        StaticCoinsProduceText->SetText(ShortAmountText(produceCoinsValue, scratch_, sizeof scratch_));
}

// The piece is looked up when the delay ends, so the text reflects whatever occupies the cell by
// then.
void Cell::DisplayStaticCoinsProduceWithDelay() {
    Invoke("DisplayStaticCoinsProduce", 0.5f, [this] { DisplayStaticCoinsProduce(); });
}

void Cell::DisplayCoinsProduce(double value) {
    produceCoinsValue = value;
    // The short form: the amount has to fit inside the cell at every tier.
    std::string_view text = ShortAmountText(value, scratch_, sizeof scratch_);
    if (CoinsProduce) CoinsProduce->DisplayProduceCoins(text);
    if (StaticCoinsProduceText) StaticCoinsProduceText->SetText(text);
}

void Cell::DisplaySelected() {
    if (SelectedGO) SelectedGO->SetActive(true);
    GameObject& o = gameObject();
    if (o.childCount() > kOccupantSlot)
        if (Minion* m = PieceOf(o.child(kOccupantSlot))) m->PlayRotateAnimation();
}

void Cell::HideSelected() {
    if (SelectedGO) SelectedGO->SetActive(false);
    GameObject& o = gameObject();
    int n = o.childCount();
    // The rotation is stopped only while the cell has 5 to 7 children; outside that range just the
    // highlight is hidden.
    if (n >= 5 && n <= 7)
        if (Minion* m = PieceOf(o.child(kOccupantSlot))) m->StopRotateAnimation();
}

void Cell::SetSiblIndex() {
    gameObject().SetSiblingIndex(CellIndex);
}

// Runs as a coroutine, so the merge that starts it carries on while the effect stays visible for
// 0.4 s.
Routine Cell::PlayFusion() {
    if (!FusionGO) co_return;
    FusionGO->SetActive(true);
    if (auto* anim = FusionGO->GetComponent<Animator>()) anim->SetTrigger("Start");
    co_await WaitForSeconds{0.4f};
    FusionGO->SetActive(false);
}

void Cell::RemoveDoubleMinionInCell(Cell* cell) {
    if (!cell) return;
    Minion* pieces[2] = {};
    if (cell->FirstPieces(pieces, 2) < 2) return;
    Minion* a = pieces[0];
    Minion* b = pieces[1];
    // The higher tier stays: of indices 3 and 5, the 3 goes. On a tie the earlier child goes. One
    // call removes at most one piece.
    Minion* lower = b->Index < a->Index ? b : a;
    // The removed piece leaves the board, so its base income leaves the rate too.
    if (GameManager::Instance)
        GameManager::Instance->AddCoinsSec(-Engine::GameMath::GetCoinsAmountMinionProduce(lower->Index));
    cell->scene().Destroy(&lower->gameObject());
}

void Cell::RemoveDoubleMinionInCellWithDelay(float seconds) {
    Invoke("RemoveDoubleMinionInCell", seconds, [this] { RemoveDoubleMinionInCell(this); });
}

void Cell::FixEmptyCell() {
    if (IsEmpty) return;
    // A locked or hidden cell is off the board: freeing it would let drops land out of reach.
    if (locked_ || !gameObject().activeSelf()) return;
    // The cell looks empty until its piece lands; freeing it now would let a second piece in.
    if (Reserved()) return;
    Minion* dragged = Minion::itemBeingDragged;
    // While the player drags this cell's own piece, a missing occupant is normal and must not be
    // repaired.
    if (!dragged || dragged->GetCell() != this) {
        bool badgeShown = NumberImage && NumberImage->gameObject().activeSelf();
        if (!badgeShown) {
            // No badge and no occupant: only the flag is stale, so the cell is freed.
            if (!HasOccupant()) IsEmpty = true;
            RemoveDoubleMinionInCell(this);
        } else if (!HasOccupant() && !FirstPiece()) {
            // The badge still names a tier but no piece is there, so the piece was lost. A new one
            // of the remembered index is spawned in its place.
            Log::Write("FIX EMPTY CELL BUG. CELL #", CellIndex);
            IsEmpty = true;
            if (MinionsManager::Instance)
                MinionsManager::Instance->SpawnMinionExecute(this, nullptr, MinionIndex, 0);
        }
    }
    RemoveDoubleMinionInCell(this);
}

void Cell::OnDropFromMergeTicket(std::array<Minion*, 2> minionsPair) {
    Minion* a = minionsPair[0];
    Minion* b = minionsPair[1];
    MinionsManager* mm = MinionsManager::Instance;
    int rosterSize = mm ? mm->RosterSize() : 0;
    // Both indices are checked before anything changes, so a refused pair is left untouched.
    // Without a manager the size is 0 and every index from 0 up is refused.
    if ((a && a->Index >= rosterSize) || (b && b->Index >= rosterSize)) return;
    if (!a) {
        Log::Line("MinionsPair[0] IS NULL!!!");
        return;
    }
    if (mm) mm->OnMinionMerged(a);
    if (Cell* old = a->GetCell()) {
        old->IsEmpty = true;
        HideNumber(old);
    }
    PlaceInto(a, this);
    a->LevelUp();
    StartCoroutine(PlayFusion());
    // Held as a Ref because the piece may be destroyed during the half second; it then reads null
    // and the step is skipped.
    Ref<Minion> keep = a;
    Invoke("OccupantSlot", 0.5f, [keep] {
        if (keep) keep->gameObject().SetSiblingIndex(kOccupantSlot);
    });
    a->CanDrag = true;
    if (b) {
        Cell* bCell = b->GetCell();
        // The second piece is destroyed only if it really sits in the occupant slot of its
        // recorded cell. A null second piece does not stop the first from levelling up.
        if (bCell && bCell->gameObject().childCount() > kOccupantSlot)
            if (Minion* slot = PieceOf(bCell->gameObject().child(kOccupantSlot)); slot && slot == b)
                scene().Destroy(&b->gameObject());
    }
    RemoveDoubleMinionInCell(a->GetCell());
    a->DraggingByMagnet = false;
}

void Cell::OnDropFromTutorial() {
    MinionsManager* mm = MinionsManager::Instance;
    if (!mm) return;
    Minion* first = nullptr;
    Minion* second = nullptr;
    // Picks the first two live pieces in the manager's list, passing over entries whose piece is
    // gone. The first is kept and levelled.
    for (auto& r : mm->Minions) {
        if (!r) continue;
        if (!first) {
            first = r.Get();
        } else {
            second = r.Get();
            break;
        }
    }
    if (!first || !second || first->Index > 503 || second->Index > 503) return;
    mm->OnMinionMerged(second);
    if (Cell* old = first->GetCell()) {
        old->IsEmpty = true;
        HideNumber(old);
    }
    // Must come before PlaceInto: with first added, the cell would hold two extra children and
    // Item would answer null, leaving the old piece in place.
    if (Item() && Item() != &first->gameObject()) scene().Destroy(Item());
    PlaceInto(first, this);
    first->LevelUp();
    StartCoroutine(PlayFusion());
}

}  // namespace mf
