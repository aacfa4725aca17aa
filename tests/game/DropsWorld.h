/*
 * Builds and drives a complete GameApp for the drop tests and reads the board back for them. The
 * constructor starts the app, restarts it if stored keys were given, runs one frame and opens the
 * locked cells; after that, time passes just when a test runs frames, directly or through a helper
 * or op. Accessors go through the scene's global instances, and the log is shared by the whole
 * process, so one world should exist at a time.
 */
#pragma once
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "game/board/Cell.h"
#include "game/board/Clicker.h"
#include "game/board/Crate.h"
#include "game/board/CratesManager.h"
#include "game/board/Map.h"
#include "game/board/MapSettings.h"
#include "game/board/Minion.h"
#include "game/board/MinionsManager.h"
#include "game/protocol/Bot.h"
#include "game/protocol/DropsOps.h"
#include "game/protocol/ProtocolOps.h"
#include "game/scene/GameApp.h"
#include "game/shell/TutorialManager.h"
#include "tests/game/OpenLockedCells.h"
#include "tests/support/FinishedGame.h"

namespace mf::test {

// The main scene in a fresh app with the drops, on a chosen device, with stored keys set before
// the scene is built (as a stored game would have them). One frame has run.
class DropsWorld {
  public:
    using Keys = std::vector<std::pair<std::string, int>>;

    // Stored keys are written into the started app, and the restart then builds the scene again so
    // that the managers read them. The second clear drops the first start's log lines, which would
    // otherwise be counted by CountLogged.
    explicit DropsWorld(Keys stored = {}, std::vector<std::string> deviceArgs = {}, std::uint64_t seed = 1)
        : app_(Options(seed, std::move(deviceArgs))) {
        Log::SetEcho(false);
        Log::Clear();
        app_.Start();
        if (!stored.empty()) {
            for (auto& [key, value] : stored) app_.store().SetInt(key, value);
            app_.Restart();
            Log::Clear();
        }
        app_.Frame(kFrame);
        mf::testing::OpenLockedCells();
    }
    // The echo setting is global, so it is turned back on for the tests that follow.
    ~DropsWorld() { Log::SetEcho(true); }

    static constexpr float kFrame = 1.0f / 40.0f;

    GameApp& app() { return app_; }
    Scene& scene() { return app_.scene(); }
    // Looked up on each call, so it follows a scene rebuilt by a restart; a reference kept from
    // before would not.
    Clicker& clicker() { return *Clicker::Instance; }
    CratesManager& crates() { return *CratesManager::Instance; }
    MapSettings& settings() { return *MapSettings::Instance; }
    // The index is not checked here: it must be from 0 to cellCount() - 1.
    Cell& cell(int i) { return *Map::Instance->Cells[static_cast<std::size_t>(i)]; }
    int cellCount() const { return static_cast<int>(Map::Instance->Cells.size()); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) app_.Frame(kFrame);
    }
    // Rounds to the nearest frame, so 0.3 s is 12 frames even if the product comes out just under
    // 12.
    void Seconds(double s) { Frames(static_cast<int>(s * 40 + 0.5)); }

    void Spawn(int tier, int cellIndex) {
        auto r = CheatOp(app_, {{"spawn", {{"tier", tier}, {"cell", cellIndex}}}});
        // A failed assertion leaves this helper but not the calling test.
        ASSERT_TRUE(r["ok"].get<bool>()) << r.dump();
        // Each spawn costs a frame of game time, so filling 20 cells moves the timers on by 0.5 s.
        Frames(1);
    }
    void SetTutorial(TutorialStep step) { TutorialManager::Instance->SetStep(step); }
    nlohmann::json TapCell(int i) { return TapCellOp(app_, {{"cell", i}}); }
    nlohmann::json State() { return StateOp(app_, {})["state"]; }

    Minion* PieceOn(int i) {
        // Null for an empty cell and also for an item that is not a piece.
        GameObject* item = cell(i).Item();
        return item ? item->GetComponent<Minion>() : nullptr;
    }
    Crate* CrateOn(int i) {
        GameObject& o = cell(i).gameObject();
        // Goes through all children because a landing shadow can share the cell. A crate already
        // marked for destruction is skipped, so an opened one stops counting before it is removed.
        for (int k = 0; k < o.childCount(); ++k)
            if (auto* c = o.child(k)->GetComponent<Crate>(); c && !o.child(k)->destroyPending()) return c;
        return nullptr;
    }
    // Cells holding a crate, in board order.
    std::vector<int> CrateCells() {
        std::vector<int> out;
        for (int i = 0; i < cellCount(); ++i)
            if (CrateOn(i)) out.push_back(i);
        return out;
    }
    // Tiers of the pieces on the board, in board order.
    std::vector<int> PieceTiers() {
        std::vector<int> out;
        for (int i = 0; i < cellCount(); ++i)
            if (Minion* m = PieceOn(i)) out.push_back(m->Index);
        return out;
    }
    int CountLogged(const std::string& line) const {
        int n = 0;
        // The whole line has to match, not a part of it.
        for (const auto& l : Log::Buffered()) n += l == line ? 1 : 0;
        return n;
    }
    // Cues played since the last call, by name.
    std::vector<std::string> Sounds() {
        std::vector<std::string> out;
        // Without the null audio device the list stays empty.
        if (NullAudio* audio = app_.nullAudio())
            for (auto& s : audio->TakePlayed()) out.push_back(s);
        return out;
    }

  private:
    // Static because it runs in the initializer list, before app_ exists. It starts from the
    // finished-tutorial setup, so the drop timer runs from the start.
    static AppOptions Options(std::uint64_t seed, std::vector<std::string> deviceArgs) {
        AppOptions o = FinishedGame();
        o.seed = seed;
        o.deviceArgs = std::move(deviceArgs);
        return o;
    }
    GameApp app_;
};

}  // namespace mf::test
