/*
 * Tests the key-value stores for what a player's save depends on: batches that land whole or not
 * at all, values that survive a reopen, and files that are damaged, foreign or not writable. The
 * fixture gives each test a folder of its own and a cleared log. Most disk tests follow one path:
 * write through a store, close it, alter the file with RawSql or WriteBytes, then open again and
 * compare. Closing first matters, since a second open proves something about the file only when
 * the first store's memory is gone. Open may answer with a memory store, so tests use dynamic_cast
 * to tell which kind they got.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>

#include "engine/Log.h"
#include "engine/MemoryStore.h"
#include "engine/SqliteStore.h"
#include "tests/support/Unwritable.h"

namespace fs = std::filesystem;
using mf::KeyValueStore;
using Type = mf::KeyValueStore::Type;

namespace {

// Binary mode keeps the bytes as they are, zeros included. A file that cannot be opened reads as
// an empty string, so a comparison with non-empty bytes fails.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
    // Opening truncates what was there, and the temporary stream closes at the end of the
    // statement, so the bytes are in the file before the caller goes on.
    std::ofstream(path, std::ios::binary) << bytes;
}

bool LogMentions(std::string_view needle) {
    for (const std::string& line : mf::Log::Buffered()) {
        if (line.find(needle) != std::string::npos) return true;
    }
    return false;
}

// Runs SQL on the file through a connection of its own, as another tool or process would.
void RawSql(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    // A fatal assertion leaves this helper, not the test that called it.
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

class StoreTest : public ::testing::Test {
  protected:
    // The folder name joins the process id and the test name, so test processes running side by
    // side do not share a database. Names of parameterized tests hold slashes, as in
    // "Stores/BothStoresTest" and "DeleteKeyAndDeleteAllLastAcrossAReopen/Sqlite"; they become
    // underscores so that the name stays one folder. The folder is removed before it is created
    // because an earlier process with the same id may have left one behind.
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : name) {
            if (c == '/') c = '_';
        }
        dir_ = fs::temp_directory_path() / ("mf_store_" + std::to_string(getpid()) + "_" + name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        mf::Log::SetEcho(false);
        mf::Log::Clear();
    }
    void TearDown() override {
        mf::Log::SetEcho(true);
        fs::remove_all(dir_);
    }

    std::string DbPath() const { return (dir_ / "prefs.db").string(); }

    std::unique_ptr<KeyValueStore> OpenDb() {
        auto store = mf::SqliteStore::Open(DbPath());
        // Without this check a fallback to memory would go unnoticed until a reopen lost the
        // values. It is a non-fatal EXPECT because ASSERT cannot be used in a function that
        // returns a value.
        EXPECT_NE(dynamic_cast<mf::SqliteStore*>(store.get()), nullptr) << "fell back to memory";
        return store;
    }

    fs::path dir_;
};

// The batch rules hold for the in-memory store and the SQLite one alike; for SQLite each check
// is repeated on a fresh open of the file.
class BothStoresTest : public StoreTest, public ::testing::WithParamInterface<bool> {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        // The three starting values are written outside a batch, one of each type, and are what
        // ExpectOldValues looks for after a batch that must leave no trace.
        store_ = Persistent() ? OpenDb() : std::make_unique<mf::MemoryStore>();
        store_->SetInt("coins", 10);
        store_->SetString("name", "old");
        store_->SetFloat("magnet", 2.5f);
    }
    bool Persistent() const { return GetParam(); }
    // Does nothing for the memory store, whose values would be lost with the object. For SQLite
    // the old store is destroyed before the new one opens; assigning straight away would open the
    // file while the first connection still held it.
    void Reopen() {
        if (!Persistent()) return;
        store_.reset();
        store_ = OpenDb();
    }
    void ExpectOldValues() {
        EXPECT_EQ(store_->GetInt("coins"), 10);
        EXPECT_EQ(store_->GetString("name"), "old");
        EXPECT_EQ(store_->GetFloat("magnet"), 2.5f);
        EXPECT_FALSE(store_->HasKey("fresh"));
        // The count catches a stray key that the named checks above would miss.
        EXPECT_EQ(store_->All().size(), 3u);
    }

    std::unique_ptr<KeyValueStore> store_;
};

// The parameter is what Persistent returns: false runs a test on MemoryStore, true on SqliteStore.
// The lambda puts the kind in the test name, so a failure shows which store broke.
INSTANTIATE_TEST_SUITE_P(Stores, BothStoresTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Sqlite" : "Memory"; });

TEST_P(BothStoresTest, CommittedBatchLandsWholeAndIsReadBackInsideTheBatch) {
    store_->BeginBatch();
    store_->SetInt("coins", 20);
    store_->SetInt("coins", 30);
    store_->SetString("fresh", "new");
    store_->DeleteKey("magnet");
    // Reads inside the batch see its own sets.
    EXPECT_EQ(store_->GetInt("coins"), 30);
    EXPECT_FALSE(store_->HasKey("magnet"));
    EXPECT_TRUE(store_->CommitBatch());
    Reopen();
    EXPECT_EQ(store_->GetInt("coins"), 30);
    EXPECT_EQ(store_->GetString("fresh"), "new");
    EXPECT_FALSE(store_->HasKey("magnet"));
    EXPECT_EQ(store_->GetString("name"), "old");
}

TEST_P(BothStoresTest, RolledBackBatchLeavesEveryOldValue) {
    store_->BeginBatch();
    store_->SetInt("coins", 99);
    store_->SetString("fresh", "new");
    store_->DeleteKey("name");
    store_->DeleteAll();
    store_->SetFloat("magnet", 7.0f);
    store_->RollbackBatch();
    // The cast is made for both parameters, so it relies on SqliteStore being derived from
    // MemoryStore.
    EXPECT_FALSE(static_cast<mf::MemoryStore&>(*store_).InBatch());
    ExpectOldValues();
    Reopen();
    ExpectOldValues();
}

// Batches nest by depth but share one fate. The inner rollback closes only the inner level, so the
// outer CommitBatch is still needed to end the batch, and it answers false because the batch is
// already doomed.
TEST_P(BothStoresTest, RollbackInsideANestedBatchDropsTheWholeOuterBatch) {
    store_->BeginBatch();
    store_->SetInt("coins", 11);
    store_->BeginBatch();
    store_->SetString("name", "inner");
    store_->RollbackBatch();
    // A set after the inner rollback belongs to the doomed batch too.
    store_->SetString("fresh", "late");
    EXPECT_FALSE(store_->CommitBatch());
    ExpectOldValues();
    Reopen();
    ExpectOldValues();
}

TEST_P(BothStoresTest, NestedBatchWritesOnlyAtTheOutermostCommit) {
    store_->BeginBatch();
    store_->BeginBatch();
    store_->SetInt("coins", 12);
    // True here means only that the inner level closed without trouble. The outer batch is still
    // open, and its rollback takes coins from 12 back to 10.
    EXPECT_TRUE(store_->CommitBatch());
    EXPECT_TRUE(static_cast<mf::MemoryStore&>(*store_).InBatch());
    store_->RollbackBatch();
    ExpectOldValues();
}

TEST_P(BothStoresTest, UnmatchedCommitOrRollbackIsLoggedAndChangesNothing) {
    EXPECT_FALSE(store_->CommitBatch());
    store_->RollbackBatch();
    EXPECT_TRUE(LogMentions("CommitBatch without BeginBatch"));
    EXPECT_TRUE(LogMentions("RollbackBatch without BeginBatch"));
    Reopen();
    ExpectOldValues();
}

TEST_P(BothStoresTest, DeleteKeyAndDeleteAllLastAcrossAReopen) {
    store_->DeleteKey("coins");
    store_->DeleteKey("never-set");
    Reopen();
    EXPECT_FALSE(store_->HasKey("coins"));
    // The default of -1 tells a missing key from one that holds 0.
    EXPECT_EQ(store_->GetInt("coins", -1), -1);
    EXPECT_TRUE(store_->HasKey("name"));
    store_->DeleteAll();
    EXPECT_TRUE(store_->All().empty());
    Reopen();
    EXPECT_TRUE(store_->All().empty());
    store_->SetInt("coins", 1);
    Reopen();
    EXPECT_EQ(store_->GetInt("coins"), 1);
}

// Setting coins as text replaces the int entry instead of adding a second one, so three starting
// keys and the new "a" make four.
TEST_P(BothStoresTest, AllListsEveryKeySortedWithTheTypeOfItsLastSet) {
    store_->SetString("coins", "now a text");
    store_->SetInt("a", -4);
    Reopen();
    auto all = store_->All();
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0].key, "a");
    EXPECT_EQ(all[0].type, Type::Int);
    EXPECT_EQ(all[0].intValue, -4);
    EXPECT_EQ(all[1].key, "coins");
    EXPECT_EQ(all[1].type, Type::Text);
    EXPECT_EQ(all[1].textValue, "now a text");
    EXPECT_EQ(all[2].key, "magnet");
    EXPECT_EQ(all[2].type, Type::Float);
    EXPECT_EQ(all[2].floatValue, 2.5);
    EXPECT_EQ(all[3].key, "name");
    // A key read as another type gives the caller's default, not a conversion.
    EXPECT_EQ(store_->GetInt("coins", 5), 5);
    EXPECT_EQ(store_->GetFloat("name", 1.5f), 1.5f);
    EXPECT_EQ(store_->GetString("magnet", "d"), "d");
    EXPECT_EQ(store_->TypeOf("coins"), Type::Text);
    EXPECT_EQ(store_->TypeOf("missing"), std::nullopt);
}

TEST_F(StoreTest, ValuesOfEveryTypeSurviveAReopenExactly) {
    struct Case {
        std::string key;
        Type type;
        int intValue;
        float floatValue;
        std::string textValue;
    };
    // The cases sit at the edges of each type: the int limits, floats that a trip through decimal
    // text could change, text with quotes, SQL or a zero byte, an empty key and a value of 200000
    // characters. The length 3 for "a\0b" keeps the part after the zero.
    const std::vector<Case> cases = {
        {"TotalGems", Type::Int, 12, 0, ""},
        {"IntMin", Type::Int, std::numeric_limits<int>::min(), 0, ""},
        {"IntMax", Type::Int, std::numeric_limits<int>::max(), 0, ""},
        {"MagnetTimer", Type::Float, 0, 0.1f, ""},
        {"NegativeZero", Type::Float, 0, -0.0f, ""},
        {"Tiny", Type::Float, 0, std::numeric_limits<float>::denorm_min(), ""},
        {"Huge", Type::Float, 0, std::numeric_limits<float>::max(), ""},
        {"Infinite", Type::Float, 0, -std::numeric_limits<float>::infinity(), ""},
        {"NotANumber", Type::Float, 0, std::numeric_limits<float>::quiet_NaN(), ""},
        {"TotalCoins", Type::Text, 0, 0, "1.23456789012345E+15"},
        {"Empty", Type::Text, 0, 0, ""},
        {"Unicode", Type::Text, 0, 0, "Épée \xE2\x9A\x94 \xF0\x9F\x97\xA1"},
        {"EmbeddedZero", Type::Text, 0, 0, std::string("a\0b", 3)},
        {"x'); DROP TABLE kv; --", Type::Text, 0, 0, "'; DELETE FROM kv; --"},
        {"", Type::Int, 7, 0, ""},
        {"Long", Type::Text, 0, 0, std::string(200000, 'z')},
    };
    {
        auto store = OpenDb();
        for (const Case& c : cases) {
            switch (c.type) {
                case Type::Int:
                    store->SetInt(c.key, c.intValue);
                    break;
                case Type::Float:
                    store->SetFloat(c.key, c.floatValue);
                    break;
                case Type::Text:
                    store->SetString(c.key, c.textValue);
                    break;
            }
        }
    }
    auto store = OpenDb();
    // The count would be short if two keys were merged or one were dropped.
    EXPECT_EQ(store->All().size(), cases.size());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // The type is asserted before the value because a getter answers with a default for a
        // missing key or another type, and that default could equal the expected value.
        ASSERT_EQ(store->TypeOf(c.key), c.type);
        switch (c.type) {
            case Type::Int:
                EXPECT_EQ(store->GetInt(c.key), c.intValue);
                break;
            case Type::Float:
                // Floats are compared by their bits: NaN is unequal to itself, and -0.0 equals
                // 0.0, so a plain comparison would fail on the first and miss a lost sign on the
                // second.
                EXPECT_EQ(std::bit_cast<std::uint32_t>(store->GetFloat(c.key)),
                          std::bit_cast<std::uint32_t>(c.floatValue));
                break;
            case Type::Text:
                EXPECT_EQ(store->GetString(c.key), c.textValue);
                break;
        }
    }
}

TEST_F(StoreTest, BatchThatFailsHalfWayLeavesTheOldValuesOnDiskAndInMemory) {
    {
        auto store = OpenDb();
        store->SetInt("k1", 1);
        store->SetInt("k2", 2);
    }
    // The file refuses the third key, so the commit fails after k1 and k2 were already written.
    RawSql(DbPath(),
           "CREATE TRIGGER refuse BEFORE INSERT ON kv WHEN NEW.key = 'k3' "
           "BEGIN SELECT RAISE(ABORT, 'disk says no'); END");
    auto store = OpenDb();
    store->BeginBatch();
    store->SetInt("k1", 10);
    store->DeleteKey("k2");
    store->SetInt("k3", 30);
    store->SetInt("k4", 40);
    EXPECT_FALSE(store->CommitBatch());
    EXPECT_TRUE(LogMentions("disk says no"));
    // These reads use the store whose commit failed, so they show that its memory went back as
    // well: k1 is 1 again, not 10, and the deleted k2 has returned.
    EXPECT_EQ(store->GetInt("k1"), 1);
    EXPECT_EQ(store->GetInt("k2"), 2);
    EXPECT_FALSE(store->HasKey("k3"));
    EXPECT_FALSE(store->HasKey("k4"));

    // A single set that fails is logged, does not throw, and the store keeps working.
    mf::Log::Clear();
    store->SetInt("k3", 31);
    EXPECT_TRUE(LogMentions("could not write key \"k3\""));
    // This set shows that the failures left no transaction open; if one were, k5 would be missing
    // after the reopen below.
    store->SetInt("k5", 5);

    store.reset();
    store = OpenDb();
    EXPECT_EQ(store->GetInt("k1"), 1);
    EXPECT_EQ(store->GetInt("k2"), 2);
    EXPECT_FALSE(store->HasKey("k3"));
    EXPECT_FALSE(store->HasKey("k4"));
    EXPECT_EQ(store->GetInt("k5"), 5);
}

// Destroying a store with a batch open must count as a rollback, not as a commit.
TEST_F(StoreTest, StoreClosedWithABatchOpenKeepsTheOldValues) {
    {
        auto store = OpenDb();
        store->SetInt("coins", 10);
        store->BeginBatch();
        store->SetInt("coins", 20);
        store->SetInt("fresh", 1);
    }
    auto store = OpenDb();
    EXPECT_EQ(store->GetInt("coins"), 10);
    EXPECT_FALSE(store->HasKey("fresh"));
}

namespace {
// _exit ends the process without running destructors or exit handlers, so neither the store nor
// SQLite can roll back or close the file. The code 42 differs from the 0 that the child returns
// when it gets past the commit.
void DieNow(sqlite3_context*, int, sqlite3_value**) {
    _exit(42);
}
int RegisterDie(sqlite3* db, char**, const sqlite3_api_routines*) {
    return sqlite3_create_function(db, "die", 0, SQLITE_UTF8, nullptr, DieNow, nullptr, nullptr);
}
}  // namespace

TEST_F(StoreTest, ProcessKilledInTheMiddleOfABatchCommitLeavesTheOldValues) {
    {
        auto store = OpenDb();
        store->SetInt("k1", 1);
        store->SetInt("k2", 2);
    }
    // The process ends on the spot while writing k3, after k1 and k2 went into the open transaction.
    RawSql(DbPath(), "CREATE TRIGGER kill AFTER INSERT ON kv WHEN NEW.key = 'k3' BEGIN SELECT die(); END");
    // The store and the RawSql connection are closed by now. An SQLite connection must not be
    // carried across a fork, so an open one here would put the file at risk.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Registers die() for connections opened from here on in this process. It runs in the
        // child alone and before Open, because the store makes its own connection and the trigger
        // needs the function there.
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(RegisterDie));
        auto store = mf::SqliteStore::Open(DbPath());
        store->BeginBatch();
        store->SetInt("k1", 10);
        store->SetInt("k2", 20);
        store->SetInt("k3", 30);
        store->CommitBatch();
        // Reached only if the trigger did not fire. _exit also keeps the child from returning into
        // the test runner, where TearDown would delete the folder the parent is about to inspect.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 42) << "the child did not die inside the commit";

    // SQLite compiles the trigger along with an INSERT on kv, and die() is unknown in this
    // process, so the trigger has to go before the store is used again.
    RawSql(DbPath(), "DROP TRIGGER kill");
    auto store = OpenDb();
    EXPECT_EQ(store->GetInt("k1"), 1);
    EXPECT_EQ(store->GetInt("k2"), 2);
    EXPECT_FALSE(store->HasKey("k3"));
}

// A damaged file (no database at all, a database header over junk, a truncated file, a page
// written over) is moved aside where a person can find it, with its bytes as they were, and a fresh
// store takes its place, so what is played from then on is saved.
TEST_F(StoreTest, DamagedFileIsMovedAsideAndAFreshStoreTakesItsPlace) {
    // A real store of several pages, for the truncated and overwritten cases.
    {
        auto store = OpenDb();
        store->BeginBatch();
        // 400 values of 40 characters are 16000 bytes of text, enough to pass the 8192 checked
        // below and so fill more than two pages of 4096 bytes.
        for (int i = 0; i < 400; ++i) store->SetString("key" + std::to_string(i), std::string(40, 'x'));
        ASSERT_TRUE(store->CommitBatch());
    }
    // Moves what is still in the write-ahead log into the main file, so that the bytes read next
    // are the whole database.
    RawSql(DbPath(), "PRAGMA wal_checkpoint(TRUNCATE)");
    const std::string real = ReadBytes(DbPath());
    ASSERT_GT(real.size(), 8192u);
    // A log left beside the file could be applied to the bytes that the cases write in its place.
    fs::remove(DbPath() + "-wal");
    fs::remove(DbPath() + "-shm");

    std::string randomBytes;
    // A fixed formula rather than a random source, so each run sees the same bytes: 13 for i = 0,
    // 151 for i = 1.
    for (int i = 0; i < 4096; ++i) randomBytes.push_back(static_cast<char>((i * 7919 + 13) % 251));
    std::string overwritten = real;
    // The second page is a page of the table: its header written over.
    for (std::size_t i = 4096; i < 4096 + 64; ++i) overwritten[i] = '\x55';
    // The header case is 16 bytes, closing zero included, plus 4080 of junk: 4096 in total, one
    // page behind a valid signature.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"text", "TotalCoins=1000\nTotalGems=5\n"},
        {"random bytes", randomBytes},
        {"database header over junk", std::string("SQLite format 3\0", 16) + std::string(4080, '\x7f')},
        {"truncated", real.substr(0, real.size() / 2)},
        {"page written over", overwritten},
    };
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        mf::Log::Clear();
        WriteBytes(DbPath(), c.bytes);
        auto store = mf::SqliteStore::Open(DbPath());
        auto* sqlite = dynamic_cast<mf::SqliteStore*>(store.get());
        ASSERT_NE(sqlite, nullptr) << "a fresh store on disk, not memory";
        EXPECT_FALSE(store->ReadOnly());
        EXPECT_TRUE(store->All().empty());
        // The files moved aside stay in the folder between cases, so the number rises with each:
        // the first case expects 1, the last 5.
        const std::string aside = mf::SqliteStore::DamagedName(DbPath(), ++number);
        // Compared inside EXPECT_TRUE so that a failure does not print the binary contents.
        EXPECT_TRUE(ReadBytes(aside) == c.bytes) << "the damaged file is kept as it was";
        EXPECT_TRUE(LogMentions(aside));
        store->SetInt("coins", 3);
        store.reset();
        EXPECT_EQ(OpenDb()->GetInt("coins"), 3) << "what is played now is saved";
        fs::remove(DbPath());
        fs::remove(DbPath() + "-wal");
        fs::remove(DbPath() + "-shm");
    }
}

// Whole numbers beyond 32 bits come only from a damaged or hand-made file: they read as the
// nearest end of the int range, not cut to 32 bits (4294967298 would read as 2).
TEST_F(StoreTest, IntsBeyondThirtyTwoBitsReadAsTheNearestEndOfTheRange) {
    // The temporary store creates the table and closes at the end of the statement, before RawSql
    // inserts into it.
    OpenDb()->SetInt("good", 1);
    RawSql(DbPath(),
           "INSERT INTO kv (key, type, int_value) VALUES ('big', 0, 4294967298), ('low', 0, -4294967296)");
    auto store = OpenDb();
    EXPECT_EQ(store->GetInt("big"), std::numeric_limits<int>::max());
    // Cut to 32 bits, -4294967296 would read as 0.
    EXPECT_EQ(store->GetInt("low"), std::numeric_limits<int>::min());
    EXPECT_TRUE(LogMentions("\"big\" holds 4294967298"));
    EXPECT_EQ(store->Get("big")->intValue, 4294967298LL) << "the raw entry keeps every bit";
    EXPECT_EQ(store->GetInt("good"), 1);
}

// A store that can be read and not written (a read-only folder, a full disk) is opened read-only:
// the save reads whole, the session's writes stay in memory, and the file keeps the save it had.
TEST_F(StoreTest, StoreThatCannotBeWrittenOpensReadOnlyWithTheSaveIntact) {
    for (bool fullDisk : {false, true}) {
        SCOPED_TRACE(fullDisk ? "full disk" : "read-only folder");
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        {
            auto store = OpenDb();
            store->SetString("TotalCoins", "1234.5");
            store->SetInt("AllMinionsCount", 3);
        }
        ASSERT_FALSE(fs::exists(DbPath() + "-shm")) << "a clean close leaves the file alone";
        mf::Log::Clear();
        std::unique_ptr<KeyValueStore> store;
        {
            // Optionals let each round make just one of the two obstacles, and both end with this
            // block, before the file is opened again below.
            std::optional<mf::test::ReadOnlyFolder> readOnly;
            std::optional<mf::test::FullDisk> full;
            if (fullDisk) {
                full.emplace();
            } else {
                readOnly.emplace(dir_);
                if (!readOnly->Works()) GTEST_SKIP() << "this machine cannot make a folder read-only";
            }
            store = mf::SqliteStore::Open(DbPath());
            ASSERT_NE(dynamic_cast<mf::SqliteStore*>(store.get()), nullptr);
            EXPECT_TRUE(store->ReadOnly());
            EXPECT_EQ(store->GetString("TotalCoins"), "1234.5");
            EXPECT_EQ(store->GetInt("AllMinionsCount"), 3);
            EXPECT_TRUE(LogMentions("progress will not be saved"));
            store->SetInt("AllMinionsCount", 0);
            EXPECT_EQ(store->GetInt("AllMinionsCount"), 0) << "the session plays on";
            store->BeginBatch();
            store->SetString("TotalCoins", "1");
            EXPECT_FALSE(store->CommitBatch()) << "a save is never reported written";
            // Closed while the obstacle still holds, so the close is tested too: it must not need
            // to write, nor carry the session's values into the file.
            store.reset();
        }
        EXPECT_EQ(OpenDb()->GetString("TotalCoins"), "1234.5");
        EXPECT_EQ(OpenDb()->GetInt("AllMinionsCount"), 3);
        EXPECT_TRUE(fs::is_empty(dir_) || !fs::exists(mf::SqliteStore::DamagedName(DbPath(), 1)));
    }
}

// A healthy database that belongs to something else is not treated as damaged: it is neither moved
// aside nor given a new table. The store falls back to memory, and the file must match byte for
// byte afterwards.
TEST_F(StoreTest, DatabaseWithAForeignTableOfTheSameNameIsLeftUntouched) {
    RawSql(DbPath(), "CREATE TABLE kv (a, b); INSERT INTO kv VALUES (1, 2)");
    std::string before = ReadBytes(DbPath());
    auto store = mf::SqliteStore::Open(DbPath());
    EXPECT_EQ(dynamic_cast<mf::SqliteStore*>(store.get()), nullptr);
    EXPECT_TRUE(LogMentions("unusable table"));
    store.reset();
    EXPECT_EQ(ReadBytes(DbPath()), before);
}

TEST_F(StoreTest, FolderThatDoesNotExistFallsBackToMemory) {
    // SQLite creates a missing file but not a missing folder, so the open fails.
    auto store = mf::SqliteStore::Open((dir_ / "missing" / "prefs.db").string());
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(dynamic_cast<mf::SqliteStore*>(store.get()), nullptr);
    EXPECT_TRUE(store->ReadOnly()) << "the session is told nothing will be saved";
    EXPECT_TRUE(LogMentions("cannot open"));
    EXPECT_FALSE(fs::exists(dir_ / "missing"));
}

TEST_F(StoreTest, RowOfUnknownTypeIsLoggedReadsAsMissingAndStaysUntilReplaced) {
    OpenDb()->SetInt("good", 1);
    RawSql(DbPath(), "INSERT INTO kv (key, type, int_value) VALUES ('odd', 9, 5)");
    auto store = OpenDb();
    // Logged by the open itself, before a key is asked for. The later opens rely on this: the
    // message shows that the row is still in the file, and its absence at the end that the set
    // replaced it.
    EXPECT_TRUE(LogMentions("\"odd\""));
    EXPECT_FALSE(store->HasKey("odd"));
    EXPECT_EQ(store->GetInt("good"), 1);
    store.reset();
    // Still in the file: only a set of that key replaces it.
    mf::Log::Clear();
    store = OpenDb();
    EXPECT_TRUE(LogMentions("\"odd\""));
    store->SetInt("odd", 6);
    store.reset();
    mf::Log::Clear();
    EXPECT_EQ(OpenDb()->GetInt("odd"), 6);
    EXPECT_FALSE(LogMentions("\"odd\""));
}

}  // namespace
