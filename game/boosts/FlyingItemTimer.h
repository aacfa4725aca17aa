#pragma once
#include "engine/GameObject.h"

namespace mf::Features::FlyingItem {

// The countdown of the flying item: 40 s of real time after it starts (3 s after creation once the
// best tier is past 1, when tier 2 is discovered, after each flight), the item sets out across the
// screen, as soon as every panel is closed, the tutorial is over and a rewarded video is loaded.
class Timer : public Component {
  public:
    static inline Timer* Instance = nullptr;
    // Seconds after creation before the first check, and between two tries while the screen is busy.
    static constexpr float kInitDelaySeconds = 3;
    static constexpr float kRetrySeconds = 1;

    // The feature is on (remote "flying_item_enabled").
    bool flying_item_enabled = true;
    // The item that flies, and where it sets out from.
    GameObject* flyingItem = nullptr;
    GameObject* startPos = nullptr;
    // Seconds of real time between two flights (remote "flying_item_frequency").
    float timer = 40;
    float currTimer = 0;
    bool timerStarted = false;

    // First check, 3 s after creation: the countdown starts once the best tier is past 1.
    void Init();
    // Starts the countdown from 0 (while the feature is on).
    void StartTimer();
    // Seconds between flights; anything but a positive number is refused with a log line.
    void SetTimer(float t);
    // The countdown ended: the item sets out, or tries again a second later while a panel is open,
    // the tutorial runs or no video is loaded.
    void Activate();
    // The item is on screen.
    bool Flying() const { return flyingItem && flyingItem->activeSelf(); }

    void Awake() override { Instance = this; }
    void OnDestroy() override;
    void Start() override;
    void Update() override;
    const char* TypeName() const override { return "Features.FlyingItem.Timer"; }
};

}  // namespace mf::Features::FlyingItem
