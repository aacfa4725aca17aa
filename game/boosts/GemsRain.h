#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/GameObject.h"

namespace mf {

class Image;
class Label;
class MoreStorms;

namespace GemsRain {

class FallingGem;

// The gem rain: a countdown on the main screen ("X-COINS STORM IN 02:30" over a filling bar) and,
// when it runs out, 15 gems falling down the screen a quarter of a second apart, each worth one gem
// when tapped. The wait between rains comes from the storm upgrade (MoreStorms) at the start of
// each countdown. The countdown runs on game time once the tutorial is over.
class GemsRain : public Component {
  public:
    // The live instance, or null.
    static inline GemsRain* Instance = nullptr;
    // Gems per rain, seconds between two, seconds the dark background stays after the last.
    static constexpr int kGemsPerRain = 15;
    static constexpr float kGemEverySeconds = 0.25f;
    static constexpr float kAfterLastSeconds = 1;
    // Seconds after creation before the first wait is read from the storm upgrade.
    static constexpr float kSetTimerDelaySeconds = 0.5f;
    // The shortest wait ever counted, whatever the upgrade says.
    static constexpr float kMinWaitSeconds = 1;

    Label* timerText = nullptr;
    Image* sliderImg = nullptr;
    // Makes one gem under the given parent (the rain keeps and reuses them).
    std::function<FallingGem*(GameObject* parent)> gemTemplate;
    // Where the gems fall.
    GameObject* canvasTransform = nullptr;
    // Dims the screen while the rain runs.
    GameObject* darkBackground = nullptr;
    // The wait in seconds, and the time counted.
    float timer = 30;
    float currTimer = 0;
    bool rainActivated = false;
    // The storm upgrade (list position 10), which sets the wait.
    MoreStorms* moreStorms = nullptr;

    // The wait of the countdown; anything but a positive number is refused with a log line.
    void SetTimer(float seconds);
    // The rain starts now.
    void StartRain();
    // "MM:SS" of a number of seconds: minutes floored (and taken below an hour), seconds rounded
    // to the nearest whole one, halves to even; so 59.6 s read "00:60". Writes into `out` and
    // returns the text.
    // The storm countdown's text; "{0}" stands for the clock.
    static constexpr std::string_view kCountdownTerm = "X-COINS STORM IN {0}";

    static std::string_view TimeFormatFromFloat(float value, char (&out)[8]);
    // Gems falling now.
    int FallingGems() const;
    // Gems made so far (the rain reuses them).
    int GemsMade() const { return static_cast<int>(gems_.size()); }

    void Start() override;
    void Awake() override { Instance = this; }
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }
    void Update() override;
    const char* TypeName() const override { return "GemsRain.GemsRain"; }

  private:
    Routine Rain();
    void DropGem();
    // Reads the wait from the storm upgrade.
    void ReadWait();
    void ShowCountdown();

    std::vector<FallingGem*> gems_;
    // The text shown last, so it is rewritten only when it changes.
    char shown_[8] = {};
    double shownWhole_ = -1;  // the whole seconds last shown, so a frame within them formats nothing
    char scratch_[8] = {};
    // The countdown's text in the game's language, looked up once at Start.
    std::string countdownText_ = std::string(kCountdownTerm);
};

}  // namespace GemsRain
}  // namespace mf
