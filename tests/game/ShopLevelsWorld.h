/*
 * Puts real game components into one scene on top of a silent audio service, a memory store and an
 * event log that tests can read back. The constructor hands over the services first, then creates
 * the components and fills their public fields by hand, then runs one frame and discards the
 * sounds and events recorded so far. After that a test sets the wallet or the board, advances time
 * in steps of 1/40 s and takes what was recorded. Taking sounds or events empties their record, so
 * the order of such calls matters.
 */
#pragma once
// A small game scene for the shop, level and pay-out tests: wallet, top bar, sound cues that record
// their names, a board of free cells, a roster, crates, the ad service and the two analytics channels.
#include <memory>
#include <string>
#include <vector>

#include "engine/AnalyticsSdk.h"
#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/MemoryStore.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Services.h"
#include "engine/Sprites.h"
#include "engine/UI.h"
#include "game/ads/AdsManager.h"
#include "game/ads/EventAnalyticsManager.h"
#include "game/board/Cell.h"
#include "game/board/Crate.h"
#include "game/board/CratesManager.h"
#include "game/board/GameManager.h"
#include "game/board/Map.h"
#include "game/board/MinionsManager.h"
#include "game/board/SoundManager.h"
#include "game/board/UIManager.h"

namespace mf::testing {

struct ShopLevelsWorld {
    MemoryStore store;
    NullAudio audio;
    SpriteRegistry sprites;
    Random random{7};
    // Both SDK objects below are given this log, so it has to be declared, and thus built, before
    // them.
    AnalyticsEventLog analytics;
    AdAnalyticsSdk adSdk{{}, analytics};
    AppEventsSdk appSdk{{}, analytics};
    // Declared after the services whose addresses it receives: members are destroyed in reverse
    // order, so the scene goes first, while the store and the audio still exist.
    std::unique_ptr<Scene> scene;
    GameObject* canvas = nullptr;
    GameManager* gm = nullptr;
    UIManager* ui = nullptr;
    SoundManager* sound = nullptr;
    Map* map = nullptr;
    MinionsManager* mm = nullptr;
    CratesManager* crates = nullptr;
    AdsManager* ads = nullptr;

    explicit ShopLevelsWorld(int cellCount = 4, int rosterSize = 40) {
        Log::SetEcho(false);
        Log::Clear();
        Services s;
        s.store = &store;
        s.audio = &audio;
        s.sprites = &sprites;
        s.random = &random;
        s.adAnalytics = &adSdk;
        s.appEvents = &appSdk;
        appSdk.Initialise({}, {});
        appSdk.Update();
        scene = std::make_unique<Scene>(s);
        canvas = scene->CreateObject("Canvas");
        canvas->rect.Stretch();

        gm = scene->CreateObject("GameManager")->AddComponent<GameManager>();
        ui = scene->CreateObject("UIManager")->AddComponent<UIManager>();
        GameObject* coins = scene->CreateObject("TotalCoinsGO", canvas);
        coins->rect.SetAnchor({0.5f, 1});
        coins->rect.anchoredPosition = {-200, -60};
        ui->TotalCoinsGO = coins;
        ui->TotalCoinsText = scene->CreateObject("TotalCoinsText", coins)->AddComponent<Label>();
        ui->TotalGemsText = scene->CreateObject("TotalGemsText", canvas)->AddComponent<Label>();
        gm->upgradesManager = nullptr;

        sound = scene->CreateObject("SoundManager")->AddComponent<SoundManager>();
        // Each cue gets a silent clip that carries the cue's own name. A played clip can thereby
        // be recognised by name in TakeSounds, for example "OnMinionBuy".
        for (int i = 0; i < kSoundsCount; ++i) {
            ClipRecipe silent;
            silent.name = std::string(SoundName(static_cast<::mf::Sounds>(i)));
            silent.waveform = Waveform::Silence;
            *sound->ClipOf(static_cast<::mf::Sounds>(i)) = sound->bank.Add(silent);
        }

        GameObject* board = scene->CreateObject("Map", canvas);
        map = board->AddComponent<Map>();
        for (int i = 0; i < cellCount; ++i) {
            auto* cell = scene->CreateObject("Cell_" + std::to_string(i), board)->AddComponent<Cell>();
            cell->CellIndex = i;
            map->Cells.push_back(cell);
        }

        mm = scene->CreateObject("MinionsManager")->AddComponent<MinionsManager>();
        // Emptied first so that position t in both lists belongs to tier t, as with "weapon 4" at
        // index 4.
        mm->Sprites.clear();
        mm->Names.clear();
        for (int t = 0; t < rosterSize; ++t) {
            mm->Sprites.push_back(sprites.Add("tier " + std::to_string(t), {}));
            mm->Names.push_back("weapon " + std::to_string(t));
        }

        crates = scene->CreateObject("CratesManager")->AddComponent<CratesManager>();
        // The lambda keeps this world's address, and the services hold the addresses of its
        // members, so a world must stay where it was built.
        crates->crateTemplate = [this](GameObject* parent) {
            return scene->CreateObject("Crate", parent)->AddComponent<Crate>();
        };
        ads = scene->CreateObject("AdsManager")->AddComponent<AdsManager>();
        scene->CreateObject("EventAnalyticsManager")->AddComponent<EventAnalyticsManager>();
        Frames(1);
        audio.TakePlayed();
        analytics.Drain();
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) scene->Frame(1.0f / 40.0f);
    }
    // Adding 0.5 rounds to the nearest frame: 1.9 s gives 76 frames, even if the float product
    // falls just under 76.
    void Run(float seconds) { Frames(static_cast<int>(seconds * 40 + 0.5f)); }
    void SetCoins(double coins) { gm->AddCoins(coins - gm->TotalCoins); }
    void FillBoard() {
        // Marks the cells as taken without putting a piece in them.
        for (Cell* c : map->Cells) c->IsEmpty = false;
    }
    int FreeCells() const { return map->GetFreeCellsCount(); }
    std::vector<std::string> TakeSounds() { return audio.TakePlayed(); }
    bool Logged(std::string_view line) const {
        for (const std::string& l : Log::Buffered())
            if (l.find(line) != std::string::npos) return true;
        return false;
    }
    // Names of the analytics events sent since the last call, on one channel.
    std::vector<AnalyticsEvent> Events(std::string_view channel) {
        // The whole log is drained before filtering, so events of the other channel are lost to a
        // later call.
        std::vector<AnalyticsEvent> out;
        for (AnalyticsEvent& e : analytics.Drain())
            if (e.channel == channel) out.push_back(std::move(e));
        return out;
    }
};

}  // namespace mf::testing
