#pragma once
#include <functional>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Sprites.h"
#include "game/core/RewardsOwed.h"

namespace mf {

class Animator;
class KeyValueStore;
class Image;
class FasterWeaponDrop;
class Pinata;

// The disco rays over the board: two turning rays recoloured together every 4 s.
class DiscoRaysEffect : public Component {
  public:
    static constexpr float kRecolourSeconds = 4;

    GameObject* ray1 = nullptr;
    GameObject* ray2 = nullptr;
    std::vector<Color> colors;
    Image* ray1Image = nullptr;
    Image* ray2Image = nullptr;

    // Shows the rays; they stop by themselves after `duration` game seconds unless it is 0.
    void StartEffect(float duration);
    void StopEffect();
    bool Running() const { return running_; }

    const char* TypeName() const override { return "DiscoRaysEffect"; }
    bool UsesFrameHooks() const override { return false; }

  private:
    void Recolour();
    bool running_ = false;
};

// The disco bomb: for its video the game runs MultiplySpeedFactor times faster and production is
// multiplied by MulpliplyProfitFactor, for Duration real seconds at the default speed. Reached
// through Instance.
class DiscoBombManager : public Component {
  public:
    static inline DiscoBombManager* Instance = nullptr;
    static constexpr const char* kRewardSource = "DiscoBomb";
    // Stored key of the game seconds a running effect has left, so it goes on after a restart.
    static constexpr const char* kLeftKey = "DiscoBombLeft";

    float MultiplySpeedFactor = 2;
    float MulpliplyProfitFactor = 2;
    float Duration = 15;
    // Production is multiplied by MulpliplyProfitFactor while set.
    bool EffectEnabled = false;
    SpriteId rewardSprite = 0;
    DiscoRaysEffect* discoRaysEffect = nullptr;
    FasterWeaponDrop* fasterWeaponDrop = nullptr;
    Pinata* pinata = nullptr;
    std::vector<std::function<void()>> onVideoEffectClose;

    // Paid by the disco bomb's video: the confirmation panel, then the effect when it closes.
    void OnVideoWatched();
    // Pays the reward: the effect starts for its whole length.
    void Deliver(const Reward& reward);
    void StartEffect();
    // Starts the effect for `gameSeconds` of game time.
    void StartEffect(double gameSeconds);
    // Puts back an effect stored by the last run (the scene builder calls it once the rays are
    // wired) and keeps what it has left with every save.
    void Resume();
    void StopEffect();
    // Game seconds left of a running effect.
    double SecondsLeft() const;

    void Awake() override { Instance = this; }
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }
    const char* TypeName() const override { return "DiscoBombManager"; }

  private:
    void SetMusicPitch(float pitch);
    void StoreLeft(KeyValueStore& store) const;
    double endsAt_ = 0;
};

}  // namespace mf
