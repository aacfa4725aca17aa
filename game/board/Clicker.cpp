/*
 * Runs a countdown that puts a piece on the board each time it reaches zero and shows its progress
 * on a bar. Taps only shorten the countdown; the drop itself happens in Update, through
 * OnPeriodEnded. The period length is kept apart from the seconds left, so upgrades and the ticket
 * change the length without touching a countdown under way. When no cell is free at the end of a
 * period the timer stops, and a later StartTimerIfFreeCellAvailable or Tap has to start it again.
 */
#include "game/board/Clicker.h"
#include "game/progression/Achievements.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "game/board/Cell.h"
#include "game/board/CratesManager.h"
#include "game/board/Map.h"
#include "game/board/MinionsManager.h"
#include "game/board/SoundManager.h"
#include "game/progression/FasterBoxes.h"
#include "game/shell/FingerHelper.h"
#include "game/shell/TutorialManager.h"

namespace mf {

void Clicker::StartTimer() {
    if (_isActivated) return;
    _isActivated = true;
    _currTimer = _destinationSeconds;
}

void Clicker::StopTimer() {
    _isActivated = false;
}

void Clicker::StartTimerIfFreeCellAvailable() {
    if (_isActivated || !Map::Instance || !Map::Instance->IsFreeCellAvailable()) return;
    Log::Info("StartTimerIfFreeCellAvailable");
    StartTimer();
}

void Clicker::Tap() {
    StartTimerIfFreeCellAvailable();
    if (!_isActivated) return;
    // The share is taken from the whole period, not from what is left: at 7.9 s each tap removes
    // 0.79 s. At zero the next Update makes the drop.
    _currTimer = std::max(0.0f, _currTimer - kTapShare * _destinationSeconds);
    SetFill(1.0f - _currTimer / _destinationSeconds);
    if (SoundManager::Instance) SoundManager::Instance->PlaySound(Sounds::Clicker);
}

void Clicker::OnClick_Tap() {
    Tap();
    if (Achievements::Instance) Achievements::Instance->Increase(AchievementsEnum::GottaTapFast);
    if (FingerHelper::Instance) FingerHelper::Instance->ResetFingerTimer();
}

void Clicker::DecreaseTimer(int fasterBoxesLevel) {
    if (fasterBoxesLevel > kMaxFasterBoxesLevel) {
        // Only a damaged store gets here: a longer run would make the period zero or negative and
        // drop a piece every frame.
        Log::Write("Clicker: faster-boxes level ", fasterBoxesLevel, " is past the cap ",
                   kMaxFasterBoxesLevel, "; the cap's period is used");
        fasterBoxesLevel = kMaxFasterBoxesLevel;
    }
    float period = kBasePeriod;
    // One single-precision step per level, so the periods match the ones players have always had
    // (level 0 gives 7.9000001, not 7.9).
    for (int level = 0; level <= fasterBoxesLevel; ++level) period -= 0.1f;
    if (fasterTicketActivated) period *= 0.5f;
    _destinationSeconds = period;
}

void Clicker::OnFasterWeaponDropTicketActivate() {
    fasterTicketActivated = true;
    // Seconds left stay as they are: with 6 s left and a period cut from 7.9 to 3.95, the fill
    // comes out negative and SetFill holds the bar empty until less than 3.95 s remain.
    _destinationSeconds *= 0.5f;
    if (SliderImg) SliderImg->sprite = greenSliderSpr;
    if (x2Text) x2Text->SetActive(true);
}

void Clicker::OnFasterWeaponDropTicketEffectEnds() {
    // Cleared before DecreaseTimer, which would otherwise halve the period again.
    fasterTicketActivated = false;
    DecreaseTimer(FasterBoxes::Instance ? FasterBoxes::Instance->CurrentLevel : 0);
    if (SliderImg) SliderImg->sprite = orangeSliderSpr;
    if (x2Text) x2Text->SetActive(false);
}

void Clicker::ResetTimerAfterPrestige() {
    _isActivated = true;
    // Uses the bare 8 s, whereas DecreaseTimer(0) gives about 7.9.
    _destinationSeconds = fasterTicketActivated ? kBasePeriod * 0.5f : kBasePeriod;
    _currTimer = _destinationSeconds;
}

void Clicker::Update() {
    if (!_isActivated) return;
    if (_currTimer > 0) {
        _currTimer -= time().deltaTime;
        SetFill(1.0f - _currTimer / _destinationSeconds);
    }
    // Tested outside the block above, so a countdown that a tap already brought to zero still ends
    // its period.
    if (_currTimer > 0) return;
    OnPeriodEnded();
}

void Clicker::OnPeriodEnded() {
    Map* map = Map::Instance;
    if (!map || !map->IsFreeCellAvailable()) {
        StopTimer();
        SetFill(1.0f);
        return;
    }
    if (TutorialManager::Instance &&
        TutorialManager::Instance->currentStep == TutorialStep::RepeatedlyTapDoDrop)
        TutorialManager::Instance->OnDropCrateWithTaps();
    // Refilled before the checks below, so a drop that falls through waits a full period instead
    // of retrying every frame.
    _currTimer = _destinationSeconds;

    if (!map->IsFreeCellAvailable()) return;
    Cell* cell = map->GetRndFreeCellTransform();
    if (!cell || !MinionsManager::Instance) return;
    MinionsManager::Instance->SpawnMinionExecute(cell, cell, CratesManager::DropTier(), 0.25f);
    if (CratesManager::Instance) CratesManager::Instance->PlaceFlash(&gameObject(), {0, 25});
    if (SoundManager::Instance) SoundManager::Instance->PlaySound(Sounds::BoxOpen);
}

void Clicker::SetFill(float fill) {
    if (SliderImg) SliderImg->fillAmount = std::clamp(fill, 0.0f, 1.0f);
}

}  // namespace mf
