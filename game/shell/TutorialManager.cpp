/*
 * Guides a new player through a first merge and then hands the game over, as a chain of steps kept
 * in currentStep and in the store so that a restart can resume it. AwakeSingleton settles the
 * step, and Start then sets the scene for it. Next on the welcome places two pieces and opens the
 * merging lesson; a merge starts the film, and the end of the film leads to FinishNow. Update
 * moves an idle player on with a timer. The handlers of player actions test the step they belong
 * to, so a call at another step does nothing.
 */
#include "game/shell/TutorialManager.h"

#include "engine/AnalyticsSdk.h"
#include "engine/Animator.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Services.h"
#include "engine/Tween.h"
#include "engine/UI.h"
#include "game/ads/AdsManager.h"
#include "game/ads/MediationManager.h"
#include "game/board/Cell.h"
#include "game/board/Clicker.h"
#include "game/board/Map.h"
#include "game/board/MapSettings.h"
#include "game/board/Minion.h"
#include "game/board/MinionsManager.h"
#include "game/board/SoundManager.h"
#include "game/board/UIManager.h"
#include "game/boosts/UnlockCellForVideo.h"
#include "game/config/SimpleVersion.h"
#include "game/core/Save.h"
#include "game/core/StoredNumber.h"
#include "game/shell/TutorialAnimationPanel.h"

