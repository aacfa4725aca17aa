#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mf {

// The persistent key-value store of the game: string keys, int, float and text values. A missing
// key reads as the caller's default. Each single set is durable on its own; a group of sets made
// between BeginBatch and CommitBatch lands all together or not at all.
class KeyValueStore {
  public:
    enum class Type { Int, Float, Text };
    struct Entry {
        std::string key;
        Type type;
        long long intValue = 0;
        double floatValue = 0;
        std::string textValue;
    };

    virtual ~KeyValueStore() = default;

    // An int key holding a value beyond 32 bits (only a damaged or hand-made file has one) reads as
    // the nearest end of the range, with a log line.
    virtual int GetInt(std::string_view key, int defaultValue = 0) const = 0;
    virtual float GetFloat(std::string_view key, float defaultValue = 0.0f) const = 0;
    virtual std::string GetString(std::string_view key, std::string_view defaultValue = {}) const = 0;
    virtual bool HasKey(std::string_view key) const = 0;
    virtual std::optional<Type> TypeOf(std::string_view key) const = 0;
    // The key's entry as stored, whatever its type (an int with all its 64 bits); nullopt when the
    // key is missing. For readers that take a value of an unexpected type rather than lose it.
    virtual std::optional<Entry> Get(std::string_view key) const = 0;

    virtual void SetInt(std::string_view key, int value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;

    // Groups the following sets into one all-or-nothing write. Nesting is counted; the outermost
    // CommitBatch writes. RollbackBatch drops every set since the outermost BeginBatch.
    virtual void BeginBatch() = 0;
    virtual bool CommitBatch() = 0;
    virtual void RollbackBatch() = 0;

    // Makes every committed write durable (a no-op where each commit already is).
    virtual void Flush() = 0;

    // Every stored key, sorted by key (for the `prefs` op and tests).
    virtual std::vector<Entry> All() const = 0;

    // True when writes reach only memory although the store has a file (a read-only folder, a
    // full disk): the session plays on, and nothing of it is saved.
    virtual bool ReadOnly() const { return false; }
    // True once a write to the file has failed in this session (a disk that filled during play):
    // what is played since may not be saved.
    virtual bool WritesFailed() const { return false; }
    // True when opening found the stored file damaged and set it aside for a fresh store.
    virtual bool DamagedStoreSetAside() const { return false; }
};

}  // namespace mf
