#pragma once
#include <cstdint>

#include "game/board/SingletonBehaviour.h"

namespace mf {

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

// Holder of the tutorial step that the rest of the game consults. The tutorial's own flow is not
// built yet: until it is, a game without a stored step starts at Finished.
// TODO: the tutorial's messages, finger and flow replace the hooks below (tutorial issue).
class TutorialManager : public SingletonBehaviour<TutorialManager> {
  public:
    TutorialStep currentStep = TutorialStep::Finished;

    // Changes the step and stores it under "TutorialStep".
    void SetStep(TutorialStep step);
    bool IsFinished() const { return currentStep == TutorialStep::Finished; }
    // True unless a live tutorial manager says the tutorial is running.
    static bool TutorialFinished() { return !Instance || Instance->IsFinished(); }

    // Hooks the roster calls during the tutorial; they do nothing until its flow is built.
    void OnFirstCrateUnlock() {}
    void OnSecondCrateUnlock() {}
    void OnMinionsMerged() {}
    void DisplayShopMessage() {}
    // Hooks the shop calls: its button was tapped, a weapon was bought.
    void OnClick_Shop() {}
    void OnMinionBuy() {}
    // The drop timer dropped a piece during step RepeatedlyTapDoDrop.
    void OnDropCrateWithTaps() {}

    const char* TypeName() const override { return "TutorialManager"; }

  protected:
    void AwakeSingleton() override;
};

}  // namespace mf
