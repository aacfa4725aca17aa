#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/MemoryStore.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Services.h"
#include "engine/Sprites.h"
#include "game/board/Cell.h"
#include "game/board/GameManager.h"
#include "game/board/GameMath.h"
#include "game/board/Map.h"
#include "game/board/Minion.h"
#include "game/board/MinionsManager.h"
#include "game/core/Save.h"
#include "game/scene/MainScene.h"
#include "tests/game/OpenLockedCells.h"

namespace mf::test {

// A memory store whose writes can be made to fail, as a full disk or a broken file would.
class FailingStore : public MemoryStore {
  public:
    bool failWrites = false;

  protected:
    bool Persist(bool clearAll, std::span<const Change> changes) override {
        if (failWrites) return false;
        return MemoryStore::Persist(clearAll, changes);
    }
};

// The main scene on a store the test owns, with a test clock, silent audio and frames of 1/40 s.
// A restart builds a fresh scene on the same store and data folder, as a new process would.
class SaveWorld {
  public:
    static constexpr float kFrame = 1.0f / 40.0f;

    explicit SaveWorld(KeyValueStore* store = nullptr, std::filesystem::path dataDir = {})
        : store_(store ? store : &ownStore_), dataDir_(std::move(dataDir)) {
        Log::SetEcho(false);
        Log::Clear();
        services_.store = store_;
        services_.clock = &clock_;
        services_.random = &random_;
        services_.audio = &audio_;
        services_.sprites = &sprites_;
        services_.dataDir = dataDir_.string();
        services_.requestQuit = [this] { quitRequested = true; };
    }
    ~SaveWorld() {
        scene_.reset();
        Log::SetEcho(true);
    }

    // Builds the main scene and runs its first frame, so every manager has started and loaded.
    void Start() {
        // A game past the tutorial, as FinishedGame() gives the app's tests; a restart keeps the
        // stored step, and a test of the tutorial's start clears `finishedGame`.
        if (finishedGame && !store_->HasKey("TutorialStep")) store_->SetInt("TutorialStep", 9);
        scene_ = std::make_unique<Scene>(services_);
        BuildMainScene(*scene_, LoadMainSceneContent(MF_SOURCE_DIR "/content"));
        Frames(1);
        mf::testing::OpenLockedCells();
    }
    // The system kills the backgrounded app and it starts again on the same store.
    void Restart() {
        if (scene_) scene_->ApplicationPause(true);
        scene_.reset();
        Start();
    }
    // The process dies without a word and starts again on the same store.
    void Crash() {
        scene_.reset();
        Start();
    }
    void Background() { scene_->ApplicationPause(true); }
    void Quit() {
        scene_->ApplicationQuit();
        scene_.reset();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            clock_.Advance(kFrame);
            scene_->Frame(kFrame);
        }
    }
    void Seconds(double s) { Frames(static_cast<int>(s * 40 + 0.5)); }

    Scene& scene() { return *scene_; }
    KeyValueStore& store() { return *store_; }
    // Start() plays a game past the tutorial.
    bool finishedGame = true;
    TestClock& clock() { return clock_; }
    GameManager& gm() { return *GameManager::Instance; }
    MinionsManager& mm() { return *MinionsManager::Instance; }
    Save& save() { return *Save::Instance; }
    Cell& cell(int i) { return *Map::Instance->Cells[static_cast<std::size_t>(i)]; }
    int cellCount() const { return static_cast<int>(Map::Instance->Cells.size()); }

    // Puts a piece on a cell through the spawn entry and lets it land.
    void Spawn(int tier, int cellIndex) {
        mm().SpawnMinionExecute(&cell(cellIndex), nullptr, tier, 0);
        Frames(1);
    }
    // Tier of the piece on each cell, -1 for none.
    std::vector<int> Tiers() {
        std::vector<int> t;
        for (int i = 0; i < cellCount(); ++i) {
            GameObject* item = cell(i).Item();
            Minion* m = item ? item->GetComponent<Minion>() : nullptr;
            t.push_back(m ? m->Index : -1);
        }
        return t;
    }
    // Half the sum of the base productions of the pieces on the board.
    double BaseRateOfBoard() {
        double sum = 0;
        for (int tier : Tiers())
            if (tier >= 0) sum += Engine::GameMath::GetCoinsAmountMinionProduce(tier) * 0.5;
        return sum;
    }
    bool Logged(const std::string& line) const {
        for (const auto& l : Log::Buffered())
            if (l == line) return true;
        return false;
    }
    bool LoggedContaining(const std::string& part) const {
        for (const auto& l : Log::Buffered())
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

    bool quitRequested = false;

  private:
    MemoryStore ownStore_;
    KeyValueStore* store_;
    std::filesystem::path dataDir_;
    TestClock clock_{TicksFromDateTime(2026, 1, 1, 12).value()};
    Random random_{1};
    NullAudio audio_;
    SpriteRegistry sprites_;
    Services services_;
    std::unique_ptr<Scene> scene_;
};

// A fresh folder under the system's temporary folder, removed with its contents at the end.
class TempFolder {
  public:
    TempFolder() {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() /
                ("mf_save_" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const char* name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

inline void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace mf::test
