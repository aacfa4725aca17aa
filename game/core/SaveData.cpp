/*
 * Turns the bytes of an old save file into a SaveData record in stages: the file is read whole
 * under a size limit, parsed into an object graph, and its members are copied out by name. A
 * failed read or parse, or a root of the wrong class, ends the import with a reason, while a
 * member that does not convert is only logged. The converters share one shape, a value in and a
 * bool out, so MemberReader can take them for single members and ToList can apply them to each
 * element.
 */
#include "game/core/SaveData.h"

#include <cstdio>
#include <limits>
#include <string_view>

#include "engine/Log.h"
#include "engine/Nrbf.h"

namespace mf {
namespace {

// The range is tested before narrowing, so 2147483648 is refused instead of turning into another
// number. `out` is written only on success.
bool ToInt(const NrbfValue& value, int& out) {
    const auto* v = value.Deref().AsInt();
    if (!v || *v < std::numeric_limits<int>::min() || *v > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(*v);
    return true;
}

bool ToBool(const NrbfValue& value, bool& out) {
    const auto* v = value.Deref().AsBool();
    if (!v) return false;
    out = *v;
    return true;
}

// A member stored as an integer is accepted too: 1500 reads as 1500.0.
bool ToDouble(const NrbfValue& value, double& out) {
    const auto& v = value.Deref();
    if (const auto* d = v.AsDouble()) {
        out = *d;
        return true;
    }
    if (const auto* i = v.AsInt()) {
        out = static_cast<double>(*i);
        return true;
    }
    return false;
}

// A generic list as the runtime writes it (a backing array and a count), a plain array, or null.
template <class T>
bool ToList(const NrbfValue& value, std::vector<T>& out, bool (*element)(const NrbfValue&, T&)) {
    const auto& v = value.Deref();
    out.clear();
    if (v.IsNull()) return true;
    const NrbfArray* items = v.AsArray();
    std::size_t size = items ? items->elements.size() : 0;
    if (const auto* list = v.AsObject()) {
        const NrbfValue* itemsMember = list->Member("_items");
        const NrbfValue* sizeMember = list->Member("_size");
        int count = 0;
        // `_size` replaces the length of the array as the count to read: with four entries in
        // `_items` and a `_size` of 3, three are read. A negative count is refused before the cast
        // to an unsigned size.
        if (!itemsMember || !sizeMember || !ToInt(*sizeMember, count) || count < 0) return false;
        const auto& backing = itemsMember->Deref();
        items = backing.AsArray();
        // A null backing array passes only with a count of 0, so the loop below never runs while
        // `items` is null.
        if (!items && !(backing.IsNull() && count == 0)) return false;
        size = static_cast<std::size_t>(count);
        // The backing array is the list's capacity; only the first `_size` entries are in the list.
        if (items && size > items->elements.size()) return false;
    } else if (!items) {
        return false;
    }
    out.reserve(size);
    for (std::size_t i = 0; i < size; ++i) {
        T item{};
        // One bad element fails the whole list. `out` then holds the elements before it, which is
        // harmless because Read throws its temporary away.
        if (!element(items->elements[i], item)) return false;
        out.push_back(item);
    }
    return true;
}

bool IsSaveDataClass(std::string_view name) {
    constexpr std::string_view kName = "SaveData";
    // The longer-than test keeps the index of the preceding character in range. "Game.SaveData"
    // has a '.' at index 4 and matches; "OldSaveData" has a 'd' there at index 2 and does not.
    return name == kName || (name.size() > kName.size() && name.ends_with(kName) &&
                             name[name.size() - kName.size() - 1] == '.');
}

// Holds a reference to the root object, so it must not be used after the parsed document is gone.
class MemberReader {
  public:
    explicit MemberReader(const NrbfObject& root) : root_(root) {}

    template <class T, class Convert>
    void Read(std::string_view name, T& field, Convert convert) {
        const NrbfValue* member = root_.Member(name);
        if (!member) return;
        // Conversion goes into a temporary, so a failure halfway through a list cannot leave the
        // field partly filled.
        T value{};
        if (convert(*member, value)) {
            field = std::move(value);
        } else {
            Log::Write("savedata: member ", name, " has an unexpected type; it keeps its default");
        }
    }

    void Int(std::string_view name, int& field) { Read(name, field, ToInt); }
    void Double(std::string_view name, double& field) { Read(name, field, ToDouble); }
    void IntList(std::string_view name, std::vector<int>& field) {
        // Read calls its converter with two arguments; the lambda supplies the third, the element
        // converter.
        Read(name, field,
             [](const NrbfValue& v, std::vector<int>& out) { return ToList<int>(v, out, ToInt); });
    }
    void BoolList(std::string_view name, std::vector<bool>& field) {
        Read(name, field,
             [](const NrbfValue& v, std::vector<bool>& out) { return ToList<bool>(v, out, ToBool); });
    }

  private:
    const NrbfObject& root_;
};

void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

}  // namespace

std::optional<SaveData> ReadSaveData(std::span<const std::uint8_t> bytes, std::string* error) {
    std::string why;
    auto doc = ReadNrbf(bytes, &why);
    if (!doc) {
        SetError(error, "save file is damaged: " + why);
        return std::nullopt;
    }
    // `root` points into `doc`, which has to stay alive until the last member is read. The record
    // receives copies, so it can outlive both.
    const NrbfObject* root = doc->Root().AsObject();
    if (!root || !IsSaveDataClass(root->ClassName())) {
        SetError(error, "save file does not hold a SaveData record");
        return std::nullopt;
    }
    SaveData data;
    MemberReader read(*root);
    read.Double("TotalCoins", data.TotalCoins);
    read.Double("CPS", data.CPS);
    read.IntList("AllMinionsIndexes", data.AllMinionsIndexes);
    read.IntList("AllMinionsCellsIndexes", data.AllMinionsCellsIndexes);
    read.Int("CurrentLevel", data.CurrentLevel);
    read.Int("CurrentLevelProgress", data.CurrentLevelProgress);
    read.Int("LastUnlockedMinionIndex", data.LastUnlockedMinionIndex);
    read.IntList("HowManyWasBoughtLst", data.HowManyWasBoughtLst);
    read.Int("MysteryBoxesCount", data.MysteryBoxesCount);
    read.IntList("AchievementsCurrLevelLst", data.AchievementsCurrLevelLst);
    read.IntList("AchievementsCurrPointsLst", data.AchievementsCurrPointsLst);
    read.BoolList("AchievementsRewardAvailableLst", data.AchievementsRewardAvailableLst);
    return data;
}

std::optional<SaveData> ReadSaveDataFile(const std::filesystem::path& path, std::string* error) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        SetError(error, "cannot open save file " + path.string());
        return std::nullopt;
    }
    // One byte past the limit tells an oversized file apart without trusting a size it reports.
    std::vector<std::uint8_t> bytes(kMaxSaveDataFileSize + 1);
    std::size_t got = std::fread(bytes.data(), 1, bytes.size(), file);
    // The error flag has to be read before the file is closed. A short count alone is no failure,
    // since it is how the end of the file normally shows.
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        SetError(error, "cannot read save file " + path.string());
        return std::nullopt;
    }
    // A file of exactly 1048576 bytes passes; a longer one fills the extra byte and is refused.
    if (got > kMaxSaveDataFileSize) {
        SetError(error, "save file " + path.string() + " is larger than 1 MiB");
        return std::nullopt;
    }
    // Drops the unused zero bytes at the end, so the parser sees only what the file held.
    bytes.resize(got);
    return ReadSaveData(bytes, error);
}

}  // namespace mf
