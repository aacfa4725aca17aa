// Fills the key-value store with hostile values (the save's keys with any type and value: huge
// counts, negative tiers, NaN texts, garbage coin texts) and starts the game on it: the load, a few
// seconds of play, a save and a second load of what that save wrote. Beyond never crashing, every
// load must give a wallet that play can hold (finite, not negative) and a base rate that is half
// the production of the pieces on the board.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/Audio.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/MemoryStore.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Services.h"
#include "engine/Sprites.h"
#include "fuzz/support/StoreInput.h"
#include "game/board/GameManager.h"
#include "game/board/GameMath.h"
#include "game/board/Minion.h"
#include "game/board/MinionsManager.h"
#include "game/core/RewardsOwed.h"
#include "game/events/RoundBoosterHandler.h"
#include "game/progression/Achievements.h"
#include "game/progression/MinionsCollection.h"
#include "game/scene/MainScene.h"

namespace {

void Run(mf::Scene& scene, int frames) {
    for (int i = 0; i < frames; ++i) scene.Frame(1.0f / 40.0f);
}

// A broken promise of the load: the fuzzer reports the input that made it.
void Require(bool holds) {
    if (!holds) __builtin_trap();
}

void CheckLoaded() {
    const mf::GameManager* gm = mf::GameManager::Instance;
    const mf::MinionsManager* mm = mf::MinionsManager::Instance;
    Require(gm && mm);
    Require(std::isfinite(gm->TotalCoins) && gm->TotalCoins >= 0);
    Require(std::isfinite(gm->TotalGems) && gm->TotalGems >= 0);
    double rate = 0;
    for (const mf::Ref<mf::Minion>& ref : mm->Minions) {
        const mf::Minion* m = ref.Get();
        if (!m || m->gameObject().destroyPending()) continue;
        rate += mf::Engine::GameMath::GetCoinsAmountMinionProduce(m->Index) * 0.5;
    }
    Require(std::abs(gm->CoinsSec - rate) <= 1e-9 * std::max(1.0, std::abs(rate)));
    // Rewards owed are rewards this game could owe, and no booster runs longer than a start gives.
    if (const mf::RewardsOwed* owed = mf::RewardsOwed::Instance) {
        Require(owed->Owed().size() <= mf::RewardsOwed::kMostOwed);
        for (const mf::OwedReward& o : owed->Owed())
            Require(o.id > 0 && std::isfinite(o.reward.amount) && o.reward.amount > 0);
    }
    // Achievements load within their tiers, and the album never reaches past the roster.
    if (const mf::Achievements* a = mf::Achievements::Instance)
        for (const mf::Achievement& row : a->AchievementsLst)
            Require(row.currLevel >= 0 && row.currLevel <= 2 && row.currPoints >= 0 && row.Fill() >= 0 &&
                    row.Fill() <= 1);
    if (const mf::MinionsCollection::ItemsCollection* album =
            mf::MinionsCollection::ItemsCollection::Instance)
        Require(album->HighestReached() >= 0 && album->HighestReached() < mm->RosterSize());
    if (const mf::RoundBoosterHandler* h = mf::RoundBoosterHandler::Instance)
        for (float left : {h->coinsTimer, h->coinsX10Timer, h->speedUpTimer, h->magnetTimer})
            Require(std::isfinite(left) && left >= 0 && left <= 1200);
}

}  // namespace

// The log stays off the terminal: the fuzzer's own lines are the ones to read.
extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    mf::Log::SetEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const mf::MainSceneContent kContent = mf::LoadMainSceneContent(MF_SOURCE_DIR "/content");

    mf::MemoryStore store;
    mf::fuzz::Input in(data, size);
    mf::fuzz::Decode(store, in);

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
        CheckLoaded();
        // Skip ahead to when saving is allowed, then save on the way to the background.
        scene->time().timeSinceLevelLoad = 3.5;
        scene->ApplicationPause(true);
        scene->ApplicationPause(false);
        Run(*scene, 2);
        mf::Log::Clear();
    }
    return 0;
}
