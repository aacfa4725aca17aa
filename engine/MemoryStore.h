#pragma once
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/KeyValueStore.h"

namespace mf {

// The key-value store held in memory: the store of unit tests, the fallback when the save file
// cannot be used, and the read cache of the SQLite store, which derives from it and writes every
// change through. Batches behave exactly as in the persistent store: reads inside a batch see its
// sets, a rollback (or a failed write) restores the values from before the outermost BeginBatch.
class MemoryStore : public KeyValueStore {
  public:
    // An empty store.
    MemoryStore() = default;
    ~MemoryStore() override = default;

    // The store interface; a missing key or a key of another type reads as the default.

    int GetInt(std::string_view key, int defaultValue = 0) const override;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
    bool HasKey(std::string_view key) const override;
    std::optional<Type> TypeOf(std::string_view key) const override;
    std::optional<Entry> Get(std::string_view key) const override;

    void SetInt(std::string_view key, int value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;

    void BeginBatch() override;
    bool CommitBatch() override;
    void RollbackBatch() override;
    void Flush() override {}

    std::vector<Entry> All() const override;

    bool ReadOnly() const override { return readOnly_; }
    // Keeps every write in memory and reports each as not saved (a store that was asked to save
    // and cannot).
    void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }

    // True while a BeginBatch has not yet been matched by its outermost CommitBatch or RollbackBatch.
    bool InBatch() const { return batchDepth_ > 0; }

  protected:
    // One stored value; floats are 32-bit as the game writes them.
    struct Value {
        Type type = Type::Int;
        long long intValue = 0;
        float floatValue = 0.0f;
        std::string textValue;
    };
    // One key's new state for the backing storage; a null value deletes the key.
    struct Change {
        const std::string* key;
        const Value* value;
    };

    // Writes changes to the backing storage as one all-or-nothing unit: when clearAll is set every
    // stored key goes first. Returns false (after logging) when nothing was written. The memory
    // store has no backing storage, so it always succeeds.
    virtual bool Persist(bool clearAll, std::span<const Change> changes);

    // Puts a value read from the backing storage into memory without writing it back.
    void Load(std::string key, Value value);

    // Forgets an open batch without writing it (a store closed mid-batch).
    void AbandonBatch();

  private:
    using Map = std::map<std::string, Value, std::less<>>;

    const Value* Find(std::string_view key, Type type) const;
    static Entry EntryOf(const std::string& key, const Value& value);
    void Put(std::string_view key, Value value);
    // Remembers a key's value from before the batch, the first time the batch touches it.
    void RememberOriginal(const std::string& key, const Value* current);
    void RestoreOriginals();
    void EndBatch();

    Map values_;
    bool readOnly_ = false;
    int batchDepth_ = 0;
    // Set by a rollback inside a nested batch: the outermost commit then writes nothing.
    bool batchFailed_ = false;
    bool batchClearedAll_ = false;
    // Each key the open batch touched, with its value before the batch (nullopt: it was absent).
    std::map<std::string, std::optional<Value>, std::less<>> originals_;
};

}  // namespace mf
