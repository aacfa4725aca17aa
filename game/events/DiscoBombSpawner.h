#pragma once
#include "game/events/GameEvent.h"

namespace mf {

// Drops the disco-bomb box: its countdown runs on game time; when it is over a drop is tried every
// 2 s until one lands. Reached through Instance.
class DiscoBombSpawner : public Component {
  public:
    static inline DiscoBombSpawner* Instance = nullptr;
    static constexpr float kRetrySeconds = 2;
    // Stored key of the disco box on the board (cell, time left), put back at start.
    static constexpr const char* kBoxOnBoardKey = "DiscoBoxOnBoard";

    bool Enabled = true;
    // Scene-set: seconds between two disco bombs.
    float Frequency = 240;
    EventBoxTemplate boxTemplate{EventType::BoogieBomb, {}};
    float timer = 0;
    bool timerStarted = false;

    // Starts the countdown with Frequency (only while Enabled).
    void StartTimer();
    // One try: drops when a cell takes a box, no disco box is on the board and a video is ready.
    void TryToDrop();
    bool Trying() const { return IsInvoking("TryToDrop"); }
    GameObject* Box() const { return box_.Get(); }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    const char* TypeName() const override { return "DiscoBombSpawner"; }

  private:
    // Keeps the box with every save, and puts back the one the last save kept.
    void KeepBoxOnBoard();
    void Init();
    Ref<GameObject> box_;
    bool waitingForBox_ = false;
};

}  // namespace mf
