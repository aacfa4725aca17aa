#pragma once
#include "engine/GameObject.h"

namespace mf {

class BoxesSpawner;
class KeyValueStore;
class Label;
class MagnetMerge;

// The running round boosters and their timers (real time): double coins, a 2.5x faster game and
// the magnet merge, started by a round-booster video or by the cards event. Each coins booster has
// its own timer. Reached through Instance.
class RoundBoosterHandler : public Component {
  public:
    static inline RoundBoosterHandler* Instance = nullptr;
    // Stored keys of the seconds (real time) each running booster has left, so it goes on after a
    // restart. The magnet merge keeps its own timer; this one is the handler's count of it.
    static constexpr const char* kCoinsLeftKey = "RoundBoosterCoinsLeft";
    static constexpr const char* kCoinsX10LeftKey = "RoundBoosterCoinsX10Left";
    static constexpr const char* kSpeedUpLeftKey = "RoundBoosterSpeedUpLeft";
    static constexpr const char* kMagnetLeftKey = "RoundBoosterMagnetLeft";
    // The time scale of the speed booster.
    static constexpr float kSpeedUpScale = 2.5f;
    // The cards event's boosters, in seconds.
    static constexpr float kCardMagnetSeconds = 1200;
    static constexpr float kCardCoinsX2Seconds = 1200;
    static constexpr float kCardCoinsX10Seconds = 300;
    // The magnet's length outside the simple version.
    static constexpr float kFullVersionMagnetSeconds = 60;

    // Production x2 while set.
    bool CoinsBoosterActivated = false;
    // Production x10 while set (x20 with the x2 one).
    bool CoinsBoosterX10Activated = false;
    // The frenzy runs: the music stays fast when a faster drop ends. Nothing sets it.
    bool FrenzyActivated = false;

    bool magnetActivated = false;
    float magnetTimer = 0;
    bool speedUpActivated = false;
    float speedUpTimer = 0;
    // The x2 booster's seconds left, and the x10 booster's.
    float coinsTimer = 0;
    float coinsX10Timer = 0;

    // Scene-set; any may be missing.
    MagnetMerge* magnetMerge = nullptr;
    GameObject* speedUpTimerIndicator = nullptr;
    Label* speedUpTimerText = nullptr;
    GameObject* coinsTimerIndicator = nullptr;
    Label* coinsTimerText = nullptr;
    BoxesSpawner* boxesSpawner = nullptr;

    // The round boosters' start and stop pairs.
    void StartMagnet();
    void StopMagnet();
    void StartSpeedUp();
    void StopSpeedUp();
    void StartCoins();
    // Ends the x2 booster.
    void StopCoins();
    // Ends the x10 booster.
    void StopCoinsX10();

    // The cards event's longer boosters.
    void StartMagnetFromCardEvent();
    void StartCoinsX2FromCardEvent();
    void StartCoinsX10FromCardEvent();

    // Seconds of a round booster (the spawner's SimpleVersionRoundBoostersDuration).
    float BoosterSeconds() const;

    void Awake() override { Instance = this; }
    // Puts back the boosters that were running when the last save was written.
    void Start() override;
    void Update() override;
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }
    const char* TypeName() const override { return "RoundBoosterHandler"; }

  private:
    void StoreLeft(KeyValueStore& store) const;
    MagnetMerge* Magnet() const;
    void StartMagnetFor(float seconds);
    void ShowCoinsIndicator();
    void WriteTimer(Label* label, float seconds, int& shown, char* buffer);
    int shownSpeedUp_ = -1;
    int shownCoins_ = -1;
    char speedUpText_[16] = {};
    char coinsText_[16] = {};
};

}  // namespace mf
