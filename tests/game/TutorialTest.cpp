// The first-time player's tutorial and the simple version's hand-over, through the whole app as a
// player meets them: the timers, the pieces, the animation panel, a restart at every step and the
// saves written before the step was stored.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <variant>
#include <vector>

#include "engine/AnalyticsSdk.h"
#include "engine/Log.h"
#include "engine/UI.h"
#include "game/board/Cell.h"
#include "game/board/Clicker.h"
#include "game/board/Map.h"
#include "game/board/Minion.h"
#include "game/board/MinionsManager.h"
#include "game/config/SimpleVersion.h"
#include "game/core/Save.h"
#include "game/events/ExtendBonusForVideo.h"
#include "game/protocol/ProtocolOps.h"
#include "game/scene/GameApp.h"
#include "game/shell/FingerHelper.h"
#include "game/shell/TutorialAnimationPanel.h"
#include "game/shell/TutorialManager.h"
#include "tests/game/SaveWorld.h"
#include "tests/support/NrbfWriter.h"

namespace mf {
namespace {

using nlohmann::json;

// The app as a first-time player starts it (no stored step unless the test gives one).
class TutorialWorld {
  public:
    static constexpr float kFrame = 1.0f / 40.0f;

    explicit TutorialWorld(int storedStep = -1, AppOptions options = {})
        : app_(Options(storedStep, options)) {
        Log::SetEcho(false);
        Log::Clear();
        app_.Start();
    }
    ~TutorialWorld() { Log::SetEcho(true); }

