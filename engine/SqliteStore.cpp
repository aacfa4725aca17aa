#include "engine/SqliteStore.h"

#include <sqlite3.h>

#include <bit>
#include <cstdint>
#include <filesystem>

#include "engine/Log.h"

namespace mf {
namespace {

// Type codes of the `type` column; fixed numbers, since they live in players' files.
constexpr int kTypeInt = 0;
constexpr int kTypeFloat = 1;
constexpr int kTypeText = 2;

int TypeCode(KeyValueStore::Type type) {
    switch (type) {
        case KeyValueStore::Type::Int:
            return kTypeInt;
        case KeyValueStore::Type::Float:
            return kTypeFloat;
        case KeyValueStore::Type::Text:
            return kTypeText;
    }
    return kTypeInt;
}

std::string_view ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    if (!text) return {};
    return {text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column))};
}

}  // namespace

std::unique_ptr<KeyValueStore> SqliteStore::Open(const std::string& path) {
    // SQLite takes an empty file for an empty database: say so, as a store that was written once
    // and lost its contents (a crash while it was made, a copy cut short) is worth knowing of.
    std::error_code sizeError;
    if (std::filesystem::exists(path, sizeError) && std::filesystem::file_size(path, sizeError) == 0 &&
        !sizeError)
        Log::Write("KeyValueStore: ", path, " is an empty file (0 bytes); it is used as an empty store");
    std::unique_ptr<SqliteStore> store(new SqliteStore(path));
    Outcome outcome = store->Init(false);
    if (outcome == Outcome::Ready) return store;
    if (outcome == Outcome::Damaged) {
        // Closed first: the file is renamed under no open connection.
        store.reset(new SqliteStore(path));
        if (store->MoveAside()) {
            outcome = store->Init(false);
            if (outcome == Outcome::Ready) {
                store->setAside_ = true;
                Log::Write("KeyValueStore: a fresh store is made at ", path,
                           "; what is played from now on is saved");
                return store;
            }
        }
    }
    if (outcome == Outcome::Inaccessible) {
        store.reset(new SqliteStore(path));
        if (store->OpenReadOnly() == Outcome::Ready) {
            Log::Write("KeyValueStore: ", path,
                       " cannot be written here; the save is read from it, but progress will not be saved");
            return store;
        }
    }
    Log::Write("KeyValueStore: ", path,
               " is left as it is; this session uses an in-memory store and progress will not be saved");
    auto memory = std::make_unique<MemoryStore>();
    memory->SetReadOnly(true);
    return memory;
}

std::string SqliteStore::DamagedName(const std::string& path, int number) {
    return path + ".damaged-" + std::to_string(number);
}

SqliteStore::~SqliteStore() {
    if (InBatch()) {
        Log::Write("KeyValueStore: ", path_, " closed with a batch still open; its sets are dropped");
        AbandonBatch();
    }
    for (sqlite3_stmt* statement : {upsert_, deleteOne_, deleteAll_, begin_, commit_, rollback_}) {
        sqlite3_finalize(statement);
    }
    sqlite3_close_v2(db_);
}

SqliteStore::Outcome SqliteStore::FromError() const {
    // The primary code: extended codes (SQLITE_IOERR_SHMSIZE...) carry it in their low byte.
    switch ((db_ ? sqlite3_extended_errcode(db_) : SQLITE_NOMEM) & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            return Outcome::Damaged;
        case SQLITE_CANTOPEN:
        case SQLITE_IOERR:
        case SQLITE_FULL:
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_AUTH:
            return Outcome::Inaccessible;
        default:
            return Outcome::Unusable;
    }
}

bool SqliteStore::IsEmptyDatabase() {
    sqlite3_stmt* count = nullptr;
    bool empty =
        sqlite3_prepare_v2(db_, "SELECT count(*) FROM sqlite_master", -1, &count, nullptr) == SQLITE_OK &&
        sqlite3_step(count) == SQLITE_ROW && sqlite3_column_int64(count, 0) == 0;
    sqlite3_finalize(count);
    return empty;
}

