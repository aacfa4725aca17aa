/*
 * Decodes a .NET binary serialization stream (NRBF) into a table of records keyed by object id,
 * and offers lookups on the result. ReadNrbf runs one NrbfReader over the bytes in two phases:
 * ReadMessage walks the records front to back and fills the table, then ResolveReferences links
 * ids to records. Nested records go into the same table and leave just a reference in the slot
 * where they stood. Every read goes through a shared position and checks the bytes left, while a
 * running count of values limits memory. The first failure stops the read, and no partial document
 * is returned.
 */
#include "engine/Nrbf.h"

#include <algorithm>
#include <bit>
#include <limits>

namespace mf {

// Returns a reference, so the fallback for an object without class information has to be a static
// that outlives the call.
const std::string& NrbfObject::ClassName() const {
    static const std::string kEmpty;
    return info ? info->name : kEmpty;
}

// Names and values run in parallel, and the scan stops at the shorter list. With duplicate names
// the first one wins. A null pointer means there is no such member; a member that holds null
// yields a pointer to its null value.
const NrbfValue* NrbfObject::Member(std::string_view name) const {
    if (!info) return nullptr;
    const auto& names = info->memberNames;
    for (std::size_t i = 0; i < names.size() && i < values.size(); ++i) {
        if (names[i] == name) return &values[i];
    }
    return nullptr;
}

// One step is enough: records in the table are objects, arrays or strings, never references
// themselves. A value that is no reference, or one without a target, comes back unchanged.
const NrbfValue& NrbfValue::Deref() const {
    const auto* ref = AsReference();
    return ref && ref->target ? *ref->target : *this;
}

const NrbfValue& NrbfDocument::Root() const {
    static const NrbfValue kNull;
    return root_ ? *root_ : kNull;
}

const NrbfValue* NrbfDocument::Find(std::int32_t id) const {
    auto it = records_.find(id);
    return it == records_.end() ? nullptr : it->second.get();
}

namespace {

using namespace nrbf;

// The fewest bytes one value of the type takes; 0 for a code that is not a primitive type.
std::size_t MinimumSize(std::uint8_t type) {
    // These are lower bounds used to test a declared length before anything is allocated. Decimals
    // and strings start with a length prefix of at least one byte, and a char takes one to four
    // bytes of UTF-8, so they all count as 1.
    switch (type) {
        case kBoolean:
        case kByte:
        case kChar:
        case kDecimal:
        case kSByte:
        case kStringPrimitive:
            return 1;
        case kInt16:
        case kUInt16:
            return 2;
        case kInt32:
        case kUInt32:
        case kSingle:
            return 4;
        case kDouble:
        case kInt64:
        case kTimeSpan:
        case kDateTime:
        case kUInt64:
            return 8;
        default:
            // ReadPrimitiveType treats this 0 as "unknown type", which also keeps 0 out of the
            // division in ReadPrimitiveElements.
            return 0;
    }
}

std::string Number(std::int64_t v) {
    return std::to_string(v);
}

// Ceiling for memory reserved on the strength of a declared count alone; longer lists still grow
// as their items are read.
constexpr std::size_t kMaxReserve = 256;

}  // namespace

// Serves a single Run: position, value count, error text and document all start fresh and are not
// reset. Its read methods return false on failure, and callers pass that straight up, so after a
// false the out parameters and the half-filled table must not be used.
class NrbfReader {
  public:
    NrbfReader(std::span<const std::uint8_t> bytes, const NrbfLimits& limits)
        : bytes_(bytes), limits_(limits) {}

    std::optional<NrbfDocument> Run(std::string* error) {
        if (!ReadMessage() || !ResolveReferences()) {
            if (error) *error = error_;
            return std::nullopt;
        }
        // Bytes after the end record are no error; their number is reported. It has to be taken
        // before the document is moved out.
        doc_.trailingBytes_ = Left();
        // Root and reference targets point at values the table owns through unique_ptr. The move
        // hands over those owners and leaves the values where they are, so the pointers stay
        // valid.
        return std::move(doc_);
    }

