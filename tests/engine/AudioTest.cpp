/*
 * Tests the audio layer without a sound device: a bank of named clips, a null player that records
 * what it is asked to play, and the synthesiser that turns clip recipes into 16-bit samples. The
 * player tests load a bank first, since clips are played by the id the bank gave them, and then
 * read the record back as names. The synthesiser is called directly and judged on length, loudness
 * and repeatability.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "engine/Audio.h"
#include "engine/Log.h"

namespace {

// Ids follow the order of adding: Clicker is 0, MinionMerge 1 and CoinProduce 2. The tests rely on
// these numbers and on the count of three, so new clips belong at the end.
mf::ClipBank CueBank() {
    mf::ClipBank bank;
    bank.Add(
        {.name = "Clicker", .waveform = mf::Waveform::Square, .startFrequency = 900, .endFrequency = 700});
    bank.Add({.name = "MinionMerge", .notes = {{523, 0.08f}, {784, 0.12f}}});
    bank.Add({.name = "CoinProduce", .waveform = mf::Waveform::Silence});
    return bank;
}

// Clears the log before each test so that line counts start at zero. The aliases below let this
// one fixture serve two suites.
class QuietLog : public ::testing::Test {
  protected:
    void SetUp() override {
        mf::Log::SetEcho(false);
        mf::Log::Clear();
    }
    void TearDown() override { mf::Log::SetEcho(true); }
};

using NullAudioTest = QuietLog;
using ClipBankTest = QuietLog;

TEST_F(NullAudioTest, RecordsOneShotsInOrderSilentOnesIncludedAndTakeEmptiesTheRecord) {
    mf::NullAudio audio;
    mf::ClipBank bank = CueBank();
    audio.LoadClips(bank);
    audio.SetSoundVolume(0);  // a switched-off sound is still a requested cue
    for (const char* name : {"MinionMerge", "CoinProduce", "Clicker", "MinionMerge"}) {
        audio.PlayOneShot(bank.Find(name));
    }
    // The record keeps repeats and order, and the silent CoinProduce appears like any other clip.
    EXPECT_EQ(audio.TakePlayed(),
              (std::vector<std::string>{"MinionMerge", "CoinProduce", "Clicker", "MinionMerge"}));
    EXPECT_TRUE(audio.Played().empty());
    audio.PlayOneShot(bank.Find("Clicker"));
    EXPECT_EQ(audio.TakePlayed(), std::vector<std::string>{"Clicker"});
}

TEST_F(NullAudioTest, UnknownClipIsLoggedAndNotRecorded) {
    mf::NullAudio audio;
    audio.LoadClips(CueBank());
    // Both 42, beyond the three loaded clips, and kNoClip are refused with one log line each.
    audio.PlayOneShot(42);
    audio.PlayOneShot(mf::kNoClip);
    EXPECT_TRUE(audio.Played().empty());
    EXPECT_EQ(mf::Log::Buffered().size(), 2u);
}

TEST_F(NullAudioTest, MusicOnAnUnknownClipStopsTheMusic) {
    mf::NullAudio audio;
    mf::ClipBank bank = CueBank();
    audio.LoadClips(bank);
    audio.SetMusic(bank.Find("MinionMerge"), true);
    EXPECT_EQ(audio.MusicClip(), bank.Find("MinionMerge"));
    EXPECT_TRUE(audio.MusicLoops());
    // An unknown id does not leave the old music playing. The loop flag is cleared too, although
    // true was passed.
    audio.SetMusic(99, true);
    EXPECT_EQ(audio.MusicClip(), mf::kNoClip);
    EXPECT_FALSE(audio.MusicLoops());
}

TEST_F(ClipBankTest, NamesFindTheirIdsAndASecondDefinitionKeepsTheFirst) {
    mf::ClipBank bank = CueBank();
    EXPECT_EQ(bank.Find("MinionMerge"), 1);
    EXPECT_EQ(bank.Find("minionmerge"), mf::kNoClip);
    // Adding a name twice returns the existing id, 0, and drops the new recipe, so the clip stays
    // a square wave. Only this call logs: the failed lookups around it are silent, which is why
    // one line is expected.
    EXPECT_EQ(bank.Add({.name = "Clicker", .waveform = mf::Waveform::Noise}), 0);
    EXPECT_EQ(bank.Size(), 3);
    EXPECT_EQ(bank.Get(0)->waveform, mf::Waveform::Square);
    EXPECT_EQ(bank.NameOf(7), "");
    EXPECT_EQ(bank.Get(-1), nullptr);
    EXPECT_EQ(mf::Log::Buffered().size(), 1u);
}

TEST(SynthesizeClip, LengthFollowsTheDurationOrTheNotes) {
    // At 8000 samples a second, 0.25 s gives 2000 samples. The three notes give 800 + 400 + 800 =
    // 2000: the rest at frequency 0 takes its time, and the 5 s duration is ignored once there are
    // notes. A note with a NaN length adds nothing, so only its neighbour's 800 remain.
    constexpr int kRate = 8000;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        mf::ClipRecipe recipe;
        std::size_t samples;
    };
    const Case cases[] = {
        {"a single tone", {.duration = 0.25f}, 2000},
        {"notes with a rest, duration ignored",
         {.duration = 5, .notes = {{440, 0.1f}, {0, 0.05f}, {660, 0.1f}}},
         2000},
        {"a silent clip", {.waveform = mf::Waveform::Silence, .duration = 1}, 0},
        {"a negative duration", {.duration = -1}, 0},
        {"a NaN duration", {.duration = nan}, 0},
        {"a bad note among good ones", {.notes = {{440, nan}, {440, 0.1f}}}, 800},
        {"an endless tone is cut", {.duration = 1e9f}, static_cast<std::size_t>(mf::kMaxClipSeconds * kRate)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mf::SynthesizeClip(c.recipe, kRate).size(), c.samples) << c.what;
    }
    // A sample rate of 0 gives an empty clip.
    EXPECT_TRUE(mf::SynthesizeClip({.duration = 1}, 0).empty());
}

TEST(SynthesizeClip, EveryWaveformStaysWithinItsGainAndStartsAndEndsAtSilence) {
    for (auto waveform : {mf::Waveform::Sine, mf::Waveform::Square, mf::Waveform::Triangle, mf::Waveform::Saw,
                          mf::Waveform::Noise}) {
        mf::ClipRecipe recipe{.waveform = waveform,
                              .startFrequency = 300,
                              .endFrequency = 1200,
                              .duration = 0.2f,
                              .gain = 0.5f};
        std::vector<std::int16_t> samples = mf::SynthesizeClip(recipe, 22050);
        ASSERT_FALSE(samples.empty());
        int peak = 0;
        for (std::int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
        // Half of the 16-bit maximum of 32767 is 16383.5, so 16384 allows for rounding. The lower
        // bound catches a waveform that comes out almost silent.
        EXPECT_LE(peak, 16384) << static_cast<int>(waveform);
        EXPECT_GT(peak, 4000) << static_cast<int>(waveform);
        // Clicks at the edges would be heard on every cue and at every loop of the music.
        EXPECT_EQ(samples.front(), 0) << static_cast<int>(waveform);
        // The last sample may be slightly off zero, but by less than 200 of 32767, under one
        // percent of full scale.
        EXPECT_LT(std::abs(static_cast<int>(samples.back())), 200) << static_cast<int>(waveform);
    }
}

TEST(SynthesizeClip, TheSameRecipeGivesTheSameSamples) {
    mf::ClipRecipe noise{.waveform = mf::Waveform::Noise, .duration = 0.1f};
    // Noise must come from a generator that starts afresh on each call. State carried over between
    // calls would make the second result differ.
    EXPECT_EQ(mf::SynthesizeClip(noise, 16000), mf::SynthesizeClip(noise, 16000));
}

}  // namespace