namespace mf {
namespace {

constexpr const char* kStepKey = "TutorialStep";

// A piece can still be reachable while its object waits to be destroyed, so a null test alone is
// not enough.
bool Alive(const Minion* m) {
    return m && !m->gameObject().destroyPending();
}

// A cell the tutorial may put a piece on: open, on the board, nothing on it or on its way.
bool TakesTutorialPiece(const Cell* cell) {
    return cell && !cell->Locked() && cell->gameObject().activeSelf() && cell->CanRestorePiece();
}

}  // namespace

// Settles currentStep before Start switches on it. A missing key, a value of another type and an
// int are told apart, because only the first two need to ask whether a saved game exists. Without
// a store the step keeps its initial value.
void TutorialManager::AwakeSingleton() {
    KeyValueStore* store = services().store;
    if (!store) return;
    if (!store->HasKey(kStepKey)) {
        // Every save written before the step was stored, and every imported old save file, belongs
        // to a player who has played: the tutorial would put its pieces over theirs.
        if (Save::StoredGameExists(*store, services().dataDir)) {
            Log::Line(
                "TutorialManager: a saved game without a tutorial step; the tutorial counts as finished");
            SetStep(TutorialStep::Finished);
            return;
        }
        // A new player; stored at once, so a restart during the welcome is still a new player.
        SetStep(TutorialStep::Welcome);
        return;
    }
    int stored = 0;
    bool damaged = store->TypeOf(kStepKey) != KeyValueStore::Type::Int;
    if (!damaged) {
        stored = store->GetInt(kStepKey);
    } else {
        // A step of another type (a float, a text, an empty value) is read as the other keys are:
        // its value where it has one (logged). One without a value, or that reads as the welcome,
        // is a new player's only when there is no saved game: a returning player with coins and
        // pieces is never sent back to the first step.
        std::optional<KeyValueStore::Entry> entry = store->Get(kStepKey);
        // Tested apart from the number itself: ReadStoredInt falls back to 0 here, so its result
        // alone cannot tell a stored 0 from an entry with nothing to read.
        bool hasValue = entry && (entry->type == KeyValueStore::Type::Float ||
                                  ReadStoredNumber(entry->textValue, NumberConventions{}).has_value());
        stored = ReadStoredInt(*store, kStepKey, 0);
        if ((!hasValue || stored == static_cast<int>(TutorialStep::Welcome)) &&
            Save::StoredGameExists(*store, services().dataDir)) {
            Log::Write(
                "TutorialManager: the stored step is no int and a saved game exists; the tutorial "
                "counts as finished");
            SetStep(TutorialStep::Finished);
            return;
        }
    }
    // The range is checked before the cast, because a number outside it would match no case in
    // Start. Finished is the highest step accepted.
    if (stored < 0 || stored > static_cast<int>(TutorialStep::Finished)) {
        Log::Write("TutorialManager: stored step ", stored, " is no step; the tutorial counts as finished");
        SetStep(TutorialStep::Finished);
        return;
    }
    // A damaged step is stored again as the int it was read as.
    if (damaged) SetStep(static_cast<TutorialStep>(stored));
    currentStep = static_cast<TutorialStep>(stored);
}

// Moves the step in memory even when there is no store, so the tutorial still runs but cannot be
// resumed. Messages and _timer are left to the callers.
void TutorialManager::SetStep(TutorialStep step) {
    currentStep = step;
    if (KeyValueStore* store = services().store) store->SetInt(kStepKey, static_cast<int>(step));
}

// Gives the index of the first active message in stepsGO, or -1 when none is showing.
int TutorialManager::MessageShown() const {
    for (std::size_t i = 0; i < stepsGO.size(); ++i)
        if (stepsGO[i] && stepsGO[i]->activeSelf()) return static_cast<int>(i);
    return -1;
}

bool TutorialManager::NextShown() const {
    return _isTutorialActive && currentStep == TutorialStep::Welcome && NextButton &&
           NextButton->IsClickable();
}

// Brings the scene into line with the step that AwakeSingleton settled. The guided cases break and
// go on to the hiding at the bottom; the finished case returns before it, as its player needs the
// whole screen.
void TutorialManager::Start() {
    switch (currentStep) {
        case TutorialStep::Welcome:
            _isTutorialActive = true;
            ShowMessage(kWelcomeMessage, true);
            SendStepEvent("01_welcome");
            break;
        case TutorialStep::TapToOpenCrates:
            _isTutorialActive = true;
            // OnClick_Next passes through this step within a single call, so a game found here
            // goes straight on to the merging lesson.
            OnSecondCrateUnlock();
            break;
        case TutorialStep::LetsDoItAgain:
            // Never entered by the flow; left alone it would be a tutorial with no message and no
            // way on. It resumes as step 1 does.
            Log::Line("TutorialManager: stored step 2 resumes as step 1");
            _isTutorialActive = true;
            OnSecondCrateUnlock();
            break;
        case TutorialStep::IdenticalCanBeMerged:
            _isTutorialActive = true;
            // A restart right after the merge: the merged piece is on the board.
            Invoke("CheckMergedPiece", kResumeCheckSeconds, [this] {
                // The step is tested again because the player may have merged during the delay.
                // After that, any living piece with an Index above 0 is taken as proof that the
                // merge was made before the restart.
                if (currentStep != TutorialStep::IdenticalCanBeMerged || !MinionsManager::Instance) return;
                for (const Ref<Minion>& ref : MinionsManager::Instance->Minions)
                    if (Alive(ref.Get()) && ref->Index > 0) {
                        OnMinionsMerged();
                        return;
                    }
            });
            OnSecondCrateUnlock();
            if (Clicker::Instance) Clicker::Instance->StartTimer();
            break;
        case TutorialStep::DisplayAnimation:
        case TutorialStep::RepeatedlyTapDoDrop:
            _isTutorialActive = true;
            // OnMinionsMerged accepts only this step, so the step is set back first; the call then
            // stores DisplayAnimation again and the film runs from its start.
            SetStep(TutorialStep::IdenticalCanBeMerged);
            OnMinionsMerged();
            break;
        case TutorialStep::WaitingBeforeShop:
        case TutorialStep::OpenTheShop:
        case TutorialStep::UseYourCoins:
            // Past the merging lesson: handed over as a finished game is (the shortcuts, the
            // locked cells and the rest come with it).
            Log::Write("TutorialManager: stored step ", static_cast<int>(currentStep),
                       " is past the lesson; the game is handed over");
            // Stored before falling through, so the next launch enters the finished case directly.
            SetStep(TutorialStep::Finished);
            [[fallthrough]];
        case TutorialStep::Finished:
            _isTutorialActive = false;
            if (Clicker::Instance) Clicker::Instance->StartTimer();
            if (AdsManager::Instance) AdsManager::Instance->OnFinishTutorial();
            HandOverSimpleVersion();
            Invoke("ShowTopWithDelay", kShowTopSeconds, [this] { ShowTopGroups(); });
            return;
    }
    // A guided player sees the board and the guide only.
    if (TopUI) TopUI->SetActive(false);
    if (UIManager* ui = UIManager::Instance) {
        if (ui->TotalCoinsGO) ui->TotalCoinsGO->SetActive(false);
        if (ui->MinionsCollectionButton) ui->MinionsCollectionButton->SetActive(false);
    }
    for (GameObject* o : HiddenUntilHandOver)
        if (o) o->SetActive(false);
    if (SimpleVersion* simple = SimpleVersion::Instance; simple && simple->Enabled) simple->HideForTutorial();
}

// _timer counts the seconds since the player last got somewhere: OnClick_Next, OnSecondCrateUnlock
// and OnMinionsMerged set it back to 0.
void TutorialManager::Update() {
    if (!_isTutorialActive || currentStep >= TutorialStep::RepeatedlyTapDoDrop) return;
    _timer += time().deltaTime;
    if (currentStep == TutorialStep::Welcome && _timer > kAutoNextSeconds) {
        OnClick_Next();
    } else if (currentStep == TutorialStep::IdenticalCanBeMerged && _timer > kAutoMergeSeconds &&
               !_autoMergeStarted && !Minion::itemBeingDragged) {
        // Tried again each frame until StartAutoMerge finds a pair and sets _autoMergeStarted, so
        // a board without a pair only delays it. A piece in the player's hand holds it back too.
        StartAutoMerge();
    }
}

void TutorialManager::ShowMessage(int index, bool shown) {
    // An index past the end is ignored, so a scene with fewer messages still runs through the
    // steps.
    if (index < 0 || index >= static_cast<int>(stepsGO.size())) return;
    if (GameObject* message = stepsGO[static_cast<std::size_t>(index)]) message->SetActive(shown);
}

void TutorialManager::PlaySpeech(int index) {
    if (index < 0 || index >= static_cast<int>(stepsGO.size())) return;
    GameObject* message = stepsGO[static_cast<std::size_t>(index)];
    if (!message) return;
    if (auto* anim = message->GetComponent<Animator>()) anim->SetTrigger("ShowSpeech");
}

void TutorialManager::OnClick_Next() {
    // Once, and only on the welcome.
    if (!_isTutorialActive || currentStep != TutorialStep::Welcome) return;
    _timer = 0;
    // Stored before the pieces are placed: a game stopped in between resumes in the lesson, not at
    // the welcome, where Next would place pieces a second time.
    SetStep(TutorialStep::TapToOpenCrates);
    ShowMessage(kWelcomeMessage, false);
    SpawnWelcomePieces();
    OnSecondCrateUnlock();
    // Sent for the automatic Next as well, since Update goes through this method.
    SendStepEvent("02_click_next");
}

// Chooses both cells first and fills them afterwards. The first pass takes the wanted cells that
// are free, the second finds a substitute for each one that is not: with the first wanted cell
// taken and the second free, only chosen[0] is searched for.
void TutorialManager::SpawnWelcomePieces() {
    MinionsManager* mm = MinionsManager::Instance;
    Map* map = Map::Instance;
    if (!mm || !map) {
        Log::Line("TutorialManager: no roster or board; the welcome's pieces are not placed");
        return;
    }
    // Cells 1 and 2 when they are free, otherwise the first free cells: never over a piece.
    Cell* chosen[2] = {nullptr, nullptr};
    const int wanted[2] = {kFirstPieceCell, kSecondPieceCell};
    for (int i = 0; i < 2; ++i) {
        auto index = static_cast<std::size_t>(wanted[i]);
        if (index < map->Cells.size() && TakesTutorialPiece(map->Cells[index])) chosen[i] = map->Cells[index];
    }
    for (int i = 0; i < 2; ++i) {
        if (chosen[i]) continue;
        // A chosen cell is still empty at this point and would pass TakesTutorialPiece again, so
        // the comparison with both choices is what keeps the two pieces on different cells.
        for (Cell* cell : map->Cells)
            if (TakesTutorialPiece(cell) && cell != chosen[0] && cell != chosen[1]) {
                chosen[i] = cell;
                break;
            }
    }
    int placed = 0;
    for (Cell* cell : chosen) {
        if (!cell) continue;
        mm->SpawnMinionExecute(cell, nullptr, 0, 0);
        ++placed;
    }
    if (placed < 2)
        Log::Write("TutorialManager: the board has room for ", placed, " of the welcome's two pieces");
    PlaySpeech(kMergeMessage);
}

// Opens the merging lesson, both after Next and when a stored step resumes it. From
// DisplayAnimation on it does nothing, so a late call cannot pull the player back.
void TutorialManager::OnSecondCrateUnlock() {
    if (IsFinished() || currentStep >= TutorialStep::DisplayAnimation) return;
    _timer = 0;
    SetStep(TutorialStep::IdenticalCanBeMerged);
    ShowMessage(kAgainMessage, false);
    ShowMessage(kMergeMessage, true);
    if (MinionsManager* mm = MinionsManager::Instance)
        for (const Ref<Minion>& ref : mm->Minions)
            if (Alive(ref.Get())) ref->CanDrag = true;
    PlaySpeech(kMergeMessage);
    // Cleared on each entry so that the automatic merge can run in this round of the lesson.
    _autoMergeStarted = false;
    _minionsWithTimerMerged = false;
    StartFingerDemonstration();
}

void TutorialManager::StartFingerDemonstration() {
    // The earlier repeat is dropped first, so entering the lesson again does not leave two of them
    // moving the finger.
    CancelInvoke("PlayMergeFingerAnimation");
    InvokeRepeating("PlayMergeFingerAnimation", kFingerFirstSeconds, kFingerEverySeconds,
                    [this] { PlayMergeFingerAnimation(); });
}

void TutorialManager::StopFingerDemonstration() {
    // The repeat is cancelled before the finger is looked at; otherwise its next turn would show
    // the finger again. The move in flight is killed before the finger is hidden.
    CancelInvoke("PlayMergeFingerAnimation");
    if (!MergeFinger) return;
    scene().tweens().Kill(MergeFinger);
    MergeFinger->SetActive(false);
}

// Takes the first two living pieces that sit on a cell, in roster order. With just one such piece
// it returns false but leaves `first` set, so callers must go by the result and not by the
// pointers.
bool TutorialManager::FirstTwoPieces(Minion*& first, Minion*& second) const {
    first = second = nullptr;
    MinionsManager* mm = MinionsManager::Instance;
    if (!mm) return false;
    for (const Ref<Minion>& ref : mm->Minions) {
        Minion* m = ref.Get();
        if (!Alive(m) || !m->GetCell()) continue;
        if (!first) {
            first = m;
        } else {
            second = m;
            return true;
        }
    }
    return false;
}

void TutorialManager::PlayMergeFingerAnimation() {
    if (!MergeFinger) return;
    Minion* a = nullptr;
    Minion* b = nullptr;
    // With fewer than two pieces the finger is only hidden; the repeat goes on and shows it again
    // once there are two.
    if (!FirstTwoPieces(a, b)) {
        MergeFinger->SetActive(false);
        return;
    }
    Vec2 pa = a->gameObject().WorldPosition();
    Vec2 pb = b->gameObject().WorldPosition();
    // The finger goes from left to right whatever the roster order: pieces at x = 300 and x = 100
    // give a move from 100 to 300. Positions are read at each turn, so it follows pieces that were
    // moved.
    Vec2 from = pa.x <= pb.x ? pa : pb;
    Vec2 to = pa.x <= pb.x ? pb : pa;
    const Vec2 offset{kFingerOffset, -kFingerOffset};
    Tweens& tweens = scene().tweens();
    tweens.Kill(MergeFinger);
    MergeFinger->SetActive(true);
    MergeFinger->SetWorldPosition(from + offset);
    tweens.Move(MergeFinger, to + offset, kFingerMoveSeconds);
}

// Merges a pair for a player who has waited too long: it picks the pair, locks it against other
// movers, slides the second piece onto the first and leaves the merge itself to EndAutoMerge after
// a delay.
void TutorialManager::StartAutoMerge() {
    MinionsManager* mm = MinionsManager::Instance;
    if (!mm) return;
    // The first pair of one tier that nothing else moves: a pair of two tiers would never merge.
    Minion* first = nullptr;
    Minion* second = nullptr;
    // Each piece is compared with the later ones only, so a pair is met once. With Index values 0,
    // 1, 1 the first piece finds no partner and the second and third are taken.
    for (std::size_t i = 0; i < mm->Minions.size() && !second; ++i) {
        Minion* a = mm->Minions[i].Get();
        if (!Alive(a) || !a->GetCell() || a->IsDragging() || a->DraggingByMagnet) continue;
        for (std::size_t j = i + 1; j < mm->Minions.size(); ++j) {
            Minion* b = mm->Minions[j].Get();
            if (!Alive(b) || !b->GetCell() || b->IsDragging() || b->DraggingByMagnet || b->Index != a->Index)
                continue;
            first = a;
            second = b;
            break;
        }
    }
    // The highest tier has nothing to merge into: with a roster of 10, a pair at Index 9 is
    // refused and one at 8 goes ahead. Returning before _autoMergeStarted is set lets Update try
    // again.
    if (!first || !second || first->Index >= mm->RosterSize() - 1) return;
    _autoMergeStarted = true;
    _autoFirst = first;
    _autoSecond = second;
    // CanDrag is cleared against the player's hand, and DraggingByMagnet marks the pieces as
    // already being moved, the same mark the search above skips. EndAutoMerge must undo both.
    first->CanDrag = false;
    second->CanDrag = false;
    first->DraggingByMagnet = true;
    second->DraggingByMagnet = true;
    StopFingerDemonstration();
    scene().tweens().Move(&second->gameObject(), first->gameObject().WorldPosition(), kAutoMergeMoveSeconds);
    Invoke("AutoMerge", kAutoMergeAfterSeconds, [this] {
        if (_minionsWithTimerMerged) return;
        _minionsWithTimerMerged = true;
        EndAutoMerge(true);
    });
}

// The one way out of an automatic merge. The timer passes true to complete it; OnMinionsMerged and
// FinishNow pass false to release the pair unmerged. With no pair held, the loop has nothing to
// release.
void TutorialManager::EndAutoMerge(bool merge) {
    CancelInvoke("AutoMerge");
    Minion* first = _autoFirst.Get();
    Minion* second = _autoSecond.Get();
    // Cleared before the merge below, so that if the drop leads back here through OnMinionsMerged,
    // no pair is found a second time.
    _autoFirst = nullptr;
    _autoSecond = nullptr;
    // Judged afresh, because either piece may have been destroyed, moved off its cell or changed
    // tier since the pair was picked.
    bool pair = Alive(first) && Alive(second) && first->GetCell() && second->GetCell() &&
                first->Index == second->Index;
    for (Minion* m : {first, second}) {
        if (!Alive(m)) continue;
        // The slide is killed before SetInitialPos, or it would go on moving the piece afterwards.
        // A surviving piece is released even when its partner is gone.
        scene().tweens().Kill(&m->gameObject());
        m->EndDragFromTutorial();
        m->SetInitialPos();
        m->DraggingByMagnet = false;
        m->CanDrag = true;
    }
    // Merging comes last, once both pieces are unlocked and no tween moves them.
    if (merge && pair) second->GetCell()->OnDropFromMergeTicket({first, second});
}

// Ends the lesson and starts the film. The step changes before the cleanup, so another merge
// reported from then on is turned away by the test at the top.
void TutorialManager::OnMinionsMerged() {
    if (currentStep != TutorialStep::IdenticalCanBeMerged) return;
    _timer = 0;
    SetStep(TutorialStep::DisplayAnimation);
    ShowMessage(kMergeMessage, false);
    StopFingerDemonstration();
    EndAutoMerge(false);
    CancelInvoke("CheckMergedPiece");
    if (animationPanel) {
        animationPanel->Play();
    } else {
        Log::Line("TutorialManager: the scene has no animation panel; the game is handed over at once");
        AnimationWasWatched();
    }
    SendStepEvent("03_on_minions_merged");
}

void TutorialManager::AnimationWasWatched() {
    // Once, and only after the animation.
    if (_handedOver || currentStep != TutorialStep::DisplayAnimation) return;
    FinishNow();
}

// Ends the tutorial from whatever step it is at, once. HandOverSimpleVersion sets the same flag,
// so a game that started as finished is not handed over again.
void TutorialManager::FinishNow() {
    if (_handedOver) return;
    _handedOver = true;
    SetStep(TutorialStep::Finished);
    for (std::size_t i = 0; i < stepsGO.size(); ++i) ShowMessage(static_cast<int>(i), false);
    StopFingerDemonstration();
    EndAutoMerge(false);
    CancelInvoke("CheckMergedPiece");
    if (animationPanel) animationPanel->Stop();
    ShowTopGroups();
    if (AdsManager::Instance) AdsManager::Instance->OnBannerLoaded();
    // A game resumed at the animation never merged in this run: the drops start here.
    if (Clicker::Instance) Clicker::Instance->StartTimer();
    HandOverSimpleVersion();
    SendStepEvent("04_animation_watched");
    if (MediationManager::Instance) MediationManager::Instance->LoadRewardedAd();
    // Cleared last, so whatever the calls above reach still finds the tutorial active.
    _isTutorialActive = false;
}

// Undoes the hiding at the end of Start. A group added to one of the two places must be added to
// the other, or it stays hidden after the hand-over.
void TutorialManager::ShowTopGroups() {
    if (TopUI) TopUI->SetActive(true);
    for (GameObject* o : HiddenUntilHandOver)
        if (o) o->SetActive(true);
    if (UIManager* ui = UIManager::Instance) {
        if (ui->TotalCoinsGO) ui->TotalCoinsGO->SetActive(true);
        if (ui->MinionsCollectionButton) ui->MinionsCollectionButton->SetActive(true);
    }
}

void TutorialManager::HandOverSimpleVersion() {
    // Set before the early return, since it must block FinishNow even when the simple version is
    // absent or off.
    _handedOver = true;
    SimpleVersion* simple = SimpleVersion::Instance;
    if (!simple || !simple->Enabled) return;
    simple->Activate();
    simple->ShowTop();
    Features::UnlockCellForVideo* cells =
        unlockCellForVideo ? unlockCellForVideo : Features::UnlockCellForVideo::Instance;
    if (cells) cells->ShowCells();
    MapSettings* settings = mapSettings ? mapSettings : MapSettings::Instance;
    if (settings) settings->CheckSimpleVersionSettingsWithDelay();
}

void TutorialManager::SendStepEvent(const char* stepName) {
    if (AnalyticsSdk* ads = services().adAnalytics)
        ads->Track("tutorial", {{"step_name", std::string(stepName)}});
}

// From here on each method accepts exactly one step and leads to the next: the drop, the shop
// message, the shop tap, the purchase.
void TutorialManager::OnDropCrateWithTaps() {
    if (currentStep != TutorialStep::RepeatedlyTapDoDrop) return;
    SetStep(TutorialStep::WaitingBeforeShop);
    ShowMessage(kTapMessage, false);
    if (UIManager* ui = UIManager::Instance; ui && ui->TotalCoinsGO) ui->TotalCoinsGO->SetActive(true);
}

void TutorialManager::DisplayShopMessage() {
    if (currentStep != TutorialStep::WaitingBeforeShop) return;
    // The step moves on only when the message appears, so a shop tap during these five seconds is
    // ignored by OnClick_Shop.
    Invoke("DisplayShopMessage", 5.0f, [this] {
        ShowMessage(kShopMessage, true);
        SetStep(TutorialStep::OpenTheShop);
    });
}

void TutorialManager::OnClick_Shop() {
    if (currentStep != TutorialStep::OpenTheShop) return;
    ShowMessage(kShopMessage, false);
    ShowMessage(kCoinsMessage, true);
    SetStep(TutorialStep::UseYourCoins);
    PlaySpeech(kCoinsMessage);
    if (AdsManager::Instance) AdsManager::Instance->ShowBannerWithDelay(15);
}

void TutorialManager::OnMinionBuy() {
    if (currentStep != TutorialStep::UseYourCoins) return;
    SetStep(TutorialStep::Finished);
}

}  // namespace mf
