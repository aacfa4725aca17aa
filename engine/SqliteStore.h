#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/MemoryStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace mf {

// The persistent key-value store: one SQLite file with one table, every value also held in memory
// (loaded at open) so reads cost no SQL. Each single set or delete is its own committed
// transaction; a batch is one transaction. The file runs in WAL mode with synchronous=FULL, so a
// write that has returned survives a crash of the app and a loss of power alike.
//
// Table kv (key TEXT PRIMARY KEY, type INTEGER: 0 int, 1 float, 2 text, int_value INTEGER,
// float_value REAL, text_value TEXT). A float keeps its 32-bit pattern in int_value (exact, -0 and
// NaN included) and its value in float_value for people reading the file.
//
// A single set that cannot be written is logged and keeps its value in memory for the session; a
// batch that cannot be written is rolled back on disk and in memory, and CommitBatch says false.
//
// Opening checks the file's integrity. A damaged file (truncated, bytes overwritten, no database
// at all) is moved aside beside it as "<name>.damaged-N" (N the first free number from 1, its
// journal files with it), logged, and a fresh store takes its place. A file that can be read but
// not written (a read-only folder, a full disk) is opened read-only: every value reads, writes stay
// in memory for the session, ReadOnly() says so and a log line says progress will not be saved.
class SqliteStore : public MemoryStore {
  public:
    // Opens or creates the store file at path, as above. When no file can serve (a folder that is
    // missing, a foreign table under our name), logs why and returns an in-memory store that says
    // ReadOnly(); such a file is left exactly as it was.
    static std::unique_ptr<KeyValueStore> Open(const std::string& path);
    // The name a damaged file is moved to: "<path>.damaged-<number>".
    static std::string DamagedName(const std::string& path, int number);

    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    // The file this store writes to.
    const std::string& Path() const { return path_; }
    // Commits written to the file since it was opened (a batch is one).
    std::uint64_t Commits() const { return commits_; }

    bool WritesFailed() const override { return writesFailed_; }
    bool DamagedStoreSetAside() const override { return setAside_; }

  protected:
    bool Persist(bool clearAll, std::span<const Change> changes) override;

  private:
    // How an open went.
    enum class Outcome {
        Ready,
        // The file is no sound database: move it aside.
        Damaged,
        // The file cannot be written or read here (permissions, a full disk, I/O errors).
        Inaccessible,
        // A sound database that is not a store of ours: leave it alone.
        Unusable
    };
    explicit SqliteStore(std::string path) : path_(std::move(path)) {}
    // Sets the database up (read-only: only reads) and reads every row into memory; anything but
    // Ready comes with a logged reason.
    Outcome Init(bool readOnly);
    Outcome OpenReadOnly();
    Outcome CheckIntegrity();
    Outcome LoadRows();
    // Moves the damaged file and its journal files aside; false when it cannot.
    bool MoveAside() const;
    // The outcome that SQLite's last error on the connection stands for.
    Outcome FromError() const;
    // Persist's writes; false when they did not land.
    bool WriteChanges(bool clearAll, std::span<const Change> changes);
    bool writesFailed_ = false;
    bool setAside_ = false;
    bool Exec(const char* sql);
    // True for a database with nothing in it yet (a file just made).
    bool IsEmptyDatabase();
    bool Step(sqlite3_stmt* statement);
    bool Write(const Change& change);
    void LogFailure(const char* what) const;

    std::string path_;
    std::uint64_t commits_ = 0;
    // SQLite's message for the last failed step, kept past the statement reset.
    std::string lastError_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* deleteOne_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
};

}  // namespace mf
