#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/UI.h"

namespace mf {

// Drops the sharing box once a connectivity check succeeds. Nothing in the game asks it to (its
// entry points have no caller), so its switch `featureEnabled` is off in the scene; while off,
// nothing is checked or dropped.
class SharingBoxSpawner : public Component {
  public:
    static inline SharingBoxSpawner* Instance = nullptr;
    static constexpr float kAllowDelay = 8;
    static constexpr float kCheckAgainDelay = 5;
    static constexpr float kRetryDelay = 6;

    std::function<GameObject*(GameObject* parent)> sharingBoxTemplate;
    bool spawnBoxIfFreeCellAvailable = false;
    bool canCheckConnection = true;
    bool featureEnabled = false;
    // The address the check asks (content); empty: the device's reachability answers alone.
    std::string checkUrl;

    void AllowToSpawnWithDelay();
    void AllowToSpawn();
    // Checks the connection and drops the box when connected.
    void Spawn();
    void ResetCanCheckConnectionFlag() { canCheckConnection = true; }
    // The check's answer.
    void OnConnectivity(bool connected);

    GameObject* Box() const { return box_.Get(); }
    bool Checking() const { return checking_; }

    void Awake() override { Instance = this; }
    void OnDestroy() override;
    const char* TypeName() const override { return "SharingBoxSpawner"; }
    bool UsesFrameHooks() const override { return false; }

  private:
    Ref<GameObject> box_;
    bool checking_ = false;
    std::uint64_t request_ = 0;
};

// The sharing box's reward panel: shows the reward 5 s after it is asked, pays it at its button.
class ShareReward : public Component {
  public:
    static inline ShareReward* Instance = nullptr;
    static constexpr const char* kSource = "ShareReward";

    GameObject* rewardPanel = nullptr;
    Label* rewardText = nullptr;
    GameObject* rewardCoin = nullptr;
    double shareReward = 0;

    void ShowRewardPanelWithDelay(double reward);
    void ShowRewardPanel();
    void OnClick_GetReward();

    void Awake() override { Instance = this; }
    void OnDestroy() override;
    const char* TypeName() const override { return "ShareReward"; }
    bool UsesFrameHooks() const override { return false; }

  private:
    std::int64_t grant_ = 0;
};

// The sharing box on a board cell: a tap asks for the sharing reward and the box leaves.
class SharingBox : public Component {
  public:
    void OnClick_Unbox();
    const char* TypeName() const override { return "SharingBox"; }
    bool UsesFrameHooks() const override { return false; }
};

}  // namespace mf
