/*
 * Tests the reader for .NET's binary object serialization format against streams built record by
 * record with NrbfWriter. The good-path tests write a stream, pass it through ReadOk and then look
 * at the root by member name or element index, using Holds to compare both kind and value. The
 * remaining tests hand the reader malformed or random bytes and expect no document and a reason in
 * the error string. Object ids are chosen by hand in each stream, so a reference and the record it
 * names must agree on the number.
 */
#include "engine/Nrbf.h"

#include <gtest/gtest.h>

#include <functional>
#include <variant>

#include "engine/Random.h"
#include "tests/support/NrbfWriter.h"

namespace {

using mf::NrbfDocument;
using mf::NrbfValue;
using mf::test::NrbfMember;
using mf::test::NrbfWriter;
namespace nrbf = mf::test::nrbf;

// Library id shared by the streams; object ids in the same stream avoid 2 or are numbered
// separately by record kind.
constexpr std::int32_t kLib = 2;

// A stream whose root (id 1) is a class of the given members; the caller writes the values.
NrbfWriter ClassStream(const std::vector<NrbfMember>& members, std::string_view name = "Thing") {
    // The class record only describes the members. The values must follow directly, in the order
    // of the list, and the caller must also add the message end.
    NrbfWriter w;
    w.Header(1).Library(kLib, "Game").ClassWithMembersAndTypes(1, name, members, kLib);
    return w;
}

// A failed read is reported with the reader's own error and then yields an empty document, so the
// calling test goes on to fail in its own checks and not on an empty optional.
NrbfDocument ReadOk(const std::vector<std::uint8_t>& bytes) {
    std::string error;
    auto doc = mf::ReadNrbf(bytes, &error);
    EXPECT_TRUE(doc.has_value()) << error;
    return doc ? std::move(*doc) : NrbfDocument{};
}

// Returns a reference, so the fallback for a root that is not an object has to be static; a local
// one would be gone before the caller used it.
const mf::NrbfObject& RootObject(const NrbfDocument& doc) {
    static const mf::NrbfObject kNone;
    const auto* object = doc.Root().AsObject();
    EXPECT_NE(object, nullptr);
    return object ? *object : kNone;
}

using Scalar = std::variant<bool, std::int64_t, double, std::string>;

::testing::AssertionResult Holds(const NrbfValue& value, const Scalar& expected) {
    const auto& v = value.Deref();
    // The visitor takes its type from the expected value and asks the decoded value for exactly
    // that type. An integer 1 therefore does not pass for true, and an integer never passes for a
    // double, even when the numbers are equal.
    bool same = std::visit(
        [&](const auto& e) {
            using T = std::decay_t<decltype(e)>;
            const T* got = std::get_if<T>(&v.data);
            return got && *got == e;
        },
        expected);
    if (same) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "value kind " << v.data.index() << " does not hold the expected " << expected.index();
}

// One primitive type code, the raw bytes to write for it and the value the reader should give
// back.
struct PrimitiveCase {
    const char* name;
    std::uint8_t type;
    std::function<void(NrbfWriter&)> write;
    Scalar expected;
};

TEST(Nrbf, PrimitiveMembersDecodeToTheirValues) {
    // Integers of all widths come back as a signed 64-bit value, so 0xFF is 255 as a byte but -1
    // as an sbyte, and 16 one-bits are 65535 as a uint16. A uint64 that does not fit, such as 2^64
    // - 1, comes back as a double. 0.25 is exact in single precision, so widening it leaves no
    // rounding error to allow for.
    const std::vector<PrimitiveCase> cases = {
        {"bool", nrbf::kBoolean, [](NrbfWriter& w) { w.U8(1); }, true},
        {"byte", nrbf::kByte, [](NrbfWriter& w) { w.U8(0xFF); }, std::int64_t{255}},
        {"sbyte", nrbf::kSByte, [](NrbfWriter& w) { w.U8(0xFF); }, std::int64_t{-1}},
        {"char", nrbf::kChar, [](NrbfWriter& w) { w.U8(0xC3).U8(0xA9); }, std::string("\xC3\xA9")},
        {"decimal", nrbf::kDecimal, [](NrbfWriter& w) { w.String("12.50"); }, std::string("12.50")},
        {"double", nrbf::kDouble, [](NrbfWriter& w) { w.F64(1.5e300); }, 1.5e300},
        {"int16", nrbf::kInt16, [](NrbfWriter& w) { w.I16(-2); }, std::int64_t{-2}},
        {"int32", nrbf::kInt32, [](NrbfWriter& w) { w.I32(-70000); }, std::int64_t{-70000}},
        {"int64", nrbf::kInt64, [](NrbfWriter& w) { w.I64(-5'000'000'000'000); },
         std::int64_t{-5'000'000'000'000}},
        {"single", nrbf::kSingle, [](NrbfWriter& w) { w.F32(0.25f); }, 0.25},
        {"timespan", nrbf::kTimeSpan, [](NrbfWriter& w) { w.I64(600'000'000); }, std::int64_t{600'000'000}},
        {"datetime", nrbf::kDateTime, [](NrbfWriter& w) { w.I64(INT64_MIN + 7); },
         std::int64_t{INT64_MIN + 7}},
        {"uint16", nrbf::kUInt16, [](NrbfWriter& w) { w.I16(-1); }, std::int64_t{65535}},
        {"uint32", nrbf::kUInt32, [](NrbfWriter& w) { w.I32(-1); }, std::int64_t{4294967295}},
        {"uint64 small", nrbf::kUInt64, [](NrbfWriter& w) { w.I64(42); }, std::int64_t{42}},
        {"uint64 above int64", nrbf::kUInt64, [](NrbfWriter& w) { w.I64(-1); }, 18446744073709551615.0},
    };
    // All cases become members of one class. Primitive values carry no tag of their own in the
    // stream, so the second loop must write them in the same order as the first declares them; one
    // value of the wrong width would shift all that follow.
    std::vector<NrbfMember> members;
    for (const auto& c : cases) members.push_back(NrbfMember::Primitive(c.name, c.type));
    NrbfWriter w = ClassStream(members);
    for (const auto& c : cases) c.write(w);
    auto doc = ReadOk(w.MessageEnd().Bytes());
    const auto& root = RootObject(doc);
    for (const auto& c : cases) {
        const NrbfValue* member = root.Member(c.name);
        ASSERT_NE(member, nullptr) << c.name;
        EXPECT_TRUE(Holds(*member, c.expected)) << c.name;
    }
}

TEST(Nrbf, StringWrittenOnceIsSharedByLaterReferences) {
    NrbfWriter w = ClassStream({NrbfMember::Of("a", nrbf::kString), NrbfMember::Of("b", nrbf::kString),
                                NrbfMember::Of("c", nrbf::kString)});
    // The string gets id 2 when it is written for member a; member b then holds just a reference
    // to that id, and c an explicit null.
    w.ObjectString(2, "Sword").MemberReference(2).ObjectNull().MessageEnd();
    auto doc = ReadOk(w.Bytes());
    const auto& root = RootObject(doc);
    EXPECT_TRUE(Holds(*root.Member("a"), std::string("Sword")));
    // Compares addresses, not text: both members must lead to the one decoded string, which is
    // also what Find returns for its id.
    EXPECT_EQ(&root.Member("a")->Deref(), &root.Member("b")->Deref());
    EXPECT_TRUE(root.Member("c")->IsNull());
    // A member that does not exist gives a null pointer, while c above exists and holds a null
    // value.
    EXPECT_EQ(root.Member("missing"), nullptr);
    EXPECT_EQ(doc.Find(2), &root.Member("b")->Deref());
}

TEST(Nrbf, ObjectArrayHoldsInlineObjectsNullRunsAndBoxedValues) {
    NrbfWriter w;
    // The seven slots are filled by two objects, a run of two nulls, a single null, a run of one
    // null and a boxed integer: 2 + 2 + 1 + 1 + 1 = 7.
    w.Header(1).ArraySingleObject(1, 7);
    // The library record stands between the array header and the first element, but takes up no
    // slot.
    w.Library(kLib, "Game")
        .ClassWithMembersAndTypes(2, "Point", {NrbfMember::Primitive("x", nrbf::kInt32)}, kLib);
    w.I32(10);
    // Object 3 borrows its class name, library and member layout from object 2, so only its value
    // 20 follows.
    w.ClassWithId(3, 2).I32(20);
    w.NullMultiple256(2).ObjectNull().NullMultiple(1).PrimitiveTypedInt32(7).MessageEnd();
    auto doc = ReadOk(w.Bytes());
    const auto* array = doc.Root().AsArray();
    ASSERT_NE(array, nullptr);
    ASSERT_EQ(array->elements.size(), 7u);
    const auto* first = array->elements[0].Deref().AsObject();
    const auto* second = array->elements[1].Deref().AsObject();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(second->ClassName(), "Point");
    EXPECT_EQ(second->info->library, "Game");
    EXPECT_TRUE(Holds(*first->Member("x"), std::int64_t{10}));
    EXPECT_TRUE(Holds(*second->Member("x"), std::int64_t{20}));
    for (int i = 2; i < 6; ++i) EXPECT_TRUE(array->elements[i].IsNull()) << i;
    EXPECT_TRUE(Holds(array->elements[6], std::int64_t{7}));
}

TEST(Nrbf, ClassesWithoutMemberTypesReadEveryValueAsARecord) {
    NrbfWriter w;
    // With no member types in the class record the reader cannot expect raw values, so even the
    // integer -3 is written as a typed record.
    w.Header(1).SystemClassWithMembers(1, "Pair", {"first", "second"});
    w.PrimitiveTypedInt32(-3).MemberReference(2);
    // Object 2 is written after the root that refers to it, as a top-level record of its own; the
    // earlier reference has to be resolved once the whole stream is read.
    w.Library(kLib, "Game").ClassWithMembers(2, "Name", {"text"}, kLib).ObjectString(3, "Axe").MessageEnd();
    auto doc = ReadOk(w.Bytes());
    const auto& root = RootObject(doc);
    EXPECT_TRUE(Holds(*root.Member("first"), std::int64_t{-3}));
    const auto* name = root.Member("second")->Deref().AsObject();
    ASSERT_NE(name, nullptr);
    EXPECT_TRUE(Holds(*name->Member("text"), std::string("Axe")));
}

TEST(Nrbf, StringArraysAndSingleDimensionGeneralArraysRead) {
    NrbfWriter w;
    w.Header(1).SystemClassWithMembersAndTypes(
        1, "Holder", {NrbfMember::Of("names", nrbf::kStringArray), NrbfMember::Of("numbers", nrbf::kObject)});
    // Both members point forward to arrays that come later in the stream.
    w.MemberReference(2).MemberReference(4);
    w.ArraySingleString(2, 3).ObjectString(3, "a").MemberReference(3).ObjectNull();
    // The element type is given once in the array header, so 5 and -6 follow as bare 4-byte
    // integers.
    w.BinaryArrayOfPrimitive(4, 2, nrbf::kInt32).I32(5).I32(-6).MessageEnd();
    auto doc = ReadOk(w.Bytes());
    const auto& root = RootObject(doc);
    const auto* names = root.Member("names")->Deref().AsArray();
    const auto* numbers = root.Member("numbers")->Deref().AsArray();
    ASSERT_TRUE(names && numbers);
    ASSERT_EQ(names->elements.size(), 3u);
    EXPECT_TRUE(Holds(names->elements[0], std::string("a")));
    EXPECT_TRUE(Holds(names->elements[1], std::string("a")));
    EXPECT_TRUE(names->elements[2].IsNull());
    ASSERT_EQ(numbers->elements.size(), 2u);
    EXPECT_TRUE(Holds(numbers->elements[1], std::int64_t{-6}));
}

TEST(Nrbf, ReferenceCyclesResolveWithoutLooping) {
    NrbfWriter w =
        ClassStream({NrbfMember::Of("other", nrbf::kObject), NrbfMember::Of("self", nrbf::kObject)});
    // Object 1 points to object 3 and to itself; object 3 below points back to 1 and to itself.
    w.MemberReference(3).MemberReference(1);
    w.ClassWithId(3, 1).MemberReference(1).MemberReference(3).MessageEnd();
    auto doc = ReadOk(w.Bytes());
    const NrbfValue& a = doc.Root();
    const NrbfValue& b = a.AsObject()->Member("other")->Deref();
    // Addresses are compared because two copies of a looping graph could look alike; following the
    // links must lead back to the very same values.
    EXPECT_EQ(&b.AsObject()->Member("other")->Deref(), &a);
    EXPECT_EQ(&a.AsObject()->Member("self")->Deref(), &a);
    EXPECT_EQ(&b.AsObject()->Member("self")->Deref(), &b);
}

TEST(Nrbf, BytesAfterTheMessageEndAreLeftUnread) {
    NrbfWriter w;
    // The two extra bytes are no valid record, so reading on past the message end would show up as
    // an error.
    w.Header(1).ObjectString(1, "x").MessageEnd().U8(0xEE).U8(0xEE);
    auto doc = ReadOk(w.Bytes());
    EXPECT_TRUE(Holds(doc.Root(), std::string("x")));
    EXPECT_EQ(doc.TrailingBytes(), 2u);
}

// A stream that must fail, and a piece of text that the error has to contain.
struct BadCase {
    const char* name;
    std::function<void(NrbfWriter&)> write;
    const char* error;
};

TEST(Nrbf, MalformedStreamsAreRejectedWithAReason) {
    // The largest 32-bit count. A reader that reserved memory for it before checking would ask for
    // gigabytes on the strength of a few bytes.
    constexpr std::int32_t kHuge = 0x7FFFFFFF;
    auto intMember = std::vector<NrbfMember>{NrbfMember::Primitive("v", nrbf::kInt32)};
    auto objMember = std::vector<NrbfMember>{NrbfMember::Of("v", nrbf::kObject)};
    // Where elements need at least a byte each, a huge count is refused by comparing it with the
    // bytes left. An object array cannot be judged that way, since one short null run may fill it,
    // so there a limit on the number of values applies. String lengths carry seven bits per byte;
    // the overlong one uses five bytes and 35 bits, more than a 32-bit length can hold.
    const std::vector<BadCase> cases = {
        {"empty", [](NrbfWriter&) {}, "unexpected end of data"},
        {"no header", [](NrbfWriter& w) { w.Library(1, "x").MessageEnd(); }, "does not start with"},
        {"version 2.0", [](NrbfWriter& w) { w.Header(1, 2, 0).MessageEnd(); }, "version 2.0"},
        {"header only", [](NrbfWriter& w) { w.Header(1); }, "unexpected end of data"},
        {"no message end", [](NrbfWriter& w) { w.Header(1).ObjectString(1, "x"); }, "unexpected end of data"},
        {"unknown record", [](NrbfWriter& w) { w.Header(1).U8(48); }, "unknown record type 48"},
        {"remote call", [](NrbfWriter& w) { w.Header(1).U8(21); }, "remote call"},
        {"second header", [](NrbfWriter& w) { w.Header(1).Header(1); }, "out of place"},
        {"top-level reference", [](NrbfWriter& w) { w.Header(1).MemberReference(1); }, "out of place"},
        {"root missing", [](NrbfWriter& w) { w.Header(5).ObjectString(1, "x").MessageEnd(); },
         "root object id 5"},
        {"duplicate id",
         [](NrbfWriter& w) { w.Header(1).ObjectString(1, "x").ObjectString(1, "y").MessageEnd(); },
         "object id 1 appears twice"},
        {"duplicate library", [](NrbfWriter& w) { w.Header(1).Library(2, "a").Library(2, "b"); },
         "library id 2 appears twice"},
        {"dangling reference",
         [&](NrbfWriter& w) {
             w.Header(1)
                 .Library(kLib, "G")
                 .ClassWithMembersAndTypes(1, "T", objMember, kLib)
                 .MemberReference(9);
             // References may point forward, so id 9 can be called unknown only after the message
             // has ended.
             w.MessageEnd();
         },
         "unknown object id 9"},
        {"unknown metadata", [](NrbfWriter& w) { w.Header(1).ClassWithId(1, 7); },
         "metadata id 7 is unknown"},
        {"unknown library",
         [&](NrbfWriter& w) { w.Header(1).ClassWithMembersAndTypes(1, "T", intMember, 9); },
         "library id 9 is unknown"},
        {"overlong string length",
         [](NrbfWriter& w) { w.Header(1).U8(6).I32(1).U8(0xFF).U8(0xFF).U8(0xFF).U8(0xFF).U8(0x7F); },
         "string length is malformed"},
        {"string past the end", [](NrbfWriter& w) { w.Header(1).U8(6).I32(1).StringLength(1000).U8('a'); },
         "string length 1000 exceeds the bytes left"},
        {"huge primitive array",
         [](NrbfWriter& w) { w.Header(1).ArraySinglePrimitive(1, kHuge, nrbf::kInt32).I32(1); },
         "array length 2147483647 exceeds the bytes left"},
        {"huge general array",
         [](NrbfWriter& w) { w.Header(1).BinaryArrayOfPrimitive(1, kHuge, nrbf::kDouble); },
         "exceeds the bytes left"},
        {"huge member count",
         [](NrbfWriter& w) { w.Header(1).U8(nrbf::kSystemClassWithMembers).I32(1).String("T").I32(kHuge); },
         "member count 2147483647 exceeds the bytes left"},
        {"huge null run", [](NrbfWriter& w) { w.Header(1).ArraySingleObject(1, kHuge).NullMultiple(kHuge); },
         "too many values"},
        {"null run past the array",
         [](NrbfWriter& w) { w.Header(1).ArraySingleObject(1, 3).NullMultiple256(4); },
         "null run is longer than the array"},
        {"empty null run", [](NrbfWriter& w) { w.Header(1).ArraySingleObject(1, 3).NullMultiple(0); },
         "null run count 0"},
        {"null run in a member",
         [&](NrbfWriter& w) {
             // A member has room for one value, so a run is refused here even with a count of 1.
             w.Header(1)
                 .Library(kLib, "G")
                 .ClassWithMembersAndTypes(1, "T", objMember, kLib)
                 .NullMultiple256(1);
         },
         "null run outside an array"},
        {"negative array length", [](NrbfWriter& w) { w.Header(1).ArraySingleObject(1, -1); }, "negative"},
        {"two-dimensional array",
         [](NrbfWriter& w) { w.Header(1).U8(nrbf::kBinaryArray).I32(1).U8(2).I32(2); }, "array rank 2"},
        {"unknown primitive", [](NrbfWriter& w) { w.Header(1).ArraySinglePrimitive(1, 1, 4).U8(0); },
         "unknown primitive type 4"},
        {"unknown member type",
         [](NrbfWriter& w) {
             // Written field by field to put an invalid type code, 9, where the member's type
             // belongs.
             w.Header(1)
                 .U8(nrbf::kSystemClassWithMembersAndTypes)
                 .I32(1)
                 .String("T")
                 .I32(1)
                 .String("v")
                 .U8(9);
         },
         "unknown member type 9"},
        {"bad char",
         [&](NrbfWriter& w) {
             w.Header(1).Library(kLib, "G");
             // 0xC3 opens a two-byte UTF-8 character and needs a continuation byte from 0x80 to
             // 0xBF next; 'a' is 0x61.
             w.ClassWithMembersAndTypes(1, "T", {NrbfMember::Primitive("c", nrbf::kChar)}, kLib)
                 .U8(0xC3)
                 .U8('a');
         },
         "char is not UTF-8"},
        {"deep nesting",
         [](NrbfWriter& w) {
             w.Header(1);
             // Each array's only element is the next array, so the depth grows by one per record
             // and passes the limit of 64 long before 200.
             for (int i = 1; i <= 200; ++i) w.ArraySingleObject(i, 1);
         },
         "nest deeper than 64"},
    };
    for (const auto& c : cases) {
        NrbfWriter w;
        c.write(w);
        std::string error;
        auto doc = mf::ReadNrbf(w.Bytes(), &error);
        EXPECT_FALSE(doc.has_value()) << c.name;
        // The case passes only if the stream failed for the intended reason, not because of some
        // other mistake in it.
        EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
    }
}

TEST(Nrbf, RandomBytesAreRejectedCleanly) {
    // The fixed seed gives the same buffers on every run, so a failing index can be reproduced.
    mf::Random random(20240611);
    NrbfWriter header;
    header.Header(1);
    for (int i = 0; i < 4000; ++i) {
        // Half the buffers start with a valid header so the reader gets past the first record.
        std::vector<std::uint8_t> bytes;
        if (i % 2) bytes = header.Bytes();
        // A length of 0 is a useful case too: it leaves an empty buffer or a lone header, and both
        // must be refused.
        const int length = random.Range(0, 300);
        for (int j = 0; j < length; ++j) bytes.push_back(static_cast<std::uint8_t>(random.Next()));
        std::string error;
        EXPECT_FALSE(mf::ReadNrbf(bytes, &error).has_value()) << i;
        EXPECT_FALSE(error.empty()) << i;
    }
}

}  // namespace
