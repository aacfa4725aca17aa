#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace mf {

// Record, member-type and primitive-type codes of the MS-NRBF binary serialization format.
namespace nrbf {
enum Record : std::uint8_t {
    kHeader = 0,
    kClassWithId = 1,
    kSystemClassWithMembers = 2,
    kClassWithMembers = 3,
    kSystemClassWithMembersAndTypes = 4,
    kClassWithMembersAndTypes = 5,
    kBinaryObjectString = 6,
    kBinaryArray = 7,
    kMemberPrimitiveTyped = 8,
    kMemberReference = 9,
    kObjectNull = 10,
    kMessageEnd = 11,
    kBinaryLibrary = 12,
    kObjectNullMultiple256 = 13,
    kObjectNullMultiple = 14,
    kArraySinglePrimitive = 15,
    kArraySingleObject = 16,
    kArraySingleString = 17,
    kMethodCall = 21,
    kMethodReturn = 22,
};

enum BinaryType : std::uint8_t {
    kPrimitive = 0,
    kString = 1,
    kObject = 2,
    kSystemClass = 3,
    kClass = 4,
    kObjectArray = 5,
    kStringArray = 6,
    kPrimitiveArray = 7,
};

enum Primitive : std::uint8_t {
    kBoolean = 1,
    kByte = 2,
    kChar = 3,
    kDecimal = 5,
    kDouble = 6,
    kInt16 = 7,
    kInt32 = 8,
    kInt64 = 9,
    kSByte = 10,
    kSingle = 11,
    kTimeSpan = 12,
    kDateTime = 13,
    kUInt16 = 14,
    kUInt32 = 15,
    kUInt64 = 16,
    kNullPrimitive = 17,
    kStringPrimitive = 18,
};
}  // namespace nrbf

struct NrbfValue;

// The shape of a class as the stream declares it once; every object of that class shares it, so a
// stream that repeats a wide class many times costs its member names only once.
struct NrbfClassInfo {
    std::string name;
    std::string library;  // empty for system classes
    std::vector<std::string> memberNames;
};

// One class instance: its shared class shape and one value per member, in declaration order.
struct NrbfObject {
    std::shared_ptr<const NrbfClassInfo> info;
    std::vector<NrbfValue> values;

    // The class name as written in the stream (for generic types, with the bracketed arguments).
    const std::string& ClassName() const;
    // The value of the member of that name, or null when the class has no such member.
    const NrbfValue* Member(std::string_view name) const;
};

// A one-dimensional array (primitive, string, object or single-rank general array).
struct NrbfArray {
    std::vector<NrbfValue> elements;
};

// A link to a record that has an object id. Objects, arrays and strings always live in the
// document's table and are linked from their slot, so shared and cyclic graphs need no copies.
struct NrbfReference {
    std::int32_t id = 0;
    const NrbfValue* target = nullptr;  // set once the whole stream is read
};

// One decoded value. Integers of every width, dates and time spans are int64 (a UInt64 above the
// int64 range becomes a double); Single is widened to double; Char and Decimal are their text.
struct NrbfValue {
    std::variant<std::monostate, bool, std::int64_t, double, std::string, NrbfObject, NrbfArray,
                 NrbfReference>
        data;

    bool IsNull() const { return std::holds_alternative<std::monostate>(data); }
    const bool* AsBool() const { return std::get_if<bool>(&data); }
    const std::int64_t* AsInt() const { return std::get_if<std::int64_t>(&data); }
    const double* AsDouble() const { return std::get_if<double>(&data); }
    const std::string* AsString() const { return std::get_if<std::string>(&data); }
    const NrbfObject* AsObject() const { return std::get_if<NrbfObject>(&data); }
    const NrbfArray* AsArray() const { return std::get_if<NrbfArray>(&data); }
    const NrbfReference* AsReference() const { return std::get_if<NrbfReference>(&data); }
    // The value a reference points at, or this value itself. Targets are never references, so
    // one step is enough and a cyclic graph cannot make this loop.
    const NrbfValue& Deref() const;
};

// Bounds that keep a hostile stream from costing more than a small, fixed amount of memory and stack.
struct NrbfLimits {
    std::size_t maxDepth = 64;         // records nested inside one another
    std::size_t maxValues = 1u << 18;  // decoded values across the whole stream, nulls included
};

// A fully read stream: every record with an object id, and the root the header names.
class NrbfDocument {
  public:
    // The root record named by the stream header (a null value in a document that was never read).
    const NrbfValue& Root() const;
    // The record with that object id, or null.
    const NrbfValue* Find(std::int32_t id) const;
    // Bytes after the message end; the format ends at the message end, so they are not read.
    std::size_t TrailingBytes() const { return trailingBytes_; }

  private:
    friend class NrbfReader;
    std::unordered_map<std::int32_t, std::unique_ptr<NrbfValue>> records_;
    const NrbfValue* root_ = nullptr;
    std::size_t trailingBytes_ = 0;
};

// Reads one MS-NRBF (.NET binary serialization) message. Every length and count is checked against
// the bytes left, unknown or misplaced records are refused, and every reference must resolve.
// On failure returns nothing and, when `error` is given, says what was wrong and at which offset.
std::optional<NrbfDocument> ReadNrbf(std::span<const std::uint8_t> bytes, std::string* error,
                                     const NrbfLimits& limits = {});

}  // namespace mf