SqliteStore::Outcome SqliteStore::Init(bool readOnly) {
    int flags =
        readOnly ? SQLITE_OPEN_READONLY | SQLITE_OPEN_URI : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    int rc = sqlite3_open_v2(path_.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        LogFailure("cannot open");
        return FromError();
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 2000);
    // SQLite opens any file lazily; this first read is what finds out that a file is no database,
    // before anything has been written to it.
    if (!Exec("SELECT count(*) FROM sqlite_master")) {
        LogFailure("cannot read");
        return FromError();
    }
    // A truncated file or overwritten pages can still read as a few rows; only a check of the
    // whole file tells, before those rows are taken for the save and written over.
    if (Outcome integrity = CheckIntegrity(); integrity != Outcome::Ready) return integrity;
    if (readOnly) {
        SetReadOnly(true);
        // A store never written has no table yet: it reads as empty.
        sqlite3_stmt* table = nullptr;
        bool haveTable = sqlite3_prepare_v2(db_, "SELECT 1 FROM sqlite_master WHERE name = 'kv'", -1, &table,
                                            nullptr) == SQLITE_OK &&
                         sqlite3_step(table) == SQLITE_ROW;
        sqlite3_finalize(table);
        return haveTable ? LoadRows() : Outcome::Ready;
    }
    // A new file goes to WAL and gets its table without syncs: made with FULL syncs, the table and
    // the switch were two transactions through the rollback journal, eight syncs before the first
    // start wrote a key. Nothing is stored in it yet, so a power cut now costs nothing: the next
    // open finds an empty or damaged file and makes it again. Syncs are FULL again (below) before
    // the first key is written. A file that holds anything is switched only after its table is
    // known to be ours.
    if (IsEmptyDatabase() && !(Exec("PRAGMA synchronous = OFF") && Exec("PRAGMA journal_mode = WAL"))) {
        LogFailure("cannot switch to WAL");
        return FromError();
    }
    if (!Exec("CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
              "int_value INTEGER, float_value REAL, text_value TEXT) WITHOUT ROWID")) {
        LogFailure("cannot create the table in");
        return FromError();
    }
    struct {
        sqlite3_stmt** statement;
        const char* sql;
    } const statements[] = {
        {&upsert_,
         "INSERT INTO kv (key, type, int_value, float_value, text_value) VALUES (?1, ?2, ?3, ?4, ?5) "
         "ON CONFLICT (key) DO UPDATE SET type = excluded.type, int_value = excluded.int_value, "
         "float_value = excluded.float_value, text_value = excluded.text_value"},
        {&deleteOne_, "DELETE FROM kv WHERE key = ?1"},
        {&deleteAll_, "DELETE FROM kv"},
        {&begin_, "BEGIN IMMEDIATE"},
        {&commit_, "COMMIT"},
        {&rollback_, "ROLLBACK"},
    };
    for (const auto& s : statements) {
        if (sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.statement, nullptr) !=
            SQLITE_OK) {
            LogFailure("has an unusable table in");
            return Outcome::Unusable;
        }
    }
    if (Outcome rows = LoadRows(); rows != Outcome::Ready) return rows;
    // FULL syncs the log at every commit: the save must outlive a power cut once written, and the
    // game writes seldom enough (on events and on going to the background) for the cost not to show.
    if (!Exec("PRAGMA synchronous = FULL")) {
        LogFailure("cannot set synchronous mode on");
        return FromError();
    }
    sqlite3_stmt* mode = nullptr;
    std::string journal;
    if (sqlite3_prepare_v2(db_, "PRAGMA journal_mode = WAL", -1, &mode, nullptr) == SQLITE_OK &&
        sqlite3_step(mode) == SQLITE_ROW) {
        journal = ColumnText(mode, 0);
    }
    sqlite3_finalize(mode);
    // Without WAL (a file system that lacks shared memory) the rollback journal still keeps every
    // transaction atomic, so the store carries on.
    if (journal != "wal")
        Log::Write("KeyValueStore: ", path_, " runs in journal mode '", journal, "', not WAL");
    return Outcome::Ready;
}

