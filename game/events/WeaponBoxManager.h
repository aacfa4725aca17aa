#pragma once
#include <functional>
#include <vector>

#include "engine/Sprites.h"
#include "game/board/SingletonBehaviour.h"
#include "game/core/RewardsOwed.h"
#include "game/events/PieceDelivery.h"

namespace mf {

// The weapons delivery: once its confirmation panel closes, 18 pieces of the weapon-tier upgrade's
// level rain onto the board. Started by a weapons box (free or for a video) and by 2 tickets. One
// per scene, reached through Instance.
class WeaponBoxManager : public SingletonBehaviour<WeaponBoxManager> {
  public:
    // Stored key of the pieces still to come, so a delivery goes on after a restart.
    static constexpr const char* kLeftKey = "WeaponsDeliveryLeft";
    static constexpr const char* kRewardSource = "WeaponsBox";
    int WeaponsToSpawn = 18;
    SpriteId rewardSprite = 0;
    // Run when the confirmation panel closes, after the delivery.
    std::vector<std::function<void()>> onVideoEffectClose;

    // The box's reward: free ("+18 ..."), or paid by a video ("18 ...").
    void OnVideoWatched(bool forFree);
    // Grants the pieces and shows the confirmation panel; they rain when it closes (also the
    // tickets' delivery), or after the next start when it never closed.
    void ShowEffect();
    // Pays the reward: its pieces join the rain.
    void Deliver(const Reward& reward);
    // A prestige: nothing more is delivered.
    void StopSpawning();
    // A second piece of a double drop counts as delivered.
    void IncreaseSpawnedWeaponCounterFromDoubleBox();
    // Pieces still to come.
    int Left() const { return delivery_.Left(); }
    int spawnedWeaponCounter() const { return delivery_.Delivered(); }
    // The rain of pieces runs.
    bool Delivering() const { return delivery_.Running(); }
    // The tier the delivery's pieces have: the weapon-tier upgrade's level, within the roster.
    static int Tier();

    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    const char* TypeName() const override { return "WeaponBoxManager"; }

  private:
    void Confirm(std::string_view text);
    void RunCloseCallbacks();
    PieceDelivery delivery_;
    // The pieces still to come are stored with every save (else at this component's own moments).
    bool storedWithSave_ = false;
};

}  // namespace mf
