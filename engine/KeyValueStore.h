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

    virtual int GetInt(std::string_view key, int defaultValue = 0) const = 0;
    virtual float GetFloat(std::string_view key, float defaultValue = 0.0f) const = 0;
    virtual std::string GetString(std::string_view key, std::string_view defaultValue = {}) const = 0;
    virtual bool HasKey(std::string_view key) const = 0;
    virtual std::optional<Type> TypeOf(std::string_view key) const = 0;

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
};

}  // namespace mf
