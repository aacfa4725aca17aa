// The game on a data folder whose store is damaged or cannot be written: the player keeps what was
// saved, is told when progress will not be saved, and plays on.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>

#include "engine/Log.h"
#include "engine/SqliteStore.h"
#include "engine/UI.h"
#include "game/board/GameManager.h"
#include "game/core/StoreNotice.h"
#include "game/protocol/ProtocolOps.h"
#include "game/scene/GameApp.h"
#include "tests/game/SaveWorld.h"
#include "tests/support/FinishedGame.h"
#include "tests/support/Unwritable.h"

namespace mf::test {
namespace {

using json = nlohmann::json;
namespace fs = std::filesystem;

// Twenty-five milliseconds of game time. FolderGame::Seconds counts 40 frames to the second, so
// the two numbers have to change together.
constexpr float kFrame = 1.0f / 40.0f;

// The game on a data folder, as `--data-dir` starts it.
class FolderGame {
  public:
    // The log is cleared before Start, so what the tests find in the buffer comes from this game's
    // own start and play. The four frames after Start let the scene settle before a test looks at
    // it.
    explicit FolderGame(const fs::path& folder) : app_(Options(folder)) {
        Log::SetEcho(false);
        Log::Clear();
        app_.Start();
        Seconds(0.1);
    }
    // The game quits while app_ still exists, and the echo stays off until that is done. A test
    // that opens a second game on the same folder closes the first one's block beforehand, so two
    // games never hold the store together.
    ~FolderGame() {
        app_.Quit();
        Log::SetEcho(true);
    }
    GameApp& app() { return app_; }
    // The half rounds to the nearest whole frame: 0.1 s gives 4.5, cut to 4 frames, even if the
    // product falls a hair below 4.
    void Seconds(double s) {
        for (int i = 0; i < static_cast<int>(s * 40 + 0.5); ++i) app_.Frame(kFrame);
    }
    // A snapshot by value: a json kept from here does not follow later frames, so the tests ask
    // again after time has passed.
    json State() { return StateOp(app_, {})["state"]; }
    // ASSERT_TRUE needs a function returning void and leaves only this one, so the calling test
    // runs on after a failed spawn.
    void Spawn(int tier, int cell) {
        ASSERT_TRUE(CheatOp(app_, {{"spawn", {{"tier", tier}, {"cell", cell}}}})["ok"].get<bool>());
    }
    // Returns -1 for an empty cell, which no piece can have as its tier. The cell must be a valid
    // index of the board.
    int TierOn(int cell) {
        json c = State()["cells"][static_cast<std::size_t>(cell)];
        return c["item"].is_null() ? -1 : c["item"]["tier"].get<int>();
    }

