#pragma once
#include <array>

#include "engine/GameObject.h"

namespace mf {

class ExtendBonusForVideo;
namespace Features {
class UnlockCellForVideo;
}  // namespace Features

// The scene-wide switch between the full game and the simple version (on by default), and the
// heads-up groups of the simple main screen, which show when the tutorial hands the game over.
class SimpleVersion : public Component {
  public:
    static inline SimpleVersion* Instance = nullptr;

    // Seconds after the hand-over until the bonus-extension offer goes for the rest of the run.
    static constexpr float kDisableExtendBonusSeconds = 3;

    bool Enabled = true;
    // The switch as the game reads it: on unless a live switch says otherwise.
    static bool IsEnabled() { return !Instance || Instance->Enabled; }

    // The groups Activate shows (any may be missing from the scene).
    GameObject* level = nullptr;
    GameObject* topCoins = nullptr;
    GameObject* coinsBoostX2 = nullptr;
    GameObject* collection = nullptr;
    GameObject* upgrade = nullptr;
    GameObject* upgradeDetails = nullptr;
    GameObject* speed = nullptr;
    GameObject* speedDetails = nullptr;
    GameObject* profit = nullptr;
    GameObject* profitDetails = nullptr;
    GameObject* settings = nullptr;
    // The top bar, shown by ShowTop.
    GameObject* top = nullptr;
    ExtendBonusForVideo* extendBonusForVideo = nullptr;
    Features::UnlockCellForVideo* unlockCellForVideo = nullptr;

    // The eleven groups in the order Activate shows them.
    std::array<GameObject*, 11> Groups() const {
        return {level,    topCoins, coinsBoostX2, collection, upgrade,      upgradeDetails,
                settings, speed,    speedDetails, profit,     profitDetails};
    }

    // Shows the eleven groups, turns the player levels on and, 3 s later, switches the
    // bonus-extension offer off.
    void Activate();
    // Switches the bonus-extension offer off for the rest of the run.
    void DisableExtendBonusForVideo();
    // Shows the top bar.
    void ShowTop();
    // Hides the groups and the top bar while a new player is guided (the tutorial's start).
    void HideForTutorial();
    // Activate has run in this scene.
    bool Activated() const { return activated_; }

    void Awake() override { Instance = this; }
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }
    const char* TypeName() const override { return "SimpleVersion"; }

  private:
    bool activated_ = false;
};

}  // namespace mf
