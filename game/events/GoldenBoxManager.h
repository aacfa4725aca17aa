#pragma once
#include "engine/Ref.h"
#include "engine/Sprites.h"
#include "game/board/SingletonBehaviour.h"
#include "game/core/RewardsOwed.h"
#include "game/events/PieceDelivery.h"

namespace mf {

class Image;
class Label;
namespace Features {
class VideoNotAvailableBadge;
}

// Every third weapons box that asks for a video is golden: it lasts 60 s, and its video rains
// pieces three tiers above the weapon-tier upgrade's level. One per scene, reached through Instance.
class GoldenBoxManager : public SingletonBehaviour<GoldenBoxManager> {
  public:
    static constexpr const char* kCountKey = "NormalWeaponsDroppedCount";
    // Stored key of the golden pieces still to come, so a golden rain goes on after a restart.
    static constexpr const char* kLeftKey = "GoldenDeliveryLeft";
    static constexpr const char* kRewardSource = "GoldenBox";

    bool FeatureEnable = true;
    int Frequency = 3;
    SpriteId GoldenBoxSprite = 0;
    // Scene-set widgets of the golden panel; any may be missing.
    GameObject* panel = nullptr;
    Image* weaponImage = nullptr;
    Label* descriptionText = nullptr;
    Features::VideoNotAvailableBadge* videoNotAvailableBadge = nullptr;
    // Video boxes dropped since the last golden one (stored).
    int normalWeaponsDroppedCount = 0;
    Ref<GameObject> spawnedGoldenBox;

    // A video weapons box dropped: the Frequency-th one turns golden.
    void OnNormalWeaponsDrop(GameObject* box);
    // The golden panel's watch button.
    void OnClick_WatchVideo();
    void OnVideoWatched();
    void OnClick_ClosePanel();
    // Shows the golden panel (a tap on the golden box).
    void OpenPanel();
    // Grants the golden pieces and shows the confirmation panel; they rain when it closes, or after
    // the next start when it never closed.
    void ShowEffect();
    // Pays the reward: its pieces join the golden rain.
    void Deliver(const Reward& reward);
    // The tier of the golden pieces: the weapon-tier level + 3, never past the roster's last tier.
    static int GetMinionIndex();
    void OnUpgradesPrestige() { normalWeaponsDroppedCount = 0; }
    // A prestige: nothing more is delivered.
    void StopSpawning();
    int Left() const { return delivery_.Left(); }
    int Delivered() const { return delivery_.Delivered(); }
    bool PanelShown() const;
    // Whether a box is the golden one.
    bool IsGolden(const GameObject* box) const;

    // Loads the stored count, kept within 0 .. Frequency - 1.
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    const char* TypeName() const override { return "GoldenBoxManager"; }

  private:
    void RemoveGoldenBox();
    PieceDelivery delivery_;
    bool storedWithSave_ = false;
};

}  // namespace mf