SqliteStore::Outcome SqliteStore::OpenReadOnly() {
    if (Init(true) == Outcome::Ready) return Outcome::Ready;
    // A store in WAL mode needs its shared-memory file even to be read; where that cannot be made
    // (a read-only folder, a full disk), the file is read as it stands. Commits still in the log
    // are not seen then; they stay in their file for the next session that can write.
    sqlite3_close_v2(db_);
    db_ = nullptr;
    std::string uri = "file:";
    for (char c : path_) {
        // The path goes into a URI: the characters that mean something there are escaped.
        if (c == '%' || c == '?' || c == '#') {
            static constexpr char kHex[] = "0123456789ABCDEF";
            uri += '%';
            uri += kHex[(static_cast<unsigned char>(c) >> 4) & 15];
            uri += kHex[static_cast<unsigned char>(c) & 15];
        } else {
            uri += c;
        }
    }
    uri += "?immutable=1";
    std::string file = std::move(path_);
    path_ = std::move(uri);
    Outcome outcome = Init(true);
    path_ = std::move(file);
    return outcome;
}

SqliteStore::Outcome SqliteStore::CheckIntegrity() {
    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr) != SQLITE_OK) {
        LogFailure("cannot check");
        return FromError();
    }
    std::string verdict;
    int rc;
    while ((rc = sqlite3_step(check)) == SQLITE_ROW && verdict.size() < 200) {
        if (!verdict.empty()) verdict += "; ";
        verdict += ColumnText(check, 0);
    }
    Outcome outcome = Outcome::Ready;
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        LogFailure("cannot check");
        outcome = FromError();
    } else if (verdict != "ok") {
        Log::Write("KeyValueStore: ", path_, " is damaged: ", verdict);
        outcome = Outcome::Damaged;
    }
    sqlite3_finalize(check);
    return outcome;
}

bool SqliteStore::MoveAside() const {
    std::error_code ec;
    int number = 1;
    while (std::filesystem::exists(DamagedName(path_, number), ec)) ++number;
    const std::string aside = DamagedName(path_, number);
    std::filesystem::rename(path_, aside, ec);
    if (ec) {
        Log::Write("KeyValueStore: the damaged ", path_, " cannot be moved aside: ", ec.message());
        return false;
    }
    // The journal files belong to the damaged file; beside a fresh one they would be read into it.
    for (const char* journal : {"-wal", "-shm", "-journal"}) {
        std::error_code ignored;
        if (std::filesystem::exists(path_ + journal, ignored))
            std::filesystem::rename(path_ + journal, aside + journal, ignored);
    }
    Log::Write("KeyValueStore: the damaged ", path_, " is kept as ", aside);
    return true;
}

SqliteStore::Outcome SqliteStore::LoadRows() {
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, type, int_value, float_value, text_value FROM kv", -1, &select,
                           nullptr) != SQLITE_OK) {
        LogFailure("cannot read the table of");
        Outcome outcome = FromError();
        // A table of that name with other columns is no store of ours, not damage.
        return outcome == Outcome::Ready ? Outcome::Unusable : outcome;
    }
    int rc;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        std::string key(ColumnText(select, 0));
        Value value;
        switch (sqlite3_column_int(select, 1)) {
            case kTypeInt:
                value.type = Type::Int;
                value.intValue = sqlite3_column_int64(select, 2);
                break;
            case kTypeFloat:
                value.type = Type::Float;
                // The bit pattern is the exact value; the REAL column is there for people reading the
                // file, and is used only for a row written by hand without the bits.
                value.floatValue =
                    sqlite3_column_type(select, 2) == SQLITE_NULL
                        ? static_cast<float>(sqlite3_column_double(select, 3))
                        : std::bit_cast<float>(static_cast<std::uint32_t>(sqlite3_column_int64(select, 2)));
                break;
            case kTypeText:
                value.type = Type::Text;
                value.textValue = ColumnText(select, 4);
                break;
            default:
                // Kept in the file untouched: only a later set of the same key replaces it.
                Log::Write("KeyValueStore: key \"", key, "\" in ", path_, " has unknown type ",
                           sqlite3_column_int(select, 1), "; it reads as missing");
                continue;
        }
        Load(std::move(key), std::move(value));
    }
    Outcome outcome = Outcome::Ready;
    if (rc != SQLITE_DONE) {
        LogFailure("cannot read the rows of");
        outcome = FromError();
    }
    sqlite3_finalize(select);
    return outcome;
}