  private:
    struct MemberType {
        std::uint8_t binaryType = kObject;
        // Has a meaning only for kPrimitive and kPrimitiveArray; for other member types it stays
        // 0.
        std::uint8_t primitive = 0;
    };
    struct ClassShape {
        // Shared by all objects of the class, and kept alive by them once the reader is gone.
        std::shared_ptr<const NrbfClassInfo> info;
        std::vector<MemberType> types;  // empty for classes written without member types
    };

    // Keeps the first message, since that one is closest to the cause. It returns false so that a
    // caller can fail and return in one statement.
    bool Fail(std::string_view what) {
        if (error_.empty()) {
            error_.append(what);
            error_.append(" (at byte ").append(std::to_string(pos_)).append(")");
        }
        return false;
    }

    std::size_t Left() const { return bytes_.size() - pos_; }

    bool Need(std::size_t n) {
        if (Left() < n) return Fail("unexpected end of data");
        return true;
    }

    // Charges n values to the budget before they are allocated. Since values_ never exceeds
    // maxValues, the subtraction cannot wrap, whereas values_ + n could overflow for a huge n. A
    // string inside an array costs two: one for its record and one for the array slot.
    bool Count(std::size_t n) {
        if (n > limits_.maxValues - values_) return Fail("too many values");
        values_ += n;
        return true;
    }

    bool ReadU8(std::uint8_t& out) {
        if (!Need(1)) return false;
        out = bytes_[pos_++];
        return true;
    }

    template <class T>
    bool ReadLittle(T& out) {
        if (!Need(sizeof(T))) return false;
        // Assembles the bytes lowest first, whatever the byte order of the machine: 2A 01 read as
        // 16 bits gives 0x2A + (0x01 << 8) = 298. The final cast to a signed T restores the sign,
        // so FF read as int8 is -1.
        std::uint64_t v = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i)
            v |= static_cast<std::uint64_t>(bytes_[pos_ + i]) << (8 * i);
        pos_ += sizeof(T);
        out = static_cast<T>(v);
        return true;
    }

    bool ReadI32(std::int32_t& out) {
        std::uint32_t v = 0;
        if (!ReadLittle(v)) return false;
        out = static_cast<std::int32_t>(v);
        return true;
    }

    // A count or length: never negative and, at `minBytesEach` per item, within the bytes left.
    bool ReadCount(std::int32_t& out, std::size_t minBytesEach, std::string_view what) {
        if (!ReadI32(out)) return false;
        if (out < 0) return Fail(std::string(what) + " is negative");
        // Dividing the bytes left avoids the overflow that multiplying the count could cause.
        // minBytesEach must not be 0.
        if (static_cast<std::size_t>(out) > Left() / minBytesEach) {
            return Fail(std::string(what) + " " + Number(out) + " exceeds the bytes left");
        }
        return true;
    }

