#pragma once
#include <array>
#include <cstdint>
#include <string_view>

#include "engine/Audio.h"
#include "game/board/SingletonBehaviour.h"

namespace mf {

// The sound cues of the game; stored and scripted by their integer values and member names.
enum class Sounds : std::int32_t {
    Clicker = 0,
    MinionMerge = 1,
    BoxOpen = 2,
    NewMinionDiscovered = 3,
    PutMinionIntoCell = 4,
    OpenPanel = 5,
    ClosePanel = 6,
    ButtonClick = 7,
    DoubleProductionWatched = 8,
    DropBox = 9,
    CoinProduce = 10,
    ShowSpeech = 11,
    OnMinionBuy = 12,
    StartDragMinion = 13,
    SuccesfulPurchase = 14,
    OnLevelUp = 15,
    GotGift = 16,
    OpenGiftPanel = 17,
    OpenRateMe = 18,
    AchievementUnlocked = 19,
    AchievementGetReward = 20,
    OpenStarterPack = 21,
    GotNewMinion = 22,
    Swipe = 23,
    NotEnough = 24,
    DropEventBox = 25,
    MinigameLoose = 26,
    KnifeHit = 27,
    MinigameWin = 28,
};

// Number of members of Sounds.
inline constexpr int kSoundsCount = 29;
// Member name of a cue ("MinionMerge"), or empty for a value outside the enumeration.
std::string_view SoundName(Sounds s);

// Plays the sound cues: one clip per cue, set by the scene, on the scene's audio output.
class SoundManager : public SingletonBehaviour<SoundManager> {
  public:
    // Clip ids (in `bank`) of each cue, named like the cue; kNoClip plays nothing.
    int Clicker = kNoClip, MinionMerge = kNoClip, BoxOpen = kNoClip, NewMinionDiscovered = kNoClip,
        PutMinionIntoCell = kNoClip, OpenPanel = kNoClip, ClosePanel = kNoClip, ButtonClick = kNoClip,
        DoubleProductionWatched = kNoClip, DropBox = kNoClip, CoinProduce = kNoClip, ShowSpeech = kNoClip,
        OnMinionBuy = kNoClip, StartDragMinion = kNoClip, SuccesfulPurchase = kNoClip, OnLevelUp = kNoClip,
        GotGift = kNoClip, OpenGiftPanel = kNoClip, OpenRateMe = kNoClip, AchievementUnlocked = kNoClip,
        AchievementGetReward = kNoClip, OpenStarterPack = kNoClip, GotNewMinion = kNoClip, Swipe = kNoClip,
        NotEnough = kNoClip, DropEventBox = kNoClip, MinigameLoose = kNoClip, KnifeHit = kNoClip,
        MinigameWin = kNoClip;
    // The synthesized clips the ids refer to; handed to the audio output at start.
    ClipBank bank;

    // Plays a cue once over whatever plays; CoinProduce and unknown values are silent.
    void PlaySound(Sounds s);
    // Plays the cue whose member name matches the text, ignoring case; other texts are logged errors.
    void PlaySound(std::string_view sound);
    // The cue whose member name matches the text, ignoring case.
    static bool ParseSound(std::string_view sound, Sounds& out);
    // The clip id field of a cue, or null for a value outside the enumeration.
    int* ClipOf(Sounds s);

    void Start() override;
    const char* TypeName() const override { return "SoundManager"; }

  private:
    AudioOutput* audio_ = nullptr;
};

}  // namespace mf
