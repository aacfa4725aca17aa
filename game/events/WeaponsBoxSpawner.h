#pragma once
#include "game/board/SingletonBehaviour.h"
#include "game/events/GameEvent.h"

namespace mf {

// Drops the weapons-delivery boxes: the first one ever is free, later ones ask for a video. The
// countdown runs on game time; when it is over a drop is tried every 2 s until one lands. One per
// scene, reached through Instance.
class WeaponsBoxSpawner : public SingletonBehaviour<WeaponsBoxSpawner> {
  public:
    // Stored once any weapons delivery has started.
    static constexpr const char* kUsedBeforeKey = "WeaponBoxUsedBefore";
    // Stored key of the weapons box on the board (cell, time left, kind: 0 free, 1 for a video,
    // 2 golden), put back at start.
    static constexpr const char* kBoxOnBoardKey = "WeaponsBoxOnBoard";
    // The free box's object name (the scene's template gives it).
    static constexpr std::string_view kFreeBoxName = "FreeWeaponBox";
    static constexpr float kRetrySeconds = 2;

    // Scene-set: seconds to the first box of a session, and between boxes.
    float FirstDropTime = 60;
    float Frequency = 180;
    EventBoxTemplate freeWeaponsBoxTemplate{EventType::WeaponBox, {}};
    EventBoxTemplate videoWeaponsBoxTemplate{EventType::WeaponBox, {}};
    float timer = 0;
    bool timerStarted = false;
    bool boxDroppedBefore = false;

    // Tier 3 discovered in a first run: the first box comes now.
    void FirstDrop();
    // Starts the countdown (and cancels any drop tries).
    void StartTimer();
    // One try: drops when a cell takes a box, the board has at most one pair, no weapons box is on
    // the board and a video is ready.
    void TryToDrop();
    // Drops are being tried every 2 s.
    bool Trying() const { return IsInvoking("TryToDrop"); }
    // The weapons box on the board (golden or not), or null.
    GameObject* Box() const { return box_.Get(); }
    // Some weapons delivery has started before.
    bool UsedBefore() const;

    void Start() override;
    void Update() override;
    const char* TypeName() const override { return "WeaponsBoxSpawner"; }

  private:
    void Init();
    bool Drop();
    // Keeps the box with every save, and puts back the one the last save kept.
    void KeepBoxOnBoard();
    Ref<GameObject> box_;
    bool waitingForBox_ = false;
};

}  // namespace mf
