#pragma once
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "game/board/Cell.h"
#include "game/board/GameManager.h"
#include "game/board/Map.h"
#include "game/board/Minion.h"
#include "game/board/MinionsManager.h"
#include "game/protocol/ProtocolOps.h"
#include "game/scene/GameApp.h"
#include "tests/game/OpenLockedCells.h"
#include "tests/support/FinishedGame.h"

namespace mf::test {

// The main scene in a fresh app: memory store, recording audio, seeded random, test clock, frames
// of 1/40 s. One frame has run, so every manager has started.
class BoardWorld {
  public:
    static constexpr float kFrame = 1.0f / 40.0f;

    explicit BoardWorld(std::uint64_t seed = 1) : app_(Options(seed)) {
        Log::SetEcho(false);
        Log::Clear();
        app_.Start();
        Frames(1);
        mf::testing::OpenLockedCells();
    }
    ~BoardWorld() { Log::SetEcho(true); }

    GameApp& app() { return app_; }
    Scene& scene() { return app_.scene(); }
    GameManager& gm() { return *GameManager::Instance; }
    MinionsManager& mm() { return *MinionsManager::Instance; }
    Cell& cell(int i) { return *Map::Instance->Cells[static_cast<std::size_t>(i)]; }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) app_.Frame(kFrame);
    }
    void Seconds(double s) { Frames(static_cast<int>(s * 40 + 0.5)); }

    // Puts a piece through the cheat panel and lets it land (the spawn waits one frame).
    void Spawn(int tier, int cellIndex) {
        auto r = CheatOp(app_, {{"spawn", {{"tier", tier}, {"cell", cellIndex}}}});
        ASSERT_TRUE(r["ok"].get<bool>()) << r.dump();
        Frames(1);
    }
    nlohmann::json Drag(int from, int to) { return DragOp(app_, {{"from", from}, {"to", to}}); }
    nlohmann::json State() { return StateOp(app_, {})["state"]; }

    // The piece occupying a cell, or null.
    Minion* PieceOn(int i) {
        GameObject* item = cell(i).Item();
        return item ? item->GetComponent<Minion>() : nullptr;
    }
    // Tier of the piece on each cell, -1 for none.
    std::vector<int> Tiers() {
        std::vector<int> t;
        for (std::size_t i = 0; i < Map::Instance->Cells.size(); ++i) {
            Minion* m = PieceOn(static_cast<int>(i));
            t.push_back(m ? m->Index : -1);
        }
        return t;
    }
    bool Logged(const std::string& line) const {
        for (const auto& l : Log::Buffered())
            if (l == line) return true;
        return false;
    }

  private:
    static AppOptions Options(std::uint64_t seed) {
        AppOptions o = FinishedGame();
        o.seed = seed;
        return o;
    }
    GameApp app_;
};

}  // namespace mf::test