    bool ReadString(std::string& out) {
        std::uint32_t length = 0;
        // The length comes in groups of seven bits, lowest first, and a set top bit means that
        // another byte follows. AC 02 gives 44 + (2 << 7) = 300. The limit on the fifth byte also
        // rules out its top bit, so the loop ends there at the latest.
        for (int i = 0;; ++i) {
            std::uint8_t b = 0;
            if (!ReadU8(b)) return false;
            // Five groups of seven bits carry at most 31 bits of length.
            if (i == 4 && b > 0x07) return Fail("string length is malformed");
            length |= static_cast<std::uint32_t>(b & 0x7F) << (7 * i);
            if ((b & 0x80) == 0) break;
        }
        if (length > Left()) return Fail("string length " + Number(length) + " exceeds the bytes left");
        out.assign(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
        pos_ += length;
        return true;
    }

    // Reads one character of UTF-8 and keeps its bytes as text. The lead byte tells how many more
    // follow: C3 A9 has a lead between C2 and DF, so one more byte is read. Leads such as 80 or C0
    // cannot start a character and are refused.
    bool ReadChar(std::string& out) {
        std::uint8_t lead = 0;
        if (!ReadU8(lead)) return false;
        std::size_t extra = 0;
        if (lead < 0x80) {
            extra = 0;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            extra = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            extra = 2;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            extra = 3;
        } else {
            return Fail("char is not UTF-8");
        }
        if (!Need(extra)) return false;
        out.assign(1, static_cast<char>(lead));
        for (std::size_t i = 0; i < extra; ++i) {
            std::uint8_t b = bytes_[pos_++];
            if ((b & 0xC0) != 0x80) return Fail("char is not UTF-8");
            out.push_back(static_cast<char>(b));
        }
        return true;
    }

    bool ReadPrimitive(std::uint8_t type, NrbfValue& out) {
        // The argument carries only the type to read. Each width is widened to int64, so callers
        // see one integer type; signed types keep their sign on the way.
        auto integer = [&](auto raw) {
            if (!ReadLittle(raw)) return false;
            out.data = static_cast<std::int64_t>(raw);
            return true;
        };
        switch (type) {
            case kBoolean: {
                std::uint8_t b = 0;
                if (!ReadU8(b)) return false;
                out.data = b != 0;
                return true;
            }
            case kByte:
                return integer(std::uint8_t{});
            case kSByte:
                return integer(std::int8_t{});
            case kInt16:
                return integer(std::int16_t{});
            case kUInt16:
                return integer(std::uint16_t{});
            case kInt32:
                return integer(std::int32_t{});
            case kUInt32:
                return integer(std::uint32_t{});
            case kInt64:
            case kTimeSpan:
            // Both are kept as their raw 64 bits, without turning them into a duration or a date.
            case kDateTime:
                return integer(std::int64_t{});
            case kUInt64: {
                std::uint64_t v = 0;
                if (!ReadLittle(v)) return false;
                // Values above the int64 maximum are stored as a double, which may round: 2^64 - 1
                // becomes 2^64. Code that reads such a member must expect either type.
                if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
                    out.data = static_cast<double>(v);
                } else {
                    out.data = static_cast<std::int64_t>(v);
                }
                return true;
            }
            case kSingle: {
                std::uint32_t v = 0;
                if (!ReadLittle(v)) return false;
                // Widening a float to double is exact, so single and double values share one type
                // without loss.
                out.data = static_cast<double>(std::bit_cast<float>(v));
                return true;
            }
            case kDouble: {
                std::uint64_t v = 0;
                if (!ReadLittle(v)) return false;
                out.data = std::bit_cast<double>(v);
                return true;
            }
            case kChar: {
                std::string s;
                if (!ReadChar(s)) return false;
                out.data = std::move(s);
                return true;
            }
            // A decimal is written as text in the stream and stays text here, so no digits are
            // lost.
            case kDecimal:
            case kStringPrimitive: {
                std::string s;
                if (!ReadString(s)) return false;
                out.data = std::move(s);
                return true;
            }
            default:
                return Fail("unknown primitive type " + Number(type));
        }
    }

    bool ReadPrimitiveType(std::uint8_t& out) {
        if (!ReadU8(out)) return false;
        if (MinimumSize(out) == 0) return Fail("unknown primitive type " + Number(out));
        return true;
    }

    // The extra information that follows some member and element types.
    bool ReadTypeInfo(std::uint8_t binaryType, MemberType& out) {
        out.binaryType = binaryType;
        // The class name and library id of a member's declared type are read just to move past
        // them. Skipping the read would leave the position in the middle of the type list. The
        // record in the slot states its own class.
        std::string ignored;
        std::int32_t library = 0;
        switch (binaryType) {
            case kPrimitive:
            case kPrimitiveArray:
                return ReadPrimitiveType(out.primitive);
            case kString:
            case kObject:
            case kObjectArray:
            case kStringArray:
                return true;
            case kSystemClass:
                return ReadString(ignored);
            case kClass:
                return ReadString(ignored) && ReadI32(library);
            default:
                return Fail("unknown member type " + Number(binaryType));
        }
    }

    // Puts a new record into the table under its id, refusing an id that was used before.
    bool AddRecord(std::int32_t id, NrbfValue*& out) {
        if (!Count(1)) return false;
        // The id is claimed before the record's contents are read, so a nested record that reuses
        // it is caught. Each value sits in its own heap block, which keeps the returned slot valid
        // while nested records add more entries.
        auto [it, added] = doc_.records_.try_emplace(id);
        if (!added) return Fail("object id " + Number(id) + " appears twice");
        it->second = std::make_unique<NrbfValue>();
        out = it->second.get();
        return true;
    }

