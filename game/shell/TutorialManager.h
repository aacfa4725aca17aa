#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "game/board/SingletonBehaviour.h"

namespace mf {

class Animator;
class Button;
class Cell;
class Label;
class MapSettings;
class Minion;
namespace Features {
class UnlockCellForVideo;
}  // namespace Features

// The tutorial's steps, stored under "TutorialStep" by their values.
enum class TutorialStep : std::int32_t {
    Welcome = 0,
    TapToOpenCrates = 1,
    LetsDoItAgain = 2,
    IdenticalCanBeMerged = 3,
    DisplayAnimation = 4,
    RepeatedlyTapDoDrop = 5,
    WaitingBeforeShop = 6,
    OpenTheShop = 7,
    UseYourCoins = 8,
    Finished = 9,
};

class TutorialAnimationPanel;

// The first-time player's guide: a welcome message, two tier-0 pieces with a finger showing the
// drag (they merge by themselves after 10 s), a short animated panel about merging, and the hand-over
// to the full game. Its progress is one stored step; a restart resumes it. A game stored before the
// step was stored (a save without "TutorialStep", an imported old save file) counts as finished.
class TutorialManager : public SingletonBehaviour<TutorialManager> {
  public:
    // Seconds on the welcome message before Next presses itself.
    static constexpr float kAutoNextSeconds = 10;
    // Seconds of step 3 without a drag before the pieces merge by themselves.
    static constexpr float kAutoMergeSeconds = 10;
    // The automatic merge: the move, the merge after it, the first piece draggable again.
    static constexpr float kAutoMergeMoveSeconds = 1.2f;
    static constexpr float kAutoMergeAfterSeconds = 1;
    // The finger demonstration: first after 0.5 s, then every 1.5 s; one pass takes 1 s.
    static constexpr float kFingerFirstSeconds = 0.5f;
    static constexpr float kFingerEverySeconds = 1.5f;
    static constexpr float kFingerMoveSeconds = 1;
    // The finger's tip is its pivot (the scene puts it there), so the finger is placed on the
    // pieces themselves: from the left piece to the right one.
    // After a restart: the delay of the check for a merged piece (step 3) and of the top bar.
    static constexpr float kResumeCheckSeconds = 2;
    static constexpr float kShowTopSeconds = 2;
    // Message indexes in `stepsGO`.
    static constexpr int kWelcomeMessage = 0;
    static constexpr int kAgainMessage = 2;
    static constexpr int kMergeMessage = 3;
    static constexpr int kTapMessage = 4;
    static constexpr int kShopMessage = 5;
    static constexpr int kCoinsMessage = 6;
    // The cells (list positions) the welcome's two pieces go to when they are free.
    static constexpr int kFirstPieceCell = 1;
    static constexpr int kSecondPieceCell = 2;

    TutorialStep currentStep = TutorialStep::Finished;

    // Scene parts; any may be missing.
    std::array<GameObject*, 7> stepsGO{};
    GameObject* TopUI = nullptr;
    GameObject* MergeFinger = nullptr;
    // The welcome message's Next.
    Button* NextButton = nullptr;
    Features::UnlockCellForVideo* unlockCellForVideo = nullptr;
    MapSettings* mapSettings = nullptr;
    TutorialAnimationPanel* animationPanel = nullptr;
    // Main-screen parts that wait for the hand-over too (bars that count for a finished game).
    std::vector<GameObject*> HiddenUntilHandOver;

    // Changes the step and stores it under "TutorialStep".
    void SetStep(TutorialStep step);
    bool IsFinished() const { return currentStep == TutorialStep::Finished; }
    // True unless a live tutorial manager says the tutorial is running.
    static bool TutorialFinished() { return !Instance || Instance->IsFinished(); }
    bool IsActive() const { return _isTutorialActive; }
    float Timer() const { return _timer; }
    // The index of the message shown now, or -1.
    int MessageShown() const;
    // The welcome's Next can be pressed now.
    bool NextShown() const;

    // Hides one step message (the roster hides the merge message when the merged piece is new).
    void HideStepMessage(int index) { ShowMessage(index, false); }
    // The welcome message's Next (pressed, or by itself after 10 s): the two pieces and step 3.
    void OnClick_Next();
    // Enters step 3: the message, the finger, the pieces draggable.
    void OnSecondCrateUnlock();
    // The merged piece's discovery panel was closed in step 3: the animation panel.
    void OnMinionsMerged();
    // The animation panel's Next: the hand-over.
    void AnimationWasWatched();
    // The developer panel finishes a live tutorial: the hand-over, as the panel's Next would.
    void FinishNow();
    // Hooks of the steps the flow never enters; they keep the crate button, roster and shop
    // hooks' targets.
    void OnFirstCrateUnlock() {}
    void OnDropCrateWithTaps();
    void DisplayShopMessage();
    void OnClick_Shop();
    void OnMinionBuy();

    void Start() override;
    void Update() override;
    const char* TypeName() const override { return "TutorialManager"; }

  protected:
    void AwakeSingleton() override;

  private:
    void ShowMessage(int index, bool shown);
    void PlaySpeech(int index);
    void SpawnWelcomePieces();
    void StartFingerDemonstration();
    void StopFingerDemonstration();
    void PlayMergeFingerAnimation();
    // The first two pieces on the board (in the roster's order), or false with fewer than two.
    bool FirstTwoPieces(Minion*& first, Minion*& second) const;
    void StartAutoMerge();
    void EndAutoMerge(bool merge);
    // Shows the top bar, the coin counter and the collection button.
    void ShowTopGroups();
    // What the game gets when the tutorial is over, at the finish or at the start of a finished game.
    void HandOverSimpleVersion();
    void SendStepEvent(const char* stepName);

    float _timer = 0;
    bool _isTutorialActive = false;
    bool _minionsWithTimerMerged = false;
    // The automatic merge has started in this step (it starts once).
    bool _autoMergeStarted = false;
    // The hand-over has run in this scene.
    bool _handedOver = false;
    Ref<Minion> _autoFirst;
    Ref<Minion> _autoSecond;
};

}  // namespace mf
