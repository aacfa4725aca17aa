// Fills the key-value store with hostile values (the save's keys with any type and value: huge
// counts, negative tiers, NaN texts, garbage coin texts) and starts the game on it: the load, a few
// seconds of play, a save and a second load of what that save wrote must never crash.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Audio.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/MemoryStore.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Services.h"
#include "engine/Sprites.h"
#include "game/scene/MainScene.h"

namespace {

constexpr std::array<const char*, 32> kKeys = {
    "TotalCoins",
    "TotalGems",
    "TotalGold",
    "TotalStars",
    "AllMinionsCount",
    "LastUnlockedMinion",
    "VaultrySaveExist",
    "CurrLevelPoints",
    "CurrLevel",
    "CurrentLevel",
    "CurrentProgress",
    "GameStartedDateTime",
    "HideKnownWeapon",
    "FirstStart",
    "TutorialStep",
    "HighestMinionLevelEvenReached",
    "GoldPrestigeWasActivated",
    "UpgradePrestigesCounter",
    "QuitTime",
    "TimeToDoubleEffectEnd",
    "SimpleVersion",
    "TicketsCount",
    "MagnetTimer",
    "FasterWeaponTimer",
    "RoundBoosterNumber",
    "GiftLevel",
    "MoreMystery",
    "CurrentEnemy",
    "AllMinionsIndexes",
    "AllMinionsCellsIndexes",
    "AllMinionsIndexes",
    "AllMinionsCellsIndexes",
};

constexpr std::array<int, 14> kInts = {0,
                                       1,
                                       -1,
                                       11,
                                       12,
                                       19,
                                       20,
                                       504,
                                       505,
                                       506,
                                       -65000,
                                       1 << 30,
                                       std::numeric_limits<int>::max(),
                                       std::numeric_limits<int>::min()};

constexpr std::array<const char*, 16> kTexts = {"",
                                                "0",
                                                "nan",
                                                "-nan",
                                                "inf",
                                                "-inf",
                                                "1e308",
                                                "1e309",
                                                "-5",
                                                "1,5",
                                                "1.5",
                                                "1,5E+20",
                                                "1.234,5",
                                                "abc",
                                                "5247424114585694464",
                                                "-9223372036854775808"};

// Reads the fuzz input as a list of store entries.
class Input {
  public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool More() const { return at_ < size_; }
    std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
    std::int32_t Int() {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v = v << 8 | Byte();
        return static_cast<std::int32_t>(v);
    }
    float Float() {
        std::uint32_t bits = static_cast<std::uint32_t>(Int());
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
    std::string Text() {
        std::size_t n = Byte() % 48;
        std::string s;
        for (std::size_t i = 0; i < n && More(); ++i) s.push_back(static_cast<char>(Byte()));
        return s;
    }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

void Fill(mf::KeyValueStore& store, Input& in) {
    while (in.More()) {
        std::uint8_t pick = in.Byte();
        std::string key = kKeys[pick % kKeys.size()];
        // The entry keys take a number: mostly on the board's entries, sometimes far beyond.
        if (key.rfind("AllMinions", 0) == 0 && key != "AllMinionsCount") {
            std::uint8_t n = in.Byte();
            key += std::to_string(n < 200 ? n % 24 : n * 1000);
        }
        switch (in.Byte() % 6) {
            case 0:
                store.SetInt(key, in.Int());
                break;
            case 1:
                store.SetInt(key, kInts[in.Byte() % kInts.size()]);
                break;
            case 2:
                store.SetFloat(key, in.Float());
                break;
            case 3:
                store.SetString(key, in.Text());
                break;
            case 4:
                store.SetString(key, kTexts[in.Byte() % kTexts.size()]);
                break;
            default:
                store.DeleteKey(key);
        }
    }
}

void Run(mf::Scene& scene, int frames) {
    for (int i = 0; i < frames; ++i) scene.Frame(1.0f / 40.0f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool kMuted = [] {
        mf::Log::SetEcho(false);
        return true;
    }();
    (void)kMuted;
    static const mf::MainSceneContent kContent = mf::LoadMainSceneContent(MF_SOURCE_DIR "/content");

    mf::MemoryStore store;
    Input in(data, size);
    Fill(store, in);

    mf::TestClock clock(mf::TicksFromDateTime(2026, 1, 1, 12).value());
    mf::Random random(1);
    mf::NullAudio audio;
    mf::SpriteRegistry sprites;
    mf::Services services;
    services.store = &store;
    services.clock = &clock;
    services.random = &random;
    services.audio = &audio;
    services.sprites = &sprites;

    for (int launch = 0; launch < 2; ++launch) {
        auto scene = std::make_unique<mf::Scene>(services);
        mf::BuildMainScene(*scene, kContent);
        // The load, the late half of the board, the wallet refreshes and the first production tick.
        Run(*scene, 90);
        // Skip ahead to when saving is allowed, then save on the way to the background.
        scene->time().timeSinceLevelLoad = 3.5;
        scene->ApplicationPause(true);
        scene->ApplicationPause(false);
        Run(*scene, 2);
        mf::Log::Clear();
    }
    return 0;
}
