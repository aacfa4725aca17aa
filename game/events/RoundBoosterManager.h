#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/GameObject.h"
#include "engine/Sprites.h"

namespace mf {

class Animator;
class Image;
class Label;
class BoxesSpawner;

// The kinds of round booster.
enum class BoosterType : std::int32_t { Magnet = 0, SpeedUp = 1, Coins = 2 };
// "Magnet", "SpeedUp", "Coins".
const char* BoosterTypeName(BoosterType type);

// The round-booster offer of the simple version: a badge slides in with the booster's picture,
// name and a draining ring; for 10 s a tap asks for a video, and the video starts the booster for
// 45 s. All its timers run on real time. Reached through Instance.
class RoundBoosterManager : public Component {
  public:
    enum class State : std::int32_t { Disabled = 0, VideoWaiting = 1, Activated = 2 };

    static inline RoundBoosterManager* Instance = nullptr;

    State state = State::Disabled;
    BoosterType currentType = BoosterType::SpeedUp;
    float videoWaitingDuration = 30;
    float boosterDuration = 60;
    float timer = 0;
    std::function<void()> startBoosterAction;
    std::function<void()> stopBoosterAction;
    std::function<void()> onWaitingVideoTimeOver;

    // Scene-set; any may be missing.
    GameObject* parent = nullptr;
    Animator* pulseAnimator = nullptr;
    Image* videoWaitingProgressbar = nullptr;
    SpriteId magnetSpr = 0, speedUpSpr = 0, coinsSpr = 0;
    SpriteId magnetRoundSpr = 0, speedUpRoundSpr = 0, coinsRoundSpr = 0;
    Image* iconImage1 = nullptr;
    Image* iconImage2 = nullptr;
    Label* boosterNameText = nullptr;
    BoxesSpawner* boxesSpawner = nullptr;
    GameObject* shiningStars = nullptr;

    // Shows an offer; the actions are kept until the next offer.
    void ShowBooster(BoosterType type, float waitingDuration, float duration, std::string_view boosterName,
                     std::function<void()> startAction, std::function<void()> stopAction,
                     std::function<void()> onTimeOver);
    // The badge's tap: asks for the video while the offer waits.
    void OnClick_WatchVideo();
    // Paid by the round-booster video: the booster starts (also when the offer ran out while the
    // video played).
    void OnVideoWatched();
    // The upgrade prestige ends any offer or booster.
    void OnUpgradesPrestige();
    void Disable();
    BoosterType GetCurrentBooster() const { return currentType; }
    // An offer waits for its video.
    bool IsActivated() const { return state == State::VideoWaiting; }
    // The badge is on screen.
    bool BadgeShown() const;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    const char* TypeName() const override { return "RoundBoosterManager"; }

  private:
    void Sparkles(bool on);
    bool offered_ = false;
};

}  // namespace mf