  private:
    static AppOptions Options(const fs::path& folder) {
        AppOptions o = FinishedGame();
        o.dataDir = folder.string();
        return o;
    }
    GameApp app_;
};

// The 3000 equal bytes lack the header an SQLite file begins with, so the start cannot open them
// as a database. The test then follows both files: the fresh store must carry a piece over a
// restart, and the copy set aside must keep its bytes.
TEST(DamagedStore, IsKeptAsideAndWhatIsPlayedFromThenOnIsSaved) {
    TempFolder folder;
    const std::string db = (folder.path() / "prefs.db").string();
    WriteFile(db, std::vector<std::uint8_t>(3000, 0x5a));
    {
        FolderGame game(folder.path());
        json store = game.State()["store"];
        EXPECT_EQ(store["readOnly"], false);
        EXPECT_TRUE(fs::exists(SqliteStore::DamagedName(db, 1)));
        // The player is told why the game is a new one.
        EXPECT_EQ(store["setAside"], true);
        EXPECT_EQ(store["setAsideShown"], true);
        GameObject* notice = game.app().scene().FindByName("StoreNoticePanel");
        ASSERT_NE(notice, nullptr);
        EXPECT_TRUE(notice->activeInHierarchy());
        EXPECT_EQ(game.app().scene().FindByName("StoreNoticeText")->GetComponent<Label>()->text,
                  "Your saved game was damaged and was set aside; a new game starts");
        game.Spawn(4, 3);
        // Four seconds outlast the first seconds of a run, in which the save holds back, so
        // Background has a save to write.
        game.Seconds(4);
        game.app().Background();
        game.app().Restart();
        game.Seconds(0.1);
        EXPECT_EQ(game.TierOn(3), 4);
        EXPECT_EQ(game.State()["store"]["setAside"], false) << "said in the session that set it aside";
    }
    // Compared after the game has quit, so a write to the copy at any point of the session or its
    // end would show.
    EXPECT_EQ(ReadFile(SqliteStore::DamagedName(db, 1)), std::vector<std::uint8_t>(3000, 0x5a));
}

// A read-only data folder or a full disk: the save shows as it was, the player is told once that
// progress will not be saved, and the file keeps the save it had.
TEST(UnwritableStore, TheSaveLoadsAndThePlayerIsToldOnceThatProgressIsNotSaved) {
    for (bool fullDisk : {false, true}) {
        SCOPED_TRACE(fullDisk ? "full disk" : "read-only folder");
        TempFolder folder;
        {
            FolderGame game(folder.path());
            game.Spawn(5, 2);
            game.Spawn(2, 7);
            GameManager::Instance->TotalCoins = 4321;
            game.Seconds(4);
        }
        // Declared outside the game's block so the store stays unwritable until that game has
        // quit, its last save included.
        std::optional<ReadOnlyFolder> readOnly;
        std::optional<FullDisk> full;
        if (fullDisk) {
            full.emplace();
        } else {
            readOnly.emplace(folder.path());
            // Folder permissions do not bind every account, a superuser for one, so the guard is
            // tried before the test relies on it.
            if (!readOnly->Works()) GTEST_SKIP() << "this machine cannot make a folder read-only";
        }
        {
            FolderGame game(folder.path());
            json state = game.State();
            EXPECT_EQ(state["store"]["readOnly"], true);
            EXPECT_EQ(state["store"]["noticeShown"], true);
            EXPECT_EQ(game.TierOn(2), 5);
            EXPECT_EQ(game.TierOn(7), 2);
            // At least, not equal: the two pieces go on producing after the coins were set.
            EXPECT_GE(state["TotalCoins"].get<double>(), 4321);
            GameObject* notice = game.app().scene().FindByName("StoreNoticePanel");
            ASSERT_NE(notice, nullptr);
            EXPECT_TRUE(notice->activeInHierarchy());
            game.Seconds(StoreNotice::kShowSeconds + 0.5);
            EXPECT_FALSE(notice->activeInHierarchy()) << "said once, then out of the way";
            // This piece is the marker for the last check: it stays on the board long enough to be
            // saved, so finding cell 10 empty later shows that the save was refused.
            game.Spawn(9, 10);
            game.Seconds(4);
        }
        // Both are lifted before the third game opens, or it would start read-only as well and
        // show the notice.
        full.reset();
        readOnly.reset();
        FolderGame after(folder.path());
        EXPECT_EQ(after.State()["store"]["noticeShown"], false);
        EXPECT_EQ(after.TierOn(2), 5);
        EXPECT_EQ(after.TierOn(10), -1) << "nothing of the read-only session was written";
    }
}

// A disk that fills during play: the saves are refused cleanly and the player is told once, as at
// start.
TEST(UnwritableStore, ADiskThatFillsDuringPlayIsToldOnce) {
    TempFolder folder;
    FolderGame game(folder.path());
    game.Spawn(5, 2);
    game.Seconds(4);
    EXPECT_EQ(game.State()["store"]["readOnly"], false);
    GameObject* notice = game.app().scene().FindByName("StoreNoticePanel");
    ASSERT_NE(notice, nullptr);
    EXPECT_FALSE(notice->activeInHierarchy());
    {
        // The disk fills only after one good start, so the store is open and writable until a save
        // fails. The new pieces and coins give that save something to write, and Background makes
        // it happen.
        FullDisk full;
        for (int cell = 8; cell < 12; ++cell) game.Spawn(3, cell);
        GameManager::Instance->TotalCoins = 98765;
        game.Seconds(0.1);
        game.app().Background();
        game.app().Foreground();
        game.Seconds(0.1);
        json store = game.State()["store"];
        EXPECT_EQ(store["readOnly"], true);
        EXPECT_EQ(store["noticeShown"], true);
        EXPECT_TRUE(notice->activeInHierarchy());
        EXPECT_EQ(game.app().scene().FindByName("StoreNoticeText")->GetComponent<Label>()->text,
                  "Progress cannot be saved on this device right now");
        game.Seconds(StoreNotice::kShowSeconds + 0.5);
        EXPECT_FALSE(notice->activeInHierarchy());
        // A second save under the same full disk, which must not bring the notice back.
        game.app().Background();
        game.app().Foreground();
        game.Seconds(0.5);
        EXPECT_FALSE(notice->activeInHierarchy()) << "said once";
    }
}

// SQLite takes a file of zero bytes for a new, empty database, so the store opens writable and the
// log line is what tells of the lost content.
TEST(DamagedStore, AnEmptyStoreFileIsLogged) {
    TempFolder folder;
    WriteFile((folder.path() / "prefs.db").string(), std::vector<std::uint8_t>{});
    FolderGame game(folder.path());
    bool logged = false;
    for (const std::string& line : Log::Buffered())
        logged = logged || line.find("is an empty file (0 bytes)") != std::string::npos;
    EXPECT_TRUE(logged);
    EXPECT_EQ(game.State()["store"]["readOnly"], false);
}

}  // namespace
}  // namespace mf::test