    bool ReadLibrary() {
        std::int32_t id = 0;
        std::string name;
        if (!ReadI32(id) || !ReadString(name)) return false;
        if (!libraries_.try_emplace(id, std::move(name)).second) {
            return Fail("library id " + Number(id) + " appears twice");
        }
        return true;
    }

    bool ReadClass(std::uint8_t record, std::size_t depth, std::int32_t& id) {
        // Points into shapes_ and is used while nested classes are being read and may add to that
        // map. An unordered_map does not move its elements when it grows, so the pointer holds; a
        // container that moves them would break this.
        const ClassShape* shape = nullptr;
        // This record carries no names or types, only the id of an earlier object whose record
        // spelled them out. Its own id is not entered in shapes_, so later records must name that
        // first object too.
        if (record == kClassWithId) {
            std::int32_t metadataId = 0;
            if (!ReadI32(id) || !ReadI32(metadataId)) return false;
            auto it = shapes_.find(metadataId);
            if (it == shapes_.end()) return Fail("class metadata id " + Number(metadataId) + " is unknown");
            shape = &it->second;
        } else {
            auto info = std::make_shared<NrbfClassInfo>();
            std::vector<MemberType> types;
            std::int32_t memberCount = 0;
            if (!ReadI32(id) || !ReadString(info->name)) return false;
            // Each name takes at least its one-byte length prefix, hence the minimum of 1.
            if (!ReadCount(memberCount, 1, "member count")) return false;
            info->memberNames.reserve(std::min(static_cast<std::size_t>(memberCount), kMaxReserve));
            for (std::int32_t i = 0; i < memberCount; ++i) {
                if (!ReadString(info->memberNames.emplace_back())) return false;
            }
            if (record == kClassWithMembersAndTypes || record == kSystemClassWithMembersAndTypes) {
                // All the type codes come first, then the extra information of those that have some.
                if (!Need(info->memberNames.size())) return false;
                types.resize(info->memberNames.size());
                const std::size_t codes = pos_;
                // Steps over the whole block of codes first, because ReadTypeInfo reads the extra
                // information at pos_, behind the last code. The codes themselves are then fetched
                // by index from where the block began.
                pos_ += types.size();
                for (std::size_t i = 0; i < types.size(); ++i) {
                    if (!ReadTypeInfo(bytes_[codes + i], types[i])) return false;
                }
            }
            if (record == kClassWithMembers || record == kClassWithMembersAndTypes) {
                std::int32_t libraryId = 0;
                if (!ReadI32(libraryId)) return false;
                auto lib = libraries_.find(libraryId);
                if (lib == libraries_.end()) return Fail("library id " + Number(libraryId) + " is unknown");
                info->library = lib->second;
            }
            // Registered before the values, so an object of the same class nested inside can reuse it.
            auto [it, added] = shapes_.try_emplace(id, ClassShape{std::move(info), std::move(types)});
            if (!added) return Fail("object id " + Number(id) + " appears twice");
            shape = &it->second;
        }

        NrbfValue* slot = nullptr;
        if (!AddRecord(id, slot)) return false;
        auto& object = slot->data.emplace<NrbfObject>();
        object.info = shape->info;
        const std::size_t memberCount = shape->info->memberNames.size();
        // The member count was tested against the bytes left only where the class was declared. A
        // record that reuses a class of 1000 members takes nine bytes before its values, so the
        // budget has to be charged before the resize.
        if (!Count(memberCount)) return false;
        object.values.resize(memberCount);
        for (std::size_t i = 0; i < memberCount; ++i) {
            // Primitive members are bare values with no record code in front, so their type must
            // come from the shape. Other members, and all members of a class written without
            // types, are full records.
            bool raw = !shape->types.empty() && shape->types[i].binaryType == kPrimitive;
            bool ok = raw ? ReadPrimitive(shape->types[i].primitive, object.values[i])
                          : ReadMemberRecord(depth + 1, object.values[i]);
            if (!ok) return false;
        }
        return true;
    }