bool SqliteStore::Exec(const char* sql) {
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool SqliteStore::Step(sqlite3_stmt* statement) {
    int rc = sqlite3_step(statement);
    bool ok = rc == SQLITE_DONE || rc == SQLITE_ROW;
    // The message is read before the reset, which may replace it.
    if (!ok) lastError_ = sqlite3_errmsg(db_);
    sqlite3_reset(statement);
    // The bound key points into a string that the caller may free next.
    sqlite3_clear_bindings(statement);
    return ok;
}

bool SqliteStore::Write(const Change& change) {
    const std::string& key = *change.key;
    sqlite3_stmt* statement = change.value ? upsert_ : deleteOne_;
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (change.value) {
        const Value& v = *change.value;
        sqlite3_bind_int(statement, 2, TypeCode(v.type));
        switch (v.type) {
            case Type::Int:
                sqlite3_bind_int64(statement, 3, v.intValue);
                break;
            case Type::Float:
                // A REAL alone would lose the sign of -0 and turn NaN into NULL.
                sqlite3_bind_int64(statement, 3, std::bit_cast<std::uint32_t>(v.floatValue));
                sqlite3_bind_double(statement, 4, v.floatValue);
                break;
            case Type::Text:
                sqlite3_bind_text(statement, 5, v.textValue.data(), static_cast<int>(v.textValue.size()),
                                  SQLITE_STATIC);
                break;
        }
    }
    if (Step(statement)) return true;
    Log::Write("KeyValueStore: could not write key \"", key, "\" to ", path_, ": ", lastError_);
    return false;
}

bool SqliteStore::Persist(bool clearAll, std::span<const Change> changes) {
    // Opened read-only: the session's writes stay in memory; the open has said so.
    if (ReadOnly()) return false;
    if (WriteChanges(clearAll, changes)) return true;
    if (!writesFailed_) Log::Write("KeyValueStore: a write to ", path_, " failed; progress may not be saved");
    writesFailed_ = true;
    return false;
}

bool SqliteStore::WriteChanges(bool clearAll, std::span<const Change> changes) {
    // A lone statement is committed on its own by SQLite; only groups need a transaction.
    if (changes.size() + (clearAll ? 1 : 0) == 1) {
        bool written = clearAll ? Step(deleteAll_) : Write(changes.front());
        if (written) ++commits_;
        if (written || !clearAll) return written;
        Log::Write("KeyValueStore: could not delete every key in ", path_, ": ", lastError_);
        return false;
    }
    if (!Step(begin_)) {
        Log::Write("KeyValueStore: could not start a batch in ", path_, ": ", lastError_);
        return false;
    }
    bool ok = !clearAll || Step(deleteAll_);
    for (std::size_t i = 0; ok && i < changes.size(); ++i) ok = Write(changes[i]);
    if (ok) ok = Step(commit_);
    if (ok) {
        ++commits_;
        return true;
    }
    Log::Write("KeyValueStore: batch of ", static_cast<unsigned long>(changes.size()),
               " keys not written to ", path_, " (", lastError_, "); the old values stay");
    // A failed COMMIT may leave the transaction open; every write of it has to go.
    if (!sqlite3_get_autocommit(db_)) Step(rollback_);
    return false;
}

void SqliteStore::LogFailure(const char* what) const {
    Log::Write("KeyValueStore: ", what, " ", path_, ": ", db_ ? sqlite3_errmsg(db_) : "out of memory");
}

}  // namespace mf
