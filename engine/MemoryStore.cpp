#include "engine/MemoryStore.h"

#include <algorithm>
#include <limits>

#include "engine/Log.h"

namespace mf {

const MemoryStore::Value* MemoryStore::Find(std::string_view key, Type type) const {
    auto it = values_.find(key);
    // A key of another type reads as missing, so a caller gets its default and not a reinterpretation.
    if (it == values_.end() || it->second.type != type) return nullptr;
    return &it->second;
}

int MemoryStore::GetInt(std::string_view key, int defaultValue) const {
    const Value* v = Find(key, Type::Int);
    if (!v) return defaultValue;
    constexpr long long kLow = std::numeric_limits<int>::min();
    constexpr long long kHigh = std::numeric_limits<int>::max();
    if (v->intValue < kLow || v->intValue > kHigh) {
        // Cut to 32 bits the value would wrap (4294967298 would read as 2).
        long long kept = std::clamp(v->intValue, kLow, kHigh);
        Log::Write("KeyValueStore: key \"", key, "\" holds ", v->intValue, ", beyond the int range; read as ",
                   kept);
        return static_cast<int>(kept);
    }
    return static_cast<int>(v->intValue);
}

float MemoryStore::GetFloat(std::string_view key, float defaultValue) const {
    const Value* v = Find(key, Type::Float);
    return v ? v->floatValue : defaultValue;
}

std::string MemoryStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const Value* v = Find(key, Type::Text);
    return v ? v->textValue : std::string(defaultValue);
}

bool MemoryStore::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

KeyValueStore::Entry MemoryStore::EntryOf(const std::string& key, const Value& value) {
    Entry e{key, value.type};
    e.intValue = value.intValue;
    e.floatValue = value.floatValue;
    e.textValue = value.textValue;
    return e;
}

std::optional<KeyValueStore::Entry> MemoryStore::Get(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return EntryOf(it->first, it->second);
}

std::optional<KeyValueStore::Type> MemoryStore::TypeOf(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second.type;
}

void MemoryStore::SetInt(std::string_view key, int value) {
    Value v;
    v.type = Type::Int;
    v.intValue = value;
    Put(key, std::move(v));
}

void MemoryStore::SetFloat(std::string_view key, float value) {
    Value v;
    v.type = Type::Float;
    v.floatValue = value;
    Put(key, std::move(v));
}

void MemoryStore::SetString(std::string_view key, std::string_view value) {
    // A text rewritten in place keeps its buffer: a value stored again and again (the clock
    // guard's highest time) allocates nothing once it has been stored.
    if (auto it = values_.find(key); it != values_.end() && it->second.type == Type::Text && !InBatch()) {
        it->second.textValue.assign(value.data(), value.size());
        const Change change{&it->first, &it->second};
        Persist(false, std::span<const Change>(&change, 1));
        return;
    }
    Value v;
    v.type = Type::Text;
    v.textValue = value;
    Put(key, std::move(v));
}

void MemoryStore::Put(std::string_view key, Value value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        if (InBatch()) RememberOriginal(std::string(key), nullptr);
        it = values_.emplace(std::string(key), std::move(value)).first;
    } else {
        if (InBatch()) RememberOriginal(it->first, &it->second);
        it->second = std::move(value);
    }
    if (InBatch()) return;
    // A single set that fails to reach the disk keeps its value for this session; Persist has
    // logged it, and there is no caller to hand the failure to.
    const Change change{&it->first, &it->second};
    Persist(false, std::span<const Change>(&change, 1));
}

void MemoryStore::DeleteKey(std::string_view key) {
    std::string name(key);
    auto it = values_.find(key);
    if (InBatch()) {
        RememberOriginal(name, it == values_.end() ? nullptr : &it->second);
        if (it != values_.end()) values_.erase(it);
        return;
    }
    if (it != values_.end()) values_.erase(it);
    // Written even when the key is not in memory: the backing storage may hold a row that could
    // not be read, and a delete must remove it too.
    const Change change{&name, nullptr};
    Persist(false, std::span<const Change>(&change, 1));
}

void MemoryStore::DeleteAll() {
    if (InBatch()) {
        for (const auto& [key, value] : values_) RememberOriginal(key, &value);
        values_.clear();
        batchClearedAll_ = true;
        return;
    }
    values_.clear();
    Persist(true, {});
}

void MemoryStore::RememberOriginal(const std::string& key, const Value* current) {
    if (originals_.find(key) != originals_.end()) return;
    originals_.emplace(key, current ? std::optional<Value>(*current) : std::nullopt);
}

void MemoryStore::RestoreOriginals() {
    for (auto& [key, original] : originals_) {
        if (original) {
            values_.insert_or_assign(key, *original);
        } else {
            values_.erase(key);
        }
    }
}

void MemoryStore::EndBatch() {
    batchDepth_ = 0;
    batchFailed_ = false;
    batchClearedAll_ = false;
    originals_.clear();
}

void MemoryStore::BeginBatch() {
    ++batchDepth_;
}

bool MemoryStore::CommitBatch() {
    if (batchDepth_ == 0) {
        Log::Line("KeyValueStore: CommitBatch without BeginBatch; nothing to write");
        return false;
    }
    if (--batchDepth_ > 0) return !batchFailed_;
    if (batchFailed_) {
        // An inner rollback doomed the whole batch; sets made after it are dropped as well.
        RestoreOriginals();
        EndBatch();
        return false;
    }
    // Only each touched key's final state is written, so a key set three times is one row.
    std::vector<Change> changes;
    changes.reserve(originals_.size());
    for (const auto& [key, original] : originals_) {
        auto it = values_.find(key);
        if (it == values_.end() && batchClearedAll_) continue;
        changes.push_back(Change{&key, it == values_.end() ? nullptr : &it->second});
    }
    bool ok = (changes.empty() && !batchClearedAll_) || Persist(batchClearedAll_, changes);
    // Memory follows the disk: after a failed batch the old values are the ones that are read.
    if (!ok) RestoreOriginals();
    EndBatch();
    return ok;
}

void MemoryStore::RollbackBatch() {
    if (batchDepth_ == 0) {
        Log::Line("KeyValueStore: RollbackBatch without BeginBatch; nothing to undo");
        return;
    }
    RestoreOriginals();
    if (--batchDepth_ == 0) {
        EndBatch();
    } else {
        batchFailed_ = true;
    }
}

void MemoryStore::AbandonBatch() {
    RestoreOriginals();
    EndBatch();
}

std::vector<KeyValueStore::Entry> MemoryStore::All() const {
    std::vector<Entry> out;
    out.reserve(values_.size());
    for (const auto& [key, value] : values_) out.push_back(EntryOf(key, value));
    return out;
}

void MemoryStore::Load(std::string key, Value value) {
    values_.insert_or_assign(std::move(key), std::move(value));
}

bool MemoryStore::Persist(bool, std::span<const Change>) {
    return !readOnly_;
}

}  // namespace mf
