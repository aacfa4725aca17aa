// The fast layer of the store fuzzer: hostile rows (the save's keys with any type and value) go
// through the store file and the save's typed readers without building a scene, thousands a
// second. Beyond never crashing: the rows read back from the file exactly as they were written
// (type, every bit of a float, the text byte for byte), every amount the save would load is finite
// and not negative and is written back as text that reads to the very same amount, and every int
// key reads as its value held to the int range. hostile_store plays whole games on such stores.
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "engine/Log.h"
#include "engine/MemoryStore.h"
#include "engine/SqliteStore.h"
#include "fuzz/support/StoreInput.h"
#include "game/core/StoredNumber.h"
#include "game/core/Utilities.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMaxBytes = 1024;

// A broken promise: the fuzzer reports the input that made it.
void Require(bool holds) {
    if (!holds) __builtin_trap();
}

bool SameFloat(double a, double b) {
    // Floats are stored as their 32-bit pattern: NaN payloads and -0 included.
    float x = static_cast<float>(a), y = static_cast<float>(b);
    return std::memcmp(&x, &y, sizeof x) == 0;
}

bool SameEntry(const mf::KeyValueStore::Entry& a, const mf::KeyValueStore::Entry& b) {
    if (a.key != b.key || a.type != b.type) return false;
    switch (a.type) {
        case mf::KeyValueStore::Type::Int:
            return a.intValue == b.intValue;
        case mf::KeyValueStore::Type::Float:
            return SameFloat(a.floatValue, b.floatValue);
        case mf::KeyValueStore::Type::Text:
            return a.textValue == b.textValue;
    }
    return false;
}

// The store file, kept for the whole run in memory-backed storage where there is one, so the
// synced commits cost nothing.
const std::string& StorePath() {
    static const std::string path = [] {
        fs::path folder = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        folder /= "mf_fuzz_store_rows_" + std::to_string(getpid());
        fs::remove_all(folder);
        fs::create_directories(folder);
        return (folder / "prefs.db").string();
    }();
    return path;
}

void CheckReaders(const mf::KeyValueStore& store) {
    static const mf::NumberConventions kConventions[] = {mf::Utilities::NumberConventionsFor("en", "US"),
                                                         mf::Utilities::NumberConventionsFor("de", "DE")};
    for (const mf::KeyValueStore::Entry& e : store.All()) {
        // The device's conventions matter only to a text.
        const bool text = e.type == mf::KeyValueStore::Type::Text;
        for (const mf::NumberConventions& conventions :
             text ? std::span(kConventions) : std::span(kConventions, 1)) {
            std::optional<double> amount = mf::ReadStoredAmount(store, e.key, conventions);
            Require(amount && std::isfinite(*amount) && *amount >= 0);
            // What the save loads it writes back, and that reads as the very same amount.
            std::optional<double> again = mf::ReadStoredNumber(mf::WriteStoredNumber(*amount), conventions);
            Require(again && std::memcmp(&*again, &*amount, sizeof(double)) == 0);
        }
        std::optional<int> whole = mf::ReadStoredInt(store, e.key);
        Require(whole.has_value());
        if (e.type == mf::KeyValueStore::Type::Int)
            Require(*whole == (e.intValue > INT_MAX ? INT_MAX : e.intValue < INT_MIN ? INT_MIN : e.intValue));
    }
    Require(!mf::ReadStoredInt(store, "NoSuchKey") &&
            !mf::ReadStoredAmount(store, "NoSuchKey", kConventions[0]));
}

}  // namespace

// The log stays off the terminal: the fuzzer's own lines are the ones to read.
extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    mf::Log::SetEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A save holds a few dozen keys; past a kilobyte an input only makes the same checks longer.
    mf::MemoryStore memory;
    mf::fuzz::Input in(data, std::min<std::size_t>(size, kMaxBytes));
    mf::fuzz::Decode(memory, in);
    const std::vector<mf::KeyValueStore::Entry> rows = memory.All();

    CheckReaders(memory);
    // One input in eight also goes through the file (chosen by its first byte, so a report replays):
    // written as one batch by the run's one writer, read back by a fresh open as a new session does.
    if (size > 0 && data[0] % 8 != 0) {
        mf::Log::Clear();
        return 0;
    }
    static mf::KeyValueStore* writer = mf::SqliteStore::Open(StorePath()).release();
    {
        mf::KeyValueStore* file = writer;
        Require(!file->ReadOnly());
        file->BeginBatch();
        file->DeleteAll();
        for (const auto& e : rows) {
            switch (e.type) {
                case mf::KeyValueStore::Type::Int:
                    file->SetInt(e.key, static_cast<int>(e.intValue));
                    break;
                case mf::KeyValueStore::Type::Float:
                    file->SetFloat(e.key, static_cast<float>(e.floatValue));
                    break;
                case mf::KeyValueStore::Type::Text:
                    file->SetString(e.key, e.textValue);
                    break;
            }
        }
        Require(file->CommitBatch());
    }
    auto reread = mf::SqliteStore::Open(StorePath());
    const std::vector<mf::KeyValueStore::Entry> back = reread->All();
    Require(back.size() == rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) Require(SameEntry(rows[i], back[i]));

    CheckReaders(*reread);
    mf::Log::Clear();
    return 0;
}
