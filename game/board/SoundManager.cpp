/*
 * Turns a sound cue, given as an enum value or as text, into one clip played on the scene's audio
 * output. Two tables share the order of the enum: one gives the cue's name, the other the field
 * that holds its clip id. Text is first parsed to an enum value, then takes the same path as a
 * direct call. Start must run before anything can be heard, since it fetches the output and hands
 * it the clip bank.
 */
#include "game/board/SoundManager.h"

#include <cctype>

#include "engine/Log.h"
#include "engine/Scene.h"

namespace mf {
namespace {

// Indexed by the integer value of the cue, so the order must follow the enum exactly: entry 1 is
// "MinionMerge" because Sounds::MinionMerge is 1. A swapped pair would make scripts play the wrong
// cue without an error.
constexpr std::string_view kNames[kSoundsCount] = {"Clicker",
                                                   "MinionMerge",
                                                   "BoxOpen",
                                                   "NewMinionDiscovered",
                                                   "PutMinionIntoCell",
                                                   "OpenPanel",
                                                   "ClosePanel",
                                                   "ButtonClick",
                                                   "DoubleProductionWatched",
                                                   "DropBox",
                                                   "CoinProduce",
                                                   "ShowSpeech",
                                                   "OnMinionBuy",
                                                   "StartDragMinion",
                                                   "SuccesfulPurchase",
                                                   "OnLevelUp",
                                                   "GotGift",
                                                   "OpenGiftPanel",
                                                   "OpenRateMe",
                                                   "AchievementUnlocked",
                                                   "AchievementGetReward",
                                                   "OpenStarterPack",
                                                   "GotNewMinion",
                                                   "Swipe",
                                                   "NotEnough",
                                                   "DropEventBox",
                                                   "MinigameLoose",
                                                   "KnifeHit",
                                                   "MinigameWin"};

// Pointers to the clip fields, in the same order as kNames. A new cue needs an entry in both
// tables, a new kSoundsCount and an enum value that continues the run without a gap; a table left
// short would end in a null member pointer.
constexpr int SoundManager::*kFields[kSoundsCount] = {&SoundManager::Clicker,
                                                      &SoundManager::MinionMerge,
                                                      &SoundManager::BoxOpen,
                                                      &SoundManager::NewMinionDiscovered,
                                                      &SoundManager::PutMinionIntoCell,
                                                      &SoundManager::OpenPanel,
                                                      &SoundManager::ClosePanel,
                                                      &SoundManager::ButtonClick,
                                                      &SoundManager::DoubleProductionWatched,
                                                      &SoundManager::DropBox,
                                                      &SoundManager::CoinProduce,
                                                      &SoundManager::ShowSpeech,
                                                      &SoundManager::OnMinionBuy,
                                                      &SoundManager::StartDragMinion,
                                                      &SoundManager::SuccesfulPurchase,
                                                      &SoundManager::OnLevelUp,
                                                      &SoundManager::GotGift,
                                                      &SoundManager::OpenGiftPanel,
                                                      &SoundManager::OpenRateMe,
                                                      &SoundManager::AchievementUnlocked,
                                                      &SoundManager::AchievementGetReward,
                                                      &SoundManager::OpenStarterPack,
                                                      &SoundManager::GotNewMinion,
                                                      &SoundManager::Swipe,
                                                      &SoundManager::NotEnough,
                                                      &SoundManager::DropEventBox,
                                                      &SoundManager::MinigameLoose,
                                                      &SoundManager::KnifeHit,
                                                      &SoundManager::MinigameWin};

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // Equal lengths are checked first because the loop uses one index for both texts.
    if (a.size() != b.size()) return false;
    // The cast to unsigned char matters: std::tolower has undefined behaviour for a negative char
    // value.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

std::string_view SoundName(Sounds s) {
    auto i = static_cast<int>(s);
    // Values can come from stored integers, so both ends are checked; -1 and 29 give an empty
    // name.
    return i >= 0 && i < kSoundsCount ? kNames[i] : std::string_view{};
}

// Returns the address of this manager's own field, so a caller can change the clip as well as read
// it. The pointer is valid only while the manager lives.
int* SoundManager::ClipOf(Sounds s) {
    auto i = static_cast<int>(s);
    return i >= 0 && i < kSoundsCount ? &(this->*kFields[i]) : nullptr;
}

void SoundManager::Start() {
    // Until this runs audio_ is null and PlaySound returns quietly. The bank has to be filled
    // before this point.
    audio_ = services().audio;
    if (audio_) audio_->LoadClips(bank);
}

void SoundManager::PlaySound(Sounds s) {
    // A cue outside the enum, a cue without a clip and a scene without audio output all end in
    // silence, not in an error.
    int* clip = ClipOf(s);
    // The coin cue has a slot but stays silent; its clip is a silent one so scripts still see it.
    if (!clip || *clip == kNoClip || !audio_) return;
    audio_->PlayOneShot(*clip);
}

// Compares the text with each name in turn; "minionmerge" matches at i = 1 and gives
// Sounds::MinionMerge. On failure out keeps its old value, so callers must test the result first.
bool SoundManager::ParseSound(std::string_view sound, Sounds& out) {
    for (int i = 0; i < kSoundsCount; ++i)
        if (EqualsIgnoreCase(sound, kNames[i])) {
            // The cast works because the enum runs from 0 to 28 without gaps, in table order.
            out = static_cast<Sounds>(i);
            return true;
        }
    return false;
}

void SoundManager::PlaySound(std::string_view sound) {
    // The starting value equals Clicker, but it is never played by mistake: a failed parse returns
    // before s is used.
    Sounds s{};
    if (!ParseSound(sound, s)) {
        Log::Write("SoundManager: '", sound, "' names no sound");
        return;
    }
    // Picks the enum overload, which makes the clip and output checks.
    PlaySound(s);
}

}  // namespace mf