    KeyValueStore& store() { return app_.store(); }
    // The store of an earlier run: `write` fills an empty store and the app starts again on it
    // (the scene built on the empty store never ran a frame).
    void Stored(const std::function<void(KeyValueStore&)>& write) {
        store().DeleteAll();
        write(store());
        Log::Clear();
        app_.Restart();
    }
    // The first frame.
    void Start() { Frames(1); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) app_.Frame(kFrame);
    }
    void Seconds(double s) { Frames(static_cast<int>(s * 40 + 0.5)); }
    json State() { return StateOp(app_, {})["state"]; }
    json Tutorial() { return State()["tutorial"]; }
    int Step() { return Tutorial()["step"].get<int>(); }
    json Cheat(const json& c) { return CheatOp(app_, c); }
    json Drag(int from, int to) { return DragOp(app_, {{"from", from}, {"to", to}}); }
    bool Click(std::string_view action) {
        Button* found = nullptr;
        app_.scene().ForEachComponent([&](Component& c) {
            auto* b = dynamic_cast<Button*>(&c);
            if (!found && b && b->action == action && b->IsClickable()) found = b;
        });
        return found && found->Click();
    }
    // The step names of the "tutorial" events sent since the last call.
    std::vector<std::string> TutorialEvents() {
        std::vector<std::string> out;
        for (const AnalyticsEvent& e : app_.analyticsLog().Drain()) {
            if (e.name != "tutorial" || e.channel != AdAnalyticsSdk::kChannel) continue;
            for (auto& [name, value] : e.parameters)
                if (const std::string* text = std::get_if<std::string>(&value); text && name == "step_name")
                    out.push_back(*text);
        }
        return out;
    }
    // Tier of the piece on each cell, -1 for none.
    std::vector<int> Tiers() {
        std::vector<int> t;
        for (Cell* c : Map::Instance->Cells) {
            GameObject* item = c->Item();
            Minion* m = item ? item->GetComponent<Minion>() : nullptr;
            t.push_back(m ? m->Index : -1);
        }
        return t;
    }
    bool Shown(const char* name) {
        GameObject* o = app_.scene().FindByName(name);
        return o && o->activeInHierarchy();
    }
    bool LoggedContaining(std::string_view part) const {
        for (const auto& l : Log::Buffered())
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    GameApp& app() { return app_; }

  private:
    static AppOptions Options(int storedStep, AppOptions o) {
        o.tutorialStep = storedStep;
        return o;
    }
    GameApp app_;
};

std::vector<int> WithPieces(std::vector<std::pair<int, int>> cellTiers, std::size_t cells) {
    std::vector<int> t(cells, -1);
    for (auto [cell, tier] : cellTiers) t[static_cast<std::size_t>(cell)] = tier;
    return t;
}

// The groups the hand-over shows, with the top bar.
std::vector<GameObject*> HandedOverGroups() {
    SimpleVersion* s = SimpleVersion::Instance;
    std::vector<GameObject*> out;
    for (GameObject* g : s->Groups()) out.push_back(g);
    out.push_back(s->top);
    return out;
}

// --- A new player -----------------------------------------------------------------------------

TEST(Tutorial, AnIdlePlayerIsMovedOnByTheTimersAndTheAnimationHandsTheGameOver) {
    TutorialWorld w;
    w.Start();
    const std::size_t cells = Map::Instance->Cells.size();
    json t = w.Tutorial();
    EXPECT_EQ(t["step"], 0);
    EXPECT_EQ(t["active"], true);
    EXPECT_EQ(t["message"], 0);
    EXPECT_EQ(t["nextShown"], true);
    EXPECT_EQ(w.TutorialEvents(), std::vector<std::string>{"01_welcome"});
    EXPECT_EQ(w.store().GetInt("TutorialStep"), 0) << "a new player is stored at once";
    // Hidden until the hand-over: the top bar, the coin counter and the groups.
    for (GameObject* g : HandedOverGroups()) {
        if (!g) continue;
        EXPECT_FALSE(g->activeInHierarchy()) << g->name;
    }
    EXPECT_EQ(w.State()["simpleVersion"], (json{{"enabled", true}, {"activated", false}}));
    EXPECT_EQ(w.State()["dropTimer"]["running"], false);

    // Next presses itself once the welcome has been up for more than 10 s (the first frame counts).
    w.Frames(399);
    EXPECT_EQ(w.Step(), 0);
    w.Frames(1);
    EXPECT_EQ(w.Step(), 3);
    EXPECT_EQ(w.Tutorial()["message"], 3);
    EXPECT_EQ(w.TutorialEvents(), std::vector<std::string>{"02_click_next"});
    w.Frames(1);
    EXPECT_EQ(w.Tiers(), WithPieces({{1, 0}, {2, 0}}, cells))
        << "two tier-0 pieces on the second and third cells";
    // The finger shows the drag 0.5 s into the step.
    w.Seconds(0.5);
    EXPECT_EQ(w.Tutorial()["finger"], true);

    // 10 s without a drag: the pieces merge by themselves, 1 s after the pair starts to move.
    w.Frames(379);
    EXPECT_FALSE(Map::Instance->Cells[2]->Item()->GetComponent<Minion>()->DraggingByMagnet);
    w.Frames(1);
    Minion* second = Map::Instance->Cells[2]->Item()->GetComponent<Minion>();
    EXPECT_TRUE(second->DraggingByMagnet);
    EXPECT_FALSE(second->CanDrag);
    EXPECT_EQ(w.Tutorial()["finger"], false);
    w.Frames(39);
    EXPECT_EQ(w.Tiers(), WithPieces({{1, 0}, {2, 0}}, cells));
    w.Frames(1);
    EXPECT_EQ(w.Tiers(), WithPieces({{2, 1}}, cells)) << "merged on the second piece's cell";
    Minion* merged = Map::Instance->Cells[2]->Item()->GetComponent<Minion>();
    EXPECT_FALSE(merged->DraggingByMagnet) << "the marks are cleared";
    EXPECT_TRUE(merged->CanDrag);
    EXPECT_EQ(w.Step(), 3) << "the step ends with the discovery panel";

    // The discovery panel closed: the animation panel opens 1 s later and shows Next after 6 s.
    w.Seconds(3);
    ASSERT_TRUE(w.Click("MinionsManager.OnClick_NewMinionDiscovered"));
    EXPECT_EQ(w.Step(), 4);
    EXPECT_EQ(w.TutorialEvents(), std::vector<std::string>{"03_on_minions_merged"});
    EXPECT_EQ(w.Tutorial()["message"], nullptr);
    w.Frames(39);
    EXPECT_EQ(w.Tutorial()["panel"], false);
    w.Frames(1);
    EXPECT_EQ(w.Tutorial()["panel"], true);
    w.Frames(40 * 5 - 1);
    EXPECT_EQ(w.Tutorial()["nextShown"], false);
    w.Frames(1);
    EXPECT_EQ(w.Tutorial()["nextShown"], true);
    EXPECT_TRUE(w.Shown("Minion5"));
    EXPECT_TRUE(w.Shown("TextGO"));

    // Next twice during the 0.5-s close: one finish.
    ASSERT_TRUE(w.Click("TutorialAnimationPanel.OnClick_Next"));
    EXPECT_FALSE(w.Click("TutorialAnimationPanel.OnClick_Next"));
    TutorialAnimationPanel* film = TutorialManager::Instance->animationPanel;
    film->OnClick_Next();
    w.Frames(19);
    EXPECT_EQ(w.Step(), 4);
    w.Frames(1);
    EXPECT_EQ(w.Step(), 9);
    film->OnClick_Next();
    TutorialManager::Instance->AnimationWasWatched();
    w.Seconds(1);
    EXPECT_EQ(w.TutorialEvents(), std::vector<std::string>{"04_animation_watched"});
    t = w.Tutorial();
    EXPECT_EQ(t["active"], false);
    EXPECT_EQ(t["panel"], false);
    EXPECT_EQ(w.store().GetInt("TutorialStep"), 9);
    for (GameObject* g : HandedOverGroups()) {
        if (!g) continue;
        EXPECT_TRUE(g->activeInHierarchy()) << g->name;
    }
    EXPECT_EQ(w.State()["simpleVersion"]["activated"], true);
    EXPECT_EQ(w.State()["dropTimer"]["running"], true);
}

TEST(Tutorial, AHandMergeTakesTheSameStepsAndNextActsOnlyOnTheWelcome) {
    TutorialWorld w;
    w.Start();
    const std::size_t cells = Map::Instance->Cells.size();
    w.Seconds(1);
    ASSERT_TRUE(w.Click("TutorialManager.OnClick_Next"));
    EXPECT_EQ(w.Step(), 3);
    EXPECT_EQ(w.Tutorial()["nextShown"], false);
    // Next again (the button is gone; its handler as well) changes nothing.
    TutorialManager::Instance->OnClick_Next();
    w.Frames(2);
    EXPECT_EQ(w.Tiers(), WithPieces({{1, 0}, {2, 0}}, cells));
    w.TutorialEvents();
    w.Seconds(2);
    ASSERT_EQ(w.Drag(1, 2)["ok"], true);
    EXPECT_EQ(w.Tiers(), WithPieces({{2, 1}}, cells));
    w.Seconds(3);
    ASSERT_TRUE(w.Click("MinionsManager.OnClick_NewMinionDiscovered"));
    EXPECT_EQ(w.Step(), 4);
    // Past the step's 10 s nothing merges by itself.
    w.Seconds(8);
    EXPECT_EQ(w.Tiers()[2], 1);
    w.Seconds(TutorialAnimationPanel::kTimelineSeconds + 1);
    ASSERT_TRUE(w.Click("TutorialAnimationPanel.OnClick_Next"));
    w.Seconds(TutorialAnimationPanel::kCloseSeconds);
    EXPECT_EQ(w.Step(), 9);
    EXPECT_EQ(w.TutorialEvents(), (std::vector<std::string>{"03_on_minions_merged", "04_animation_watched"}));
}

TEST(Tutorial, TheAutomaticMergeTakesOnlyASameTierPairAndStartsOnce) {
    TutorialWorld w;
    w.Start();
    const std::size_t cells = Map::Instance->Cells.size();
    // A tier-3 piece first in the roster: the first two pieces are of two tiers.
    ASSERT_EQ(w.Cheat({{"spawn", {{"tier", 3}, {"cell", 0}}}})["ok"], true);
    w.Frames(1);
    ASSERT_TRUE(w.Click("TutorialManager.OnClick_Next"));
    w.Seconds(11.1);
    EXPECT_EQ(w.Tiers(), WithPieces({{0, 3}, {2, 1}}, cells)) << "the two tier-0 pieces merged";
    Minion* big = Map::Instance->Cells[0]->Item()->GetComponent<Minion>();
    EXPECT_TRUE(big->CanDrag);
    EXPECT_FALSE(big->DraggingByMagnet);
    // Two more tier-0 pieces in the same step are not merged for the player again.
    ASSERT_EQ(
        w.Cheat({{"spawn", json::array({{{"tier", 0}, {"cell", 5}}, {{"tier", 0}, {"cell", 6}}})}})["ok"],
        true);
    w.Seconds(5);
    EXPECT_EQ(w.Tiers(), WithPieces({{0, 3}, {2, 1}, {5, 0}, {6, 0}}, cells));
}

TEST(Tutorial, ThePiecesGoOnlyOnEmptyCellsAndAFullBoardIsGuarded) {
    {
        TutorialWorld w;
        w.Start();
        const std::size_t cells = Map::Instance->Cells.size();
        ASSERT_EQ(
            w.Cheat({{"spawn", json::array({{{"tier", 4}, {"cell", 1}}, {{"tier", 5}, {"cell", 2}}})}})["ok"],
            true);
        w.Frames(1);
        ASSERT_TRUE(w.Click("TutorialManager.OnClick_Next"));
        w.Frames(2);
        EXPECT_EQ(w.Tiers(), WithPieces({{0, 0}, {1, 4}, {2, 5}, {3, 0}}, cells));
    }
    {
        TutorialWorld w;
        w.Start();
        // Every open cell taken by pieces of different tiers.
        json spawns = json::array();
        int tier = 10;
        for (Cell* c : Map::Instance->Cells)
            if (!c->Locked()) spawns.push_back({{"tier", tier++}, {"cell", c->CellIndex}});
        ASSERT_EQ(w.Cheat({{"spawn", spawns}})["ok"], true);
        w.Frames(1);
        std::vector<int> before = w.Tiers();
        ASSERT_TRUE(w.Click("TutorialManager.OnClick_Next"));
        w.Seconds(12);
        EXPECT_EQ(w.Tiers(), before) << "no piece placed over another, none merged";
        EXPECT_TRUE(w.LoggedContaining("the board has room for 0 of the welcome's two pieces"));
        EXPECT_EQ(w.Step(), 3);
    }
}

TEST(Tutorial, MissingStepObjectsLeaveTheFlowWhole) {
    TutorialWorld w;
    TutorialManager* t = TutorialManager::Instance;
    // A scene without the messages, the Next, the finger or the animation panel.
    t->stepsGO = {};
    t->NextButton = nullptr;
    t->MergeFinger = nullptr;
    t->TopUI = nullptr;
    t->animationPanel = nullptr;
    w.Start();
    w.Seconds(10.1);
    EXPECT_EQ(w.Step(), 3);
    w.Seconds(11.1);
    EXPECT_EQ(w.Tiers()[2], 1) << "the automatic merge without a finger";
    w.Seconds(3);
    ASSERT_TRUE(w.Click("MinionsManager.OnClick_NewMinionDiscovered"));
    EXPECT_EQ(w.Step(), 9) << "no animation panel: handed over at once";
    EXPECT_TRUE(w.LoggedContaining("the scene has no animation panel"));
    EXPECT_EQ(w.State()["simpleVersion"]["activated"], true);
}

// --- Stored games --------------------------------------------------------------------------------

TEST(Tutorial, ASaveWithoutAStepIsAFinishedGameKeptWhole) {
    TutorialWorld w;
    // A save written before the step was stored: two pieces on the tutorial's own cells.
    w.Stored([](KeyValueStore& s) {
        s.SetString("TotalCoins", "1234");
        s.SetInt("VaultrySaveExist", 1);
        s.SetInt("AllMinionsCount", 2);
        s.SetInt("AllMinionsIndexes0", 5);
        s.SetInt("AllMinionsCellsIndexes0", 1);
        s.SetInt("AllMinionsIndexes1", 6);
        s.SetInt("AllMinionsCellsIndexes1", 2);
        s.SetInt("LastUnlockedMinion", 6);
    });
    w.Start();
    w.Seconds(12);
    EXPECT_EQ(w.Tiers()[1], 5);
    EXPECT_EQ(w.Tiers()[2], 6);
    json t = w.Tutorial();
    EXPECT_EQ(t["step"], 9);
    EXPECT_EQ(t["active"], false);
    EXPECT_EQ(t["message"], nullptr);
    EXPECT_TRUE(w.TutorialEvents().empty());
    EXPECT_EQ(w.store().GetInt("TutorialStep"), 9);
    EXPECT_TRUE(w.LoggedContaining("a saved game without a tutorial step"));
    EXPECT_EQ(w.State()["simpleVersion"]["activated"], true);
}

TEST(Tutorial, AWrongTypedStepIsReadForItsValueAndNeverSendsASavedGameBackToTheWelcome) {
    struct Case {
        const char* what;
        std::function<void(KeyValueStore&)> step;
        bool savedGame;
        int expected;
    };
    const Case cases[] = {
        {"a float with a saved game", [](KeyValueStore& s) { s.SetFloat("TutorialStep", 9.0f); }, true, 9},
        {"a float of the welcome with a saved game",
         [](KeyValueStore& s) { s.SetFloat("TutorialStep", 0.0f); }, true, 9},
        {"a numeric text", [](KeyValueStore& s) { s.SetString("TutorialStep", "4"); }, true, 4},
        {"a text without a value, saved game", [](KeyValueStore& s) { s.SetString("TutorialStep", "done"); },
         true, 9},
        {"an empty text, saved game", [](KeyValueStore& s) { s.SetString("TutorialStep", ""); }, true, 9},
        {"a text without a value, new player", [](KeyValueStore& s) { s.SetString("TutorialStep", "done"); },
         false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TutorialWorld w;
        w.Stored([&](KeyValueStore& s) {
            if (c.savedGame) {
                s.SetString("TotalCoins", "1234");
                s.SetInt("VaultrySaveExist", 1);
            }
            c.step(s);
        });
        w.Start();
        w.Frames(2);
        EXPECT_EQ(w.Tutorial()["step"], c.expected);
        EXPECT_EQ(w.store().TypeOf("TutorialStep"), KeyValueStore::Type::Int);
        EXPECT_EQ(w.store().GetInt("TutorialStep"), c.expected);
    }
}

TEST(Tutorial, AnImportedOldSaveFileIsAFinishedGame) {
    test::TempFolder folder;
    test::WriteFile(folder.path() / Save::kSaveFileName, test::WriteSaveDataStream(test::TypicalSaveData()));
    test::SaveWorld w(nullptr, folder.path());
    w.finishedGame = false;
    w.Start();
    w.Frames(40 * 12);
    EXPECT_TRUE(TutorialManager::TutorialFinished());
    EXPECT_EQ(w.store().GetInt("TutorialStep"), 9);
    EXPECT_TRUE(w.LoggedContaining("a saved game without a tutorial step"));
    std::vector<int> tiers = w.Tiers();
    EXPECT_EQ(tiers[1], 0);
    EXPECT_EQ(tiers[2], 3);
}

// A restart resumes the stored step.
TEST(Tutorial, ARestartResumesEveryStep) {
    struct Case {
        int stored;
        // Tiers on cells 1 and 2 before the start (-1: none).
        int piece1, piece2;
        int stepAfter;  // 3 s after the start
        bool active;
        json message;  // the message shown then
        bool panel;    // the animation panel shows then
    };
    const Case cases[] = {
        {0, -1, -1, 0, true, 0, false},
        {1, 0, 0, 3, true, 3, false},
        {2, 0, 0, 3, true, 3, false},  // never entered by the flow: resumes as step 1
        {3, 0, 0, 3, true, 3, false},
        {3, 1, -1, 4, true, nullptr, true},  // the merge was done: the animation after 2 s
        {4, 1, -1, 4, true, nullptr, true},
        {5, 1, -1, 4, true, nullptr, true},
        {6, 1, -1, 9, false, nullptr, false},  // past the lesson: handed over like step 9
        {7, 1, -1, 9, false, nullptr, false},
        {8, 1, -1, 9, false, nullptr, false},
        {9, 1, -1, 9, false, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("stored step " + std::to_string(c.stored) + " with tiers " + std::to_string(c.piece1) +
                     "," + std::to_string(c.piece2));
        TutorialWorld w;
        w.Stored([&c](KeyValueStore& s) {
            s.SetInt("TutorialStep", c.stored);
            int count = 0;
            for (auto [cell, tier] : {std::pair{1, c.piece1}, std::pair{2, c.piece2}}) {
                if (tier < 0) continue;
                s.SetInt("AllMinionsIndexes" + std::to_string(count), tier);
                s.SetInt("AllMinionsCellsIndexes" + std::to_string(count), cell);
                ++count;
            }
            if (count > 0) {
                s.SetString("TotalCoins", "10");
                s.SetInt("AllMinionsCount", count);
                s.SetInt("LastUnlockedMinion", 1);
            }
        });
        w.Start();
        w.Seconds(3);
        json t = w.Tutorial();
        EXPECT_EQ(t["step"], c.stepAfter);
        EXPECT_EQ(t["active"], c.active);
        EXPECT_EQ(t["message"], c.message);
        EXPECT_EQ(t["panel"], c.panel);
        if (c.stepAfter == 9) {
            EXPECT_EQ(w.store().GetInt("TutorialStep"), 9);
            EXPECT_EQ(w.State()["simpleVersion"]["activated"], true);
            EXPECT_EQ(w.State()["dropTimer"]["running"], true);
            for (GameObject* g : HandedOverGroups()) {
                if (!g) continue;
                EXPECT_TRUE(g->activeInHierarchy()) << g->name;
            }
        }
        if (c.stepAfter == 4) {
            // The drops start with the finish, even when no merge happened in this run.
            w.Seconds(TutorialAnimationPanel::kTimelineSeconds);
            ASSERT_TRUE(w.Click("TutorialAnimationPanel.OnClick_Next"));
            w.Seconds(1);
            EXPECT_EQ(w.Step(), 9);
            EXPECT_EQ(w.State()["dropTimer"]["running"], true);
            w.Seconds(10);
            int pieces = 0;
            for (int tier : w.Tiers()) pieces += tier >= 0;
            EXPECT_GT(pieces, 1) << "a drop came";
        }
    }
}

// --- The hand-over -------------------------------------------------------------------------------

TEST(Tutorial, TheHandOverShowsEveryGroupAndTheLockedCellsAndEndsTheExtendOffer) {
    TutorialWorld w;
    w.Start();
    SimpleVersion* simple = SimpleVersion::Instance;
    ASSERT_NE(simple->settings, nullptr);
    for (GameObject* g : simple->Groups()) {
        if (g == simple->collection) continue;  // the album's button is not on this main screen yet
        ASSERT_NE(g, nullptr);
    }
    ASSERT_NE(simple->top, nullptr);
    ASSERT_NE(simple->extendBonusForVideo, nullptr);
    simple->extendBonusForVideo->FeatureEnabled = true;
    json locked = w.State()["lockedCells"];
    ASSERT_FALSE(locked.empty());
    for (const json& l : locked) {
        Cell* cell = Map::Instance->Cells[l["cell"].get<std::size_t>()];
        EXPECT_FALSE(cell->gameObject().activeSelf())
            << "a new player meets the locked cells at the hand-over";
    }
    w.Seconds(1);
    // The developer panel finishes the live tutorial: the hand-over runs.
    ASSERT_EQ(w.Cheat({{"tutorial", 9}})["ok"], true);
    EXPECT_EQ(w.TutorialEvents(), (std::vector<std::string>{"01_welcome", "04_animation_watched"}));
    for (GameObject* g : HandedOverGroups()) {
        if (!g) continue;
        EXPECT_TRUE(g->activeInHierarchy()) << g->name;
    }
    for (const json& l : locked) {
        Cell* cell = Map::Instance->Cells[l["cell"].get<std::size_t>()];
        EXPECT_TRUE(cell->gameObject().activeSelf()) << l.dump();
        EXPECT_TRUE(cell->Locked());
    }
    EXPECT_EQ(w.Tutorial()["active"], false);
    EXPECT_EQ(w.State()["dropTimer"]["running"], true);
    w.Frames(40 * 3 - 1);
    EXPECT_TRUE(simple->extendBonusForVideo->FeatureEnabled);
    w.Frames(1);
    EXPECT_FALSE(simple->extendBonusForVideo->FeatureEnabled) << "3 s after the hand-over";
    // Once: the finish again does nothing.
    ASSERT_EQ(w.Cheat({{"tutorial", 9}})["ok"], true);
    TutorialManager::Instance->AnimationWasWatched();
    EXPECT_TRUE(w.TutorialEvents().empty());
}

// The idle hint at the drop bar: only for a finished tutorial, after more than 5 s of free time,
// never over a panel (the count is kept), and a reset starts it over.
TEST(Tutorial, TheHintFingerWaitsForTheHandOverFiveFreeSecondsAndClosedPanels) {
    TutorialWorld w;
    w.Start();
    FingerHelper* hint = FingerHelper::Instance;
    ASSERT_NE(hint, nullptr);
    ASSERT_NE(hint->FingerGO, nullptr);
    w.Seconds(9);
    EXPECT_FALSE(hint->FingerGO->activeSelf()) << "not during the tutorial";
    EXPECT_EQ(hint->FingerTimer(), 0);
    ASSERT_EQ(w.Cheat({{"tutorial", 9}})["ok"], true);
    // 200 frames of 1/40 s add up to a hair over 5 in floats: the finger shows on frame 200 or 201.
    w.Frames(199);
    EXPECT_FALSE(hint->FingerGO->activeSelf());
    w.Frames(2);
    EXPECT_TRUE(hint->FingerGO->activeSelf()) << "past 5 s";
    ASSERT_TRUE(w.Click("Shop.OnClick_Shop"));
    w.Frames(1);
    EXPECT_FALSE(hint->FingerGO->activeSelf()) << "not over a panel";
    const float kept = hint->FingerTimer();
    w.Seconds(2);
    EXPECT_EQ(hint->FingerTimer(), kept);
    ASSERT_TRUE(w.Click("Shop.OnClick_Back"));
    w.Seconds(1);
    EXPECT_TRUE(hint->FingerGO->activeSelf()) << "the count was kept";
    hint->ResetFingerTimer();
    EXPECT_FALSE(hint->FingerGO->activeSelf());
    w.Seconds(4);
    EXPECT_FALSE(hint->FingerGO->activeSelf());
}

TEST(Tutorial, TheFullVersionKeepsItsGroupsAsTheSceneHasThem) {
    AppOptions full;
    full.fullVersion = true;
    TutorialWorld w(-1, full);
    w.Start();
    SimpleVersion* simple = SimpleVersion::Instance;
    ASSERT_NE(simple->coinsBoostX2, nullptr);
    EXPECT_TRUE(simple->coinsBoostX2->activeSelf()) << "only the simple version hides its groups";
    simple->extendBonusForVideo->FeatureEnabled = true;
    ASSERT_EQ(w.Cheat({{"tutorial", 9}})["ok"], true);
    w.Seconds(4);
    EXPECT_TRUE(simple->extendBonusForVideo->FeatureEnabled);
    EXPECT_EQ(w.State()["simpleVersion"], (json{{"enabled", false}, {"activated", false}}));
}

}  // namespace
}  // namespace mf
