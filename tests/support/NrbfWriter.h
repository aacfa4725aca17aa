#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Nrbf.h"
#include "game/core/SaveData.h"

namespace mf::test {

// The format's codes, as the reader names them.
namespace nrbf {
using namespace ::mf::nrbf;
}  // namespace nrbf

inline constexpr const char* kInt32ListClass =
    "System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, "
    "PublicKeyToken=b77a5c561934e089]]";
inline constexpr const char* kBoolListClass =
    "System.Collections.Generic.List`1[[System.Boolean, mscorlib, Version=4.0.0.0, Culture=neutral, "
    "PublicKeyToken=b77a5c561934e089]]";
inline constexpr const char* kGameAssembly =
    "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// One member of a class record with its declared type and the extra type information it needs.
struct NrbfMember {
    std::string name;
    std::uint8_t binaryType = nrbf::kObject;
    std::uint8_t primitive = 0;  // for kPrimitive and kPrimitiveArray
    std::string className;       // for kSystemClass and kClass
    std::int32_t libraryId = 0;  // for kClass

    // A member holding a primitive value written inline.
    static NrbfMember Primitive(std::string name, std::uint8_t type) {
        return {std::move(name), nrbf::kPrimitive, type, {}, 0};
    }
    // A member holding an object of a runtime class (such as a generic list).
    static NrbfMember SystemClass(std::string name, std::string className) {
        return {std::move(name), nrbf::kSystemClass, 0, std::move(className), 0};
    }
    // A member holding an array of primitives.
    static NrbfMember PrimitiveArray(std::string name, std::uint8_t type) {
        return {std::move(name), nrbf::kPrimitiveArray, type, {}, 0};
    }
    // A member declared as object or string.
    static NrbfMember Of(std::string name, std::uint8_t binaryType) {
        return {std::move(name), binaryType, 0, {}, 0};
    }
};

// Builds a binary serialization stream record by record, byte for byte as the format lays it out,
// so tests can write both faithful files and precisely broken ones.
class NrbfWriter {
  public:
    // Raw little-endian pieces, for hand-made or broken records.
    NrbfWriter& U8(std::uint8_t v);
    NrbfWriter& I16(std::int16_t v);
    NrbfWriter& I32(std::int32_t v);
    NrbfWriter& I64(std::int64_t v);
    NrbfWriter& F32(float v);
    NrbfWriter& F64(double v);
    // A string with its 7-bit variable-length prefix.
    NrbfWriter& String(std::string_view text);
    // A length prefix alone, to claim more bytes than follow.
    NrbfWriter& StringLength(std::uint32_t length);

    // The stream header; the formatter writes header id -1 and version 1.0.
    NrbfWriter& Header(std::int32_t rootId, std::int32_t major = 1, std::int32_t minor = 0);
    NrbfWriter& Library(std::int32_t id, std::string_view name);
    // Class records: the header and member type information; the member values follow.
    NrbfWriter& ClassWithMembersAndTypes(std::int32_t id, std::string_view name,
                                         const std::vector<NrbfMember>& members, std::int32_t libraryId);
    NrbfWriter& SystemClassWithMembersAndTypes(std::int32_t id, std::string_view name,
                                               const std::vector<NrbfMember>& members);
    NrbfWriter& ClassWithMembers(std::int32_t id, std::string_view name,
                                 const std::vector<std::string>& names, std::int32_t libraryId);
    NrbfWriter& SystemClassWithMembers(std::int32_t id, std::string_view name,
                                       const std::vector<std::string>& names);
    NrbfWriter& ClassWithId(std::int32_t id, std::int32_t metadataId);
    NrbfWriter& ObjectString(std::int32_t id, std::string_view text);
    NrbfWriter& MemberReference(std::int32_t id);
    NrbfWriter& ObjectNull();
    NrbfWriter& NullMultiple256(std::uint8_t count);
    NrbfWriter& NullMultiple(std::int32_t count);
    NrbfWriter& PrimitiveTypedInt32(std::int32_t v);
    // Array headers; the elements follow.
    NrbfWriter& ArraySinglePrimitive(std::int32_t id, std::int32_t length, std::uint8_t type);
    NrbfWriter& ArraySingleObject(std::int32_t id, std::int32_t length);
    NrbfWriter& ArraySingleString(std::int32_t id, std::int32_t length);
    // A single-dimension general array of primitives.
    NrbfWriter& BinaryArrayOfPrimitive(std::int32_t id, std::int32_t length, std::uint8_t type);
    // Whole primitive arrays.
    NrbfWriter& ArrayInt32(std::int32_t id, std::span<const int> values);
    NrbfWriter& ArrayBool(std::int32_t id, const std::vector<bool>& values);
    // A generic list record (List`1 of Int32 or Boolean): the class record, or ClassWithId reusing
    // an earlier list's class when `metadataId` is not 0, then a reference to `_items`, `_size`
    // and `_version`.
    NrbfWriter& Int32List(std::int32_t id, std::int32_t itemsId, std::int32_t size,
                          std::int32_t metadataId = 0);
    NrbfWriter& BoolList(std::int32_t id, std::int32_t itemsId, std::int32_t size,
                         std::int32_t metadataId = 0);
    NrbfWriter& MessageEnd();

    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

  private:
    NrbfWriter& ClassInfo(std::int32_t id, std::string_view name, std::size_t count);
    NrbfWriter& TypeInfo(const std::vector<NrbfMember>& members);
    NrbfWriter& List(std::string_view className, std::uint8_t type, std::int32_t id, std::int32_t itemsId,
                     std::int32_t size, std::int32_t metadataId);
    std::vector<std::uint8_t> bytes_;
};

// How a whole save file is laid out by `WriteSaveDataStream`.
struct SaveDataStreamOptions {
    std::string className = "SaveData";
    std::string libraryName = kGameAssembly;
    // Every list member written as null.
    bool nullLists = false;
    // Backing array length: -1 grows as the runtime's list does (0, then 4, 8, 16...); otherwise
    // the list size plus this many spare entries.
    std::int32_t extraCapacity = -1;
};

// A save file as the runtime's binary formatter writes the record: header, library, the record
// with member types, each list after it (the first of a kind with its class, later ones reusing
// it), then the backing arrays, one empty array shared by every empty list of a kind.
std::vector<std::uint8_t> WriteSaveDataStream(const SaveData& data,
                                              const SaveDataStreamOptions& options = {});

// A record as an old save file typically holds it: a small board, a level, a few shop counts and
// achievements, and a rate far above what its pieces make.
SaveData TypicalSaveData();

}  // namespace mf::test