    bool ReadPrimitiveElements(std::uint8_t type, std::int32_t length, NrbfArray& array) {
        // Elements in this layout are bare values; strings have to come as records.
        if (type == kNullPrimitive || type == kStringPrimitive) {
            return Fail("primitive array of type " + Number(type) + " is malformed");
        }
        // With 10 bytes left an Int32 array may declare at most 10 / 4 = 2 elements. For types of
        // varying size this is just a first test, and each element still checks its own bytes.
        // Callers have already refused a negative length.
        if (static_cast<std::size_t>(length) > Left() / MinimumSize(type)) {
            return Fail("array length " + Number(length) + " exceeds the bytes left");
        }
        if (!Count(static_cast<std::size_t>(length))) return false;
        array.elements.resize(static_cast<std::size_t>(length));
        for (auto& element : array.elements) {
            if (!ReadPrimitive(type, element)) return false;
        }
        return true;
    }

    bool ReadRecordElements(std::int32_t length, std::size_t depth, NrbfArray& array) {
        const auto total = static_cast<std::size_t>(length);
        // Null runs let a few bytes stand for many elements, so the declared length proves nothing;
        // nested arrays must not each reserve their claim either. Growth follows what is really read.
        array.elements.reserve(std::min({total, Left(), kMaxReserve}));
        while (array.elements.size() < total) {
            NrbfValue element;
            std::size_t nulls = 0;
            if (!ReadRecordValue(depth + 1, true, element, nulls)) return false;
            // Zero means an ordinary element was read, which includes a single null. Otherwise the
            // record stands for that many nulls and element is unused.
            if (nulls == 0) {
                if (!Count(1)) return false;
                array.elements.push_back(std::move(element));
                continue;
            }
            // With 5 declared elements and 1 read, a run of 4 fills the array and a run of 5 is
            // refused. Comparing with the remainder keeps the sum from overflowing.
            if (nulls > total - array.elements.size()) return Fail("null run is longer than the array");
            if (!Count(nulls)) return false;
            array.elements.resize(array.elements.size() + nulls);
        }
        return true;
    }

    bool ReadArray(std::uint8_t record, std::size_t depth, std::int32_t& id) {
        NrbfValue* slot = nullptr;
        std::int32_t length = 0;
        if (record == kBinaryArray) {
            std::uint8_t arrayType = 0;
            std::int32_t rank = 0;
            if (!ReadI32(id) || !ReadU8(arrayType) || !ReadI32(rank)) return false;
            if (arrayType > 5) return Fail("unknown array type " + Number(arrayType));
            // With a rank of 1 exactly one length follows, and at most one lower bound.
            if (rank != 1) return Fail("array rank " + Number(rank) + " is not supported");
            std::int32_t lowerBound = 0;
            if (!ReadI32(length)) return false;
            if (length < 0) return Fail("array length is negative");
            // Array types from 3 up carry a lower bound. It is read to keep the position right and
            // then dropped, so elements are indexed from 0 in the result.
            if (arrayType >= 3 && !ReadI32(lowerBound)) return false;
            std::uint8_t elementType = 0;
            MemberType element;
            if (!ReadU8(elementType) || !ReadTypeInfo(elementType, element)) return false;
            if (!AddRecord(id, slot)) return false;
            // The reference stays good while elements are read, since nested records get slots of
            // their own and do not touch this one.
            auto& array = slot->data.emplace<NrbfArray>();
            if (element.binaryType == kPrimitive)
                return ReadPrimitiveElements(element.primitive, length, array);
            return ReadRecordElements(length, depth, array);
        }
        if (!ReadI32(id) || !ReadI32(length)) return false;
        if (length < 0) return Fail("array length is negative");
        if (record == kArraySinglePrimitive) {
            std::uint8_t type = 0;
            if (!ReadPrimitiveType(type)) return false;
            if (!AddRecord(id, slot)) return false;
            return ReadPrimitiveElements(type, length, slot->data.emplace<NrbfArray>());
        }
        // Object and string arrays have the same layout, so both are read as a series of records.
        if (!AddRecord(id, slot)) return false;
        return ReadRecordElements(length, depth, slot->data.emplace<NrbfArray>());
    }

