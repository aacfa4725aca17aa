#pragma once
#include <vector>

#include "game/events/GameEvent.h"

namespace mf {

class MagnetMerge;
class RoundBoosterHandler;

// Drops the booster boxes (magnet, coins, speed) every 60 to 90 s of real time, one at a time; in
// the simple version it offers a round booster instead, every 40 s. Reached through Instance.
class BoxesSpawner : public Component {
  public:
    static inline BoxesSpawner* Instance = nullptr;

    // Stored position in the round-booster sequence.
    static constexpr const char* kRoundBoosterNumberKey = "RoundBoosterNumber";
    // Stored key of the booster box on the board (cell, time left, EventType), put back at start.
    static constexpr const char* kBoxOnBoardKey = "BoosterBoxOnBoard";
    // Seconds the round-booster offer waits for its video; seconds between tries without candidate.
    static constexpr float kOfferSeconds = 10;
    static constexpr float kRetrySeconds = 2;

    float SpawnBoxMinSec = 60;
    float SpawnBoxMaxSec = 90;
    float SimpleVersionRoundBoostersFrequency = 40;
    int SimpleVersionRoundBoostersDuration = 45;
    bool SpeedRoundBoosterEnable = true;
    bool CoinsRoundBoosterEnable = true;
    bool MagnetRoundBoosterEnable = true;
    // Scene-set: the three boxes.
    EventBoxTemplate magnetBox{EventType::MagnetBox, {}};
    EventBoxTemplate coinsBox{EventType::CoinsBox, {}};
    EventBoxTemplate speedBoostBox{EventType::SpeedBoostBox, {}};
    MagnetMerge* magnetMerge = nullptr;
    RoundBoosterHandler* roundBoosterHandler = nullptr;

    // The countdown state.
    bool activated = false;
    float timer = 0;
    bool allowDropBox = false;

    // Starts the countdown: 40 s in the simple version, else a random 60 to 90 s.
    void StartTimer();
    // Places a box on its cell by version and device (also the disco bomb's).
    static void SetBoxPosition(GameObject* box);
    // An upgrade prestige: no box until the countdown restarts.
    void OnUpgradesPrestige();
    // The boxes the spawner may drop. Each operation but Contains first makes the list when it is
    // missing.
    void AddBox(EventType ev);
    // Takes every entry of that type out of the list.
    void RemoveBox(EventType ev);
    bool Contains(EventType ev) const;
    const EventBoxTemplate* GetBox(EventType ev);
    // The templates of the list, in order (empty while there is none).
    const std::vector<const EventBoxTemplate*>& BoxTemplates() const { return boxTemplates_; }
    bool HasBoxTemplates() const { return hasBoxTemplates_; }
    // One drop: a box (or a round booster) from the candidates.
    void SpawnBox();
    // Drops a box onto a random free cell; false when no cell takes it.
    bool DoSpawn(const EventBoxTemplate& box);
    // The round booster of the new player's sequence (speed, coins, magnet), or null afterwards.
    const EventBoxTemplate* GetRoundBoosterFromSequence();
    // Offers a round booster of the box's kind.
    void ShowRoundBooster(const EventBoxTemplate& box);
    // The box on the board, or null.
    GameObject* Box() const { return box_.Get(); }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    const char* TypeName() const override { return "BoxesSpawner"; }

  private:
    // Keeps the box with every save, and puts back the one the last save kept.
    void KeepBoxOnBoard();
    void Init();
    void AddSimpleVersionBoxes();
    void MakeListIfMissing();
    const EventBoxTemplate* TemplateOf(EventType ev) const;
    int SequencePosition() const;
    void Advance(int n);

    std::vector<const EventBoxTemplate*> boxTemplates_;
    bool hasBoxTemplates_ = false;
    std::vector<const EventBoxTemplate*> availableBoxesList;
    Ref<GameObject> box_;
};

}  // namespace mf
