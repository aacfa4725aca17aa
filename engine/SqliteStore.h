#pragma once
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
class SqliteStore : public MemoryStore {
  public:
    // Opens or creates the store file at path. When the file cannot be opened or is not a usable
    // store, logs why and returns an in-memory store instead; the file is left exactly as it was.
    static std::unique_ptr<KeyValueStore> Open(const std::string& path);

    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    // The file this store writes to.
    const std::string& Path() const { return path_; }

  protected:
    bool Persist(bool clearAll, std::span<const Change> changes) override;

  private:
    explicit SqliteStore(std::string path) : path_(std::move(path)) {}
    // Sets the database up and reads every row into memory; false (with a logged reason) when
    // the file cannot serve as the store.
    bool Init();
    bool LoadRows();
    bool Exec(const char* sql);
    bool Step(sqlite3_stmt* statement);
    bool Write(const Change& change);
    void LogFailure(const char* what) const;

    std::string path_;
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