    // Reads a record that carries an object id into the table.
    bool ReadIdRecord(std::uint8_t record, std::size_t depth, std::int32_t& id) {
        // Closes the recursion: classes and arrays read their slots through ReadRecordValue, which
        // comes back here for nested records. Whatever the kind, a successful call leaves the
        // record in the table and its id in the out parameter.
        switch (record) {
            case kClassWithId:
            case kSystemClassWithMembers:
            case kClassWithMembers:
            case kSystemClassWithMembersAndTypes:
            case kClassWithMembersAndTypes:
                return ReadClass(record, depth, id);
            case kBinaryArray:
            case kArraySinglePrimitive:
            case kArraySingleObject:
            case kArraySingleString:
                return ReadArray(record, depth, id);
            case kBinaryObjectString: {
                std::string text;
                NrbfValue* slot = nullptr;
                if (!ReadI32(id) || !ReadString(text) || !AddRecord(id, slot)) return false;
                slot->data = std::move(text);
                return true;
            }
            default:
                return Fail("record type " + Number(record) + " is out of place");
        }
    }

    static bool CarriesId(std::uint8_t record) {
        // Relies on the record codes forming two unbroken ranges. A code inside them that
        // ReadIdRecord does not handle fails there as out of place.
        return (record >= kClassWithId && record <= kBinaryArray) ||
               (record >= kArraySinglePrimitive && record <= kArraySingleString);
    }

    bool FailUnknown(std::uint8_t record) {
        if (record == kMethodCall || record == kMethodReturn) {
            return Fail("record type " + Number(record) + " (remote call) is not supported");
        }
        return Fail("unknown record type " + Number(record));
    }

    // One record in a member or element slot. `nulls` reports a run of nulls (arrays only).
    bool ReadRecordValue(std::size_t depth, bool inArray, NrbfValue& out, std::size_t& nulls) {
        // Bounds the recursion, and with it the use of the call stack. Top-level records count as
        // depth 1 and their slots as 2, so a limit of 2 allows an object with plain members but
        // refuses a record in a slot of a nested object.
        if (depth > limits_.maxDepth) return Fail("records nest deeper than " + Number(limits_.maxDepth));
        std::uint8_t record = 0;
        if (!ReadU8(record)) return false;
        // A library is declared just before the first record that uses it, wherever that is.
        while (record == kBinaryLibrary) {
            if (!ReadLibrary() || !ReadU8(record)) return false;
        }
        nulls = 0;
        if (CarriesId(record)) {
            std::int32_t id = 0;
            if (!ReadIdRecord(record, depth, id)) return false;
            // The record itself went into the table, so the slot gets a reference whose target is
            // already known, and the later linking pass leaves it alone.
            out.data = NrbfReference{id, doc_.Find(id)};
            return true;
        }
        switch (record) {
            case kMemberPrimitiveTyped: {
                std::uint8_t type = 0;
                if (!ReadPrimitiveType(type)) return false;
                if (type == kNullPrimitive || type == kStringPrimitive) {
                    return Fail("primitive value of type " + Number(type) + " is malformed");
                }
                return ReadPrimitive(type, out);
            }
            case kMemberReference: {
                std::int32_t id = 0;
                if (!ReadI32(id)) return false;
                // The id may belong to a record further on in the stream, so the target stays null
                // until ResolveReferences runs.
                out.data = NrbfReference{id, nullptr};
                return true;
            }
            case kObjectNull:
                out.data = std::monostate{};
                return true;
            case kObjectNullMultiple256:
            case kObjectNullMultiple: {
                if (!inArray) return Fail("null run outside an array");
                std::int32_t count = 0;
                if (record == kObjectNullMultiple256) {
                    std::uint8_t small = 0;
                    if (!ReadU8(small)) return false;
                    count = small;
                } else if (!ReadI32(count)) {
                    return false;
                }
                // A zero must not get through: the caller takes nulls == 0 for an ordinary element
                // and would add one null for an empty run.
                if (count <= 0) return Fail("null run count " + Number(count) + " is not positive");
                nulls = static_cast<std::size_t>(count);
                return true;
            }
            case kHeader:
            case kMessageEnd:
            case kBinaryLibrary:
                return Fail("record type " + Number(record) + " is out of place");
            default:
                return FailUnknown(record);
        }
    }

