#pragma once
#include <cstdint>
#include <string>

#include "engine/GameObject.h"
#include "engine/Sprites.h"

namespace mf {

class Image;
class Label;
class MagnetMerge;
class FasterWeaponDrop;
class DoubleCoinsProduction;

// The offer to lengthen a boost that is about to run out by watching a rewarded video: the magnet
// or the faster drops by 10 minutes, the double production by 10 minutes past its cap. It shows at
// most once every FrequencyTimerSec seconds, not in the first 20 s, never in the simple version and
// only while a video is ready; it closes by itself when the boost ends.
class ExtendBonusForVideo : public Component {
  public:
    enum class BonusType : std::int32_t { Magnet = 0, FasterBoxes = 1, DoubleCoinsProduction = 2 };

    // Seconds one video adds to the magnet or the faster drops.
    static constexpr float kExtendSeconds = 600;
    // No offer in the first seconds after the scene loaded.
    static constexpr double kQuietSeconds = 20;

    // Scene values.
    bool FeatureEnabled = false;
    // Seconds between two offers.
    int FrequencyTimerSec = 120;
    // The offer comes when the boost has at most this many seconds left.
    int SecondsLeftToDisplayOffer = 30;

    // Seconds until the next offer may show (counting while not readyToShow).
    float timer = 0;
    bool readyToShow = true;
    BonusType bonusToExtend = BonusType::Magnet;

    // Scene-set widgets and the boosts it extends; any of them may be missing.
    GameObject* panel = nullptr;
    Label* descriptionText = nullptr;
    Image* iconImage = nullptr;
    SpriteId magnetSpr = 0;
    SpriteId fasterBoxesSpr = 0;
    SpriteId doubleProductionSpr = 0;
    MagnetMerge* magnetMerge = nullptr;
    FasterWeaponDrop* fasterWeaponDrop = nullptr;
    DoubleCoinsProduction* doubleCoinsProduction = nullptr;

    // The offer may show now.
    bool CanShowPanel();
    // Shows the offer for a bonus, when it may show.
    void ShowPanel(BonusType bonus);
    // The offer's text: how many seconds the bonus on offer has left; at 0 or less it closes.
    void DisplaySecondsLeft(float seconds, BonusType bonus);
    // The close button: the next offer waits FrequencyTimerSec.
    void OnClick_Close();
    // The watch button: a rewarded video for the extension.
    void OnClick_WatchVideo();
    // The video was watched: the bonus on offer is lengthened.
    void OnVideoWatched();
    // The offer is on screen.
    bool IsShowing() const;

    void Update() override;
    const char* TypeName() const override { return "ExtendBonusForVideo"; }

  private:
    std::int64_t shownSeconds_ = -1;
    // The shown bonus's text in the game's language, "{0}" for the seconds.
    std::string secondsLeftText_;
    char text_[24] = {};
};

}  // namespace mf
