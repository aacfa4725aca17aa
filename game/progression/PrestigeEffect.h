#pragma once
#include <array>
#include <string_view>

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Sprites.h"
#include "engine/UI.h"
#include "game/progression/PrestigeWipe.h"

namespace mf::Prestige {

// The celebration after a prestige: rays, circles and the weapon or tank picture with its title,
// over the whole screen; the first touch once it may close plays it out.
class PrestigeEffect : public Component {
  public:
    static inline PrestigeEffect* Instance = nullptr;

    // Closing is allowed this long after the effect starts; the play-out takes kBackSeconds.
    static constexpr float kCloseAfterSeconds = 1.0f;
    static constexpr float kBackSeconds = 0.5f;

    GameObject* effectPanel = nullptr;
    Label* nameText = nullptr;
    Label* descriptionText = nullptr;
    // "Tap to continue": shown once a tap closes the effect.
    GameObject* tapToCloseHint = nullptr;
    Image* prestigeTypeImage = nullptr;
    SpriteId gunsSpr = 0;
    SpriteId tankSpr = 0;
    Animator* titleAnim = nullptr;
    Animator* imageAnim = nullptr;
    Animator* nameAnim = nullptr;
    Animator* raysAnim = nullptr;
    Animator* mediumCircleAnim = nullptr;
    Animator* smallCircleAnim = nullptr;
    // Hidden while the effect shows, and shown again after it if it was shown before.
    GameObject* autoHideWeaponsElement = nullptr;
    bool canCloseEffect = false;
    bool autoHideWeaponsElementWasActive = false;

    // Starts the effect: "WEAPON DESTROYED!!" with the gun parts won, or "YOU BUILD A TANK!".
    void ShowEffect(PrestigeType type, int gunsParts);
    // The same for the upgrade prestige, which pays an income factor instead of gun parts.
    void ShowIncomeEffect(int incomeFactor);
    // The touch that plays the effect out; ignored until closing is allowed.
    void OnClick_Close();
    // The effect is on screen.
    bool IsShown() const { return effectPanel && effectPanel->activeSelf(); }

    void Awake() override { Instance = this; }
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }
    const char* TypeName() const override { return "Prestige.PrestigeEffect"; }
    bool UsesFrameHooks() const override { return false; }

  private:
    void Show(SpriteId picture, std::string_view name, std::string_view description);
    // The panel hides and the remembered element comes back.
    void Hide();
    std::array<Animator*, 6> Animators() const {
        return {titleAnim, imageAnim, nameAnim, raysAnim, mediumCircleAnim, smallCircleAnim};
    }
};

}  // namespace mf::Prestige