    bool ReadMemberRecord(std::size_t depth, NrbfValue& out) {
        std::size_t nulls = 0;
        // Runs of nulls are refused outside arrays, so nulls stays 0 on success and need not be
        // passed on.
        return ReadRecordValue(depth, false, out, nulls);
    }

    bool ReadMessage() {
        std::uint8_t record = 0;
        std::int32_t rootId = 0, headerId = 0, major = 0, minor = 0;
        if (!ReadU8(record)) return false;
        if (record != kHeader) return Fail("stream does not start with a serialization header");
        // headerId is read to reach the version numbers and is not used further.
        if (!ReadI32(rootId) || !ReadI32(headerId) || !ReadI32(major) || !ReadI32(minor)) return false;
        if (major != 1 || minor != 0) {
            return Fail("format version " + Number(major) + "." + Number(minor) + " is not 1.0");
        }
        for (;;) {
            if (!ReadU8(record)) return false;
            if (record == kMessageEnd) break;
            if (record == kBinaryLibrary) {
                if (!ReadLibrary()) return false;
                continue;
            }
            if (!CarriesId(record)) {
                // Codes up to this one are known but belong in a slot or at the start, such as a
                // null or a second header. Higher ones are remote calls or unknown.
                if (record <= kArraySingleString)
                    return Fail("record type " + Number(record) + " is out of place");
                return FailUnknown(record);
            }
            std::int32_t id = 0;
            if (!ReadIdRecord(record, 1, id)) return false;
        }
        // Looked up only after the end record, because the root may stand anywhere among the
        // top-level records or be nested in one.
        const NrbfValue* root = doc_.Find(rootId);
        if (!root) return Fail("root object id " + Number(rootId) + " is missing");
        doc_.root_ = root;
        return true;
    }

    bool Resolve(NrbfValue& value) {
        auto* ref = std::get_if<NrbfReference>(&value.data);
        if (!ref || ref->target) return true;
        ref->target = doc_.Find(ref->id);
        if (!ref->target) {
            // Set without Fail, since the position is at the end of the message by now and would
            // say nothing about where the reference stood.
            error_ = "reference to unknown object id " + Number(ref->id);
            return false;
        }
        return true;
    }

    // Every record with an id lives in the table and holds only scalars and references, so one
    // pass over the table links the whole graph, cycles included, without any recursion.
    bool ResolveReferences() {
        for (auto& [id, record] : doc_.records_) {
            std::vector<NrbfValue>* children = nullptr;
            if (auto* object = std::get_if<NrbfObject>(&record->data)) children = &object->values;
            if (auto* array = std::get_if<NrbfArray>(&record->data)) children = &array->elements;
            // String records have no slots to link.
            if (!children) continue;
            for (auto& child : *children) {
                if (!Resolve(child)) return false;
            }
        }
        return true;
    }

    // A view of the caller's buffer, which must stay alive during Run. Strings are copied out, so
    // the finished document does not need it.
    std::span<const std::uint8_t> bytes_;
    NrbfLimits limits_;
    // Next byte to read. It never passes the end of bytes_, or Left() would wrap to a huge number.
    std::size_t pos_ = 0;
    std::size_t values_ = 0;
    std::string error_;
    NrbfDocument doc_;
    std::unordered_map<std::int32_t, std::string> libraries_;
    // Class layouts by the id of the object that declared them.
    std::unordered_map<std::int32_t, ClassShape> shapes_;
};

std::optional<NrbfDocument> ReadNrbf(std::span<const std::uint8_t> bytes, std::string* error,
                                     const NrbfLimits& limits) {
    // A new reader for each call, so calls share no state. error may be null, and it is written
    // only on failure.
    NrbfReader reader(bytes, limits);
    return reader.Run(error);
}

}  // namespace mf
