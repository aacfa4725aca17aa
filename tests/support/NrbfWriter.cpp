/*
 * Builds .NET binary serialization streams by hand, so that tests can feed a reader exact bytes.
 * Each method appends to one byte buffer and returns the writer, which lets records be chained.
 * Nothing checks the sequence: the caller writes the header first, puts member values straight
 * after their class record in the declared order, keeps ids consistent and ends with the end
 * record. `WriteSaveDataStream` puts these pieces together into a complete saved game, and
 * `TypicalSaveData` supplies a filled one.
 */
#include "tests/support/NrbfWriter.h"

#include <bit>
#include <map>

namespace mf::test {

NrbfWriter& NrbfWriter::U8(std::uint8_t v) {
    bytes_.push_back(v);
    return *this;
}

// Low byte first on every platform. The cast to unsigned keeps the two's complement bits, so -2
// becomes FE FF.
NrbfWriter& NrbfWriter::I16(std::int16_t v) {
    auto u = static_cast<std::uint16_t>(v);
    for (int i = 0; i < 2; ++i) bytes_.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
    return *this;
}

// Low byte first as well: 1 becomes 01 00 00 00 and -1 four times FF. Ids, counts and lengths of
// records go through here.
NrbfWriter& NrbfWriter::I32(std::int32_t v) {
    auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
    return *this;
}

NrbfWriter& NrbfWriter::I64(std::int64_t v) {
    auto u = static_cast<std::uint64_t>(v);
    for (int i = 0; i < 8; ++i) bytes_.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
    return *this;
}

// Writes the bits of the float and not its rounded value: 1.0f is 0x3F800000 and comes out as 00
// 00 80 3F.
NrbfWriter& NrbfWriter::F32(float v) {
    return I32(std::bit_cast<std::int32_t>(v));
}
NrbfWriter& NrbfWriter::F64(double v) {
    return I64(std::bit_cast<std::int64_t>(v));
}

// Seven bits per byte, lowest group first, with the high bit set while more follow. 300 leaves 44
// in the low group and 2 above it, so it becomes AC 02. The loop tests at its end, so that length
// 0 still writes one byte.
NrbfWriter& NrbfWriter::StringLength(std::uint32_t length) {
    do {
        auto low = static_cast<std::uint8_t>(length & 0x7F);
        length >>= 7;
        bytes_.push_back(length ? static_cast<std::uint8_t>(low | 0x80) : low);
    } while (length);
    return *this;
}

// The length counts bytes and not characters, so text outside ASCII has a prefix larger than its
// number of letters.
NrbfWriter& NrbfWriter::String(std::string_view text) {
    StringLength(static_cast<std::uint32_t>(text.size()));
    bytes_.insert(bytes_.end(), text.begin(), text.end());
    return *this;
}

// Seventeen bytes: the record type and four integers. `rootId` has to be the id of an object
// record that follows.
NrbfWriter& NrbfWriter::Header(std::int32_t rootId, std::int32_t major, std::int32_t minor) {
    return U8(nrbf::kHeader).I32(rootId).I32(-1).I32(major).I32(minor);
}

// Class records that pass this id as `libraryId` refer back to the name given here.
NrbfWriter& NrbfWriter::Library(std::int32_t id, std::string_view name) {
    return U8(nrbf::kBinaryLibrary).I32(id).String(name);
}

// The common start of the class records that spell out their members. It writes only the number of
// names, so the caller must add exactly `count` of them next.
NrbfWriter& NrbfWriter::ClassInfo(std::int32_t id, std::string_view name, std::size_t count) {
    return I32(id).String(name).I32(static_cast<std::int32_t>(count));
}

// Two passes are needed: the format puts the type bytes of all members first, then the details of
// those that have some. A single loop would mix the two and shift everything after it. Types in
// the default branch have no details and add nothing in the second pass.
NrbfWriter& NrbfWriter::TypeInfo(const std::vector<NrbfMember>& members) {
    for (const auto& m : members) U8(m.binaryType);
    for (const auto& m : members) {
        switch (m.binaryType) {
            case nrbf::kPrimitive:
            case nrbf::kPrimitiveArray:
                U8(m.primitive);
                break;
            case nrbf::kSystemClass:
                String(m.className);
                break;
            case nrbf::kClass:
                String(m.className).I32(m.libraryId);
                break;
            default:
                break;
        }
    }
    return *this;
}

// The order is fixed: id, name and count, then the member names, their types and the library id
// last. The values of the first object follow directly.
NrbfWriter& NrbfWriter::ClassWithMembersAndTypes(std::int32_t id, std::string_view name,
                                                 const std::vector<NrbfMember>& members,
                                                 std::int32_t libraryId) {
    U8(nrbf::kClassWithMembersAndTypes).ClassInfo(id, name, members.size());
    for (const auto& m : members) String(m.name);
    return TypeInfo(members).I32(libraryId);
}

// A class of the runtime itself belongs to no library record, so this one ends after the types.
NrbfWriter& NrbfWriter::SystemClassWithMembersAndTypes(std::int32_t id, std::string_view name,
                                                       const std::vector<NrbfMember>& members) {
    U8(nrbf::kSystemClassWithMembersAndTypes).ClassInfo(id, name, members.size());
    for (const auto& m : members) String(m.name);
    return TypeInfo(members);
}

// Names without types, so a reader cannot learn from the stream how wide each value is and has to
// know it already.
NrbfWriter& NrbfWriter::ClassWithMembers(std::int32_t id, std::string_view name,
                                         const std::vector<std::string>& names, std::int32_t libraryId) {
    U8(nrbf::kClassWithMembers).ClassInfo(id, name, names.size());
    for (const auto& n : names) String(n);
    return I32(libraryId);
}

NrbfWriter& NrbfWriter::SystemClassWithMembers(std::int32_t id, std::string_view name,
                                               const std::vector<std::string>& names) {
    U8(nrbf::kSystemClassWithMembers).ClassInfo(id, name, names.size());
    for (const auto& n : names) String(n);
    return *this;
}

// Takes names and types from the earlier object `metadataId`, so just the values follow. That
// object has to come first in the stream.
NrbfWriter& NrbfWriter::ClassWithId(std::int32_t id, std::int32_t metadataId) {
    return U8(nrbf::kClassWithId).I32(id).I32(metadataId);
}

NrbfWriter& NrbfWriter::ObjectString(std::int32_t id, std::string_view text) {
    return U8(nrbf::kBinaryObjectString).I32(id).String(text);
}

// May point forward: the save stream refers to its lists before it writes them.
NrbfWriter& NrbfWriter::MemberReference(std::int32_t id) {
    return U8(nrbf::kMemberReference).I32(id);
}
NrbfWriter& NrbfWriter::ObjectNull() {
    return U8(nrbf::kObjectNull);
}
// Stands for a run of nulls with a count of one byte, at most 255; longer runs need the four-byte
// form below.
NrbfWriter& NrbfWriter::NullMultiple256(std::uint8_t count) {
    return U8(nrbf::kObjectNullMultiple256).U8(count);
}
NrbfWriter& NrbfWriter::NullMultiple(std::int32_t count) {
    return U8(nrbf::kObjectNullMultiple).I32(count);
}

// Carries its own type byte, for a place where the stream has not declared a type.
NrbfWriter& NrbfWriter::PrimitiveTypedInt32(std::int32_t v) {
    return U8(nrbf::kMemberPrimitiveTyped).U8(nrbf::kInt32).I32(v);
}

// Writes the start of the array only. The caller adds exactly `length` raw values of the given
// type, without a record around each.
NrbfWriter& NrbfWriter::ArraySinglePrimitive(std::int32_t id, std::int32_t length, std::uint8_t type) {
    return U8(nrbf::kArraySinglePrimitive).I32(id).I32(length).U8(type);
}

// Here the elements are records of their own: objects, references or nulls, where one record for
// several nulls fills several places.
NrbfWriter& NrbfWriter::ArraySingleObject(std::int32_t id, std::int32_t length) {
    return U8(nrbf::kArraySingleObject).I32(id).I32(length);
}

NrbfWriter& NrbfWriter::ArraySingleString(std::int32_t id, std::int32_t length) {
    return U8(nrbf::kArraySingleString).I32(id).I32(length);
}

// Holds the same content as `ArraySinglePrimitive` in the general array record; the values again
// have to follow.
NrbfWriter& NrbfWriter::BinaryArrayOfPrimitive(std::int32_t id, std::int32_t length, std::uint8_t type) {
    // Array kind 0 is a single-dimension array: rank 1, one length, then the element type.
    return U8(nrbf::kBinaryArray).I32(id).U8(0).I32(1).I32(length).U8(nrbf::kPrimitive).U8(type);
}

NrbfWriter& NrbfWriter::ArrayInt32(std::int32_t id, std::span<const int> values) {
    ArraySinglePrimitive(id, static_cast<std::int32_t>(values.size()), nrbf::kInt32);
    for (int v : values) I32(v);
    return *this;
}

// One byte per flag, whatever the packed layout of `std::vector<bool>`.
NrbfWriter& NrbfWriter::ArrayBool(std::int32_t id, const std::vector<bool>& values) {
    ArraySinglePrimitive(id, static_cast<std::int32_t>(values.size()), nrbf::kBoolean);
    for (bool v : values) U8(v ? 1 : 0);
    return *this;
}

// A list is written as an object with three values: a reference to its backing array, the number
// of items in use and a version. With `metadataId` 0 the full class definition goes out; otherwise
// the one of an earlier list of the same class is reused. The array itself is not written here, so
// the caller must add it under `itemsId`.
NrbfWriter& NrbfWriter::List(std::string_view className, std::uint8_t type, std::int32_t id,
                             std::int32_t itemsId, std::int32_t size, std::int32_t metadataId) {
    if (metadataId != 0) {
        ClassWithId(id, metadataId);
    } else {
        SystemClassWithMembersAndTypes(
            id, className,
            {NrbfMember::PrimitiveArray("_items", type), NrbfMember::Primitive("_size", nrbf::kInt32),
             NrbfMember::Primitive("_version", nrbf::kInt32)});
    }
    // The runtime bumps `_version` on every change; any value is fine to the reader.
    return MemberReference(itemsId).I32(size).I32(size + 1);
}

NrbfWriter& NrbfWriter::Int32List(std::int32_t id, std::int32_t itemsId, std::int32_t size,
                                  std::int32_t metadataId) {
    return List(kInt32ListClass, nrbf::kInt32, id, itemsId, size, metadataId);
}

NrbfWriter& NrbfWriter::BoolList(std::int32_t id, std::int32_t itemsId, std::int32_t size,
                                 std::int32_t metadataId) {
    return List(kBoolListClass, nrbf::kBoolean, id, itemsId, size, metadataId);
}

NrbfWriter& NrbfWriter::MessageEnd() {
    return U8(nrbf::kMessageEnd);
}

namespace {

// Length of the backing array for a list. With `extra` at 0 or more it is the size plus that many
// spare places. A negative `extra` follows the growth of a .NET list: 0 stays 0, 3 gives 4, and 5
// gives 8.
std::int32_t Capacity(std::size_t size, std::int32_t extra) {
    if (extra >= 0) return static_cast<std::int32_t>(size) + extra;
    if (size == 0) return 0;
    std::int32_t capacity = 4;
    while (static_cast<std::size_t>(capacity) < size) capacity *= 2;
    return capacity;
}

}  // namespace

// Writes the root object first, then the six list objects it refers to, then their backing arrays.
// Each level points to ids that are handed out before the records themselves are written.
std::vector<std::uint8_t> WriteSaveDataStream(const SaveData& data, const SaveDataStreamOptions& options) {
    using nrbf::kBoolean;
    using nrbf::kDouble;
    using nrbf::kInt32;
    // The values below carry no names, so they must be written in exactly this order and with
    // these types. A member added here needs its value at the same place further down.
    const std::vector<NrbfMember> members = {
        NrbfMember::Primitive("TotalCoins", kDouble),
        NrbfMember::Primitive("CPS", kDouble),
        NrbfMember::SystemClass("AllMinionsIndexes", kInt32ListClass),
        NrbfMember::SystemClass("AllMinionsCellsIndexes", kInt32ListClass),
        NrbfMember::Primitive("CurrentLevel", kInt32),
        NrbfMember::Primitive("CurrentLevelProgress", kInt32),
        NrbfMember::Primitive("LastUnlockedMinionIndex", kInt32),
        NrbfMember::SystemClass("HowManyWasBoughtLst", kInt32ListClass),
        NrbfMember::Primitive("MysteryBoxesCount", kInt32),
        NrbfMember::SystemClass("AchievementsCurrLevelLst", kInt32ListClass),
        NrbfMember::SystemClass("AchievementsCurrPointsLst", kInt32ListClass),
        NrbfMember::SystemClass("AchievementsRewardAvailableLst", kBoolListClass),
    };
    // Same order as the lists among the members, so index i here matches `listIds[i]` and
    // `backing[i]`. The list of flags comes last, as index 5.
    const std::vector<const std::vector<int>*> intLists = {
        &data.AllMinionsIndexes, &data.AllMinionsCellsIndexes, &data.HowManyWasBoughtLst,
        &data.AchievementsCurrLevelLst, &data.AchievementsCurrPointsLst};
    // Ids as the formatter hands them out: root 1, library 2, then objects in the order first met.
    constexpr std::int32_t kRoot = 1, kLibrary = 2;
    std::int32_t nextId = 3;
    // Id 0 marks a null list. Otherwise the lists take ids 3 to 8, and the backing arrays go on
    // from 9.
    std::vector<std::int32_t> listIds(6, 0);
    if (!options.nullLists) {
        for (auto& id : listIds) id = nextId++;
    }

    NrbfWriter w;
    w.Header(kRoot).Library(kLibrary, options.libraryName);
    w.ClassWithMembersAndTypes(kRoot, options.className, members, kLibrary);
    auto list = [&](int i) -> NrbfWriter& {
        return listIds[i] ? w.MemberReference(listIds[i]) : w.ObjectNull();
    };
    w.F64(data.TotalCoins).F64(data.CPS);
    list(0);
    list(1);
    w.I32(data.CurrentLevel).I32(data.CurrentLevelProgress).I32(data.LastUnlockedMinionIndex);
    list(2);
    w.I32(data.MysteryBoxesCount);
    list(3);
    list(4);
    list(5);
    if (options.nullLists) return w.MessageEnd().Bytes();

    // Backing arrays get their ids as each list is written; every empty list shares one empty array.
    struct Backing {
        std::int32_t id;
        bool isNew;
    };
    std::map<int, std::int32_t> emptyArrayOf;  // 0: Int32, 1: Boolean
    std::vector<Backing> backing;
    // Call once per list and in list order, because the entry's position in `backing` ties the
    // array to its list. An empty list without spare places shares one array per element type.
    // `try_emplace` keeps the id of the first, and later ones get `isNew` false so that the array
    // is written once.
    auto backingFor = [&](std::size_t size, int kind) {
        if (size == 0 && options.extraCapacity <= 0) {
            auto [it, added] = emptyArrayOf.try_emplace(kind, 0);
            if (added) it->second = nextId++;
            backing.push_back({it->second, added});
        } else {
            backing.push_back({nextId++, true});
        }
        return backing.back().id;
    };
    std::int32_t intListClass = 0;
    for (std::size_t i = 0; i < intLists.size(); ++i) {
        auto size = static_cast<std::int32_t>(intLists[i]->size());
        w.Int32List(listIds[i], backingFor(intLists[i]->size(), 0), size, intListClass);
        // The first integer list defines the class and the other four refer back to it by its id.
        if (intListClass == 0) intListClass = listIds[i];
    }
    const auto& flags = data.AchievementsRewardAvailableLst;
    w.BoolList(listIds[5], backingFor(flags.size(), 1), static_cast<std::int32_t>(flags.size()));

    // The arrays follow once all the lists are out, which keeps their ids in rising order.
    for (std::size_t i = 0; i < intLists.size(); ++i) {
        if (!backing[i].isNew) continue;
        std::vector<int> items(*intLists[i]);
        // Spare places are filled with zeros. The list's own size still tells how many items
        // count, so a reader must not go by the array length: three items get an array of four
        // with one zero at the end.
        items.resize(static_cast<std::size_t>(Capacity(items.size(), options.extraCapacity)), 0);
        w.ArrayInt32(backing[i].id, items);
    }
    if (backing[5].isNew) {
        std::vector<bool> items(flags);
        items.resize(static_cast<std::size_t>(Capacity(items.size(), options.extraCapacity)), false);
        w.ArrayBool(backing[5].id, items);
    }
    return w.MessageEnd().Bytes();
}

// A plausible saved game in which every list has items. The piece lists pair by position: tier 0
// on cell 1, 3 on 2, 3 on 15 and 7 on 19. The highest unlocked tier, 8, lies above every piece on
// the board, so a test can tell whether it was read or worked out from the pieces.
SaveData TypicalSaveData() {
    SaveData d;
    d.TotalCoins = 98765.5;
    d.CPS = 1e9;  // far above what the pieces make
    d.AllMinionsIndexes = {0, 3, 3, 7};
    d.AllMinionsCellsIndexes = {1, 2, 15, 19};
    d.CurrentLevel = 4;
    d.CurrentLevelProgress = 55;
    d.LastUnlockedMinionIndex = 8;
    d.HowManyWasBoughtLst = {5, 2, 1};
    d.MysteryBoxesCount = 2;
    d.AchievementsCurrLevelLst = {1, 0};
    d.AchievementsCurrPointsLst = {30, 4};
    d.AchievementsRewardAvailableLst = {true, false};
    return d;
}

}  // namespace mf::test
