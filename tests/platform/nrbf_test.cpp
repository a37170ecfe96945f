// The MS-NRBF reader and writer on their own: every record form the format allows, and streams
// that are damaged or hostile.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/nrbf/dotnet.h"
#include "platform/nrbf/id_index.h"
#include "platform/nrbf/reader.h"
#include "platform/nrbf/records.h"
#include "platform/nrbf/writer.h"

using namespace platform::nrbf;

namespace {

// Builds streams byte by byte, as another writer might lay them out.
struct Bytes {
  std::vector<std::uint8_t> b;
  // Keeps the low eight bits. Like the other methods it returns the builder itself, so that a
  // stream can be written as one chain in the order of its bytes.
  Bytes& u8(int v) { b.push_back(static_cast<std::uint8_t>(v)); return *this; }
  Bytes& rec(RecordType t) { return u8(static_cast<int>(t)); }
  // Least significant byte first, as the format requires. The cast to unsigned makes the shift of
  // a negative value a plain bit move: -5 is written as FB FF FF FF.
  Bytes& i32(std::int32_t v) {
    for (int i = 0; i < 4; ++i) u8((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFF);
    return *this;
  }
  // Writes the length as a single byte. The format stores seven bits of the length per byte and
  // uses the high bit to announce another, so this holds for strings of up to 127 bytes; a longer
  // one has to be spelled out with u8.
  Bytes& str(const std::string& s) {
    u8(static_cast<int>(s.size()));
    b.insert(b.end(), s.begin(), s.end());
    return *this;
  }
  // The root id, the header id, then the major and minor version, which have to be 1 and 0. A test
  // that needs another version writes the record itself.
  Bytes& header(std::int32_t root) { return rec(RecordType::SerializedStreamHeader).i32(root).i32(-1).i32(1).i32(0); }
  Bytes& end() { return rec(RecordType::MessageEnd); }
};

TEST(NrbfReader, ReadsRecordsInAnyOrderAndNumbering) {
  // The root (id 70) refers forward to a string and an array written after it; a library is
  // declared between records; a second object of the class reuses its metadata; members carry
  // no types (ClassWithMembers), so each value is a record of its own.
  Bytes s;
  // Of the three member types only the last, a class, carries extra data: its name and library 9.
  // The second 9 is the library of the root. The three member values follow, the third being the
  // object 12 written in place. The array of 300 is filled by one object, a run of 200 nulls and a
  // run of 99.
  s.header(70)
      .rec(RecordType::BinaryLibrary).i32(9).str("Lib")
      .rec(RecordType::ClassWithMembersAndTypes).i32(70).str("Root").i32(3).str("name").str("items").str("child")
      .u8(1).u8(5).u8(4).str("Node").i32(9).i32(9)
      .rec(RecordType::MemberReference).i32(-5)
      .rec(RecordType::MemberReference).i32(40)
      .rec(RecordType::ClassWithMembers).i32(12).str("Node").i32(1).str("n").i32(9)
      .rec(RecordType::MemberPrimitiveTyped).u8(8).i32(7)
      .rec(RecordType::BinaryLibrary).i32(3).str("Other")
      .rec(RecordType::ArraySingleObject).i32(40).i32(300)
      .rec(RecordType::ClassWithId).i32(13).i32(12).rec(RecordType::MemberPrimitiveTyped).u8(8).i32(8)
      .rec(RecordType::ObjectNullMultiple256).u8(200)
      .rec(RecordType::ObjectNullMultiple).i32(99)
      .rec(RecordType::BinaryObjectString).i32(-5).str("hello")
      .end();
  s.u8(0x99).u8(0x42);  // bytes after the end are not read
  const ReadResult r = ReadStream(s.b);
  ASSERT_TRUE(r.ok) << r.error;
  // The reader reports how far it got, so a caller can find data that follows the stream.
  EXPECT_EQ(r.used, s.b.size() - 2);
  const Node* root = r.graph.Root();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->layout->libraryName, "Lib");
  EXPECT_EQ(Deref(r.graph, *root->Member("name"))->text, "hello");
  const Node* child = Deref(r.graph, *root->Member("child"));
  ASSERT_NE(child, nullptr);
  // The child was written in the member's own place, not through a reference, and the value
  // remembers that; Deref resolves both forms.
  EXPECT_TRUE(root->Member("child")->isInline);
  EXPECT_EQ(child->Member("n")->primitive.bits, 7u);
  const Node* items = Deref(r.graph, *root->Member("items"));
  ASSERT_EQ(items->ElementCount(), 300u);
  // Object 13 has no member names of its own in the stream: it names object 12 as the source of
  // its metadata and brings just its value, 8.
  EXPECT_EQ(Deref(r.graph, items->values[0])->Member("n")->primitive.bits, 8u);
  // The last place comes from the end of the second null run, so both runs must have been expanded
  // to their full counts.
  EXPECT_EQ(items->values[299].kind, Value::Kind::Null);
}

TEST(NrbfReader, ReadsMultiDimensionalAndOffsetArrays) {
  Bytes s;
  // After the id and shape come the rank 2, the lengths 2 and 3, and then the lower bounds -1 and
  // 5. The bounds are in the stream only because the shape is an offset one; for another shape
  // these bytes would be taken for the element type.
  s.header(1)
      .rec(RecordType::BinaryArray).i32(1).u8(static_cast<int>(ArrayShape::RectangularOffset)).i32(2).i32(2).i32(3)
      .i32(-1).i32(5).u8(0).u8(7);
  for (int i = 0; i < 6; ++i) s.u8(i).u8(0);  // six Int16 values
  s.end();
  const ReadResult r = ReadStream(s.b);
  ASSERT_TRUE(r.ok) << r.error;
  const Node* a = r.graph.Root();
  EXPECT_EQ(std::vector<std::int32_t>(a->lengths.begin(), a->lengths.end()), (std::vector<std::int32_t>{2, 3}));
  EXPECT_EQ(std::vector<std::int32_t>(a->lowerBounds.begin(), a->lowerBounds.end()), (std::vector<std::int32_t>{-1, 5}));
  // The count is the product of the lengths, 2 * 3 = 6; the lower bounds do not change it, and
  // Element takes a flat index from 0.
  ASSERT_EQ(a->ElementCount(), 6u);
  EXPECT_EQ(a->Element(5).primitive.bits, 5u);
}

// A graph with every kind of value the writer offers, written and read back.
TEST(NrbfWriter, WritesWhatTheReaderReadsBack) {
  // Each Add call returns an id that later values use in Value::Ref, so a record is added before
  // the one that refers to it.
  GraphBuilder b;
  const TypeRef i32 = TypeRef::Int32();
  const TypeRef color = TypeRef::Class("Color", "Lib, Version=1.0.0.0");
  // Referenced three times below, by the members a and b and from inside the list, to check that
  // sharing survives the round trip.
  const std::int32_t shared = b.AddDictionary(i32, TypeRef::Boolean(), false, {{Value::Prim(Primitive::Int32(5)), Value::Prim(Primitive::Boolean(true))}});
  // The enum key sits inside its entry as an inline record, unlike the keys of the other maps,
  // which are plain primitives.
  const std::int32_t byColor = b.AddDictionary(color, i32, true, {{Value::Inline(b.AddEnum("Color", color.member.libraryName, 2)), Value::Prim(Primitive::Int32(9))}});
  const std::int32_t empty = b.AddDictionary(i32, i32, false, {});
  // Nulls on both sides of a reference: the positions have to survive however the writer stores
  // the nulls.
  const std::int32_t list = b.AddArray(TypeInfo{BinaryType::Object, PrimitiveType::Int32, {}, {}},
                                       {Value::Null(), Value::Null(), Value::Ref(shared), Value::Null()});
  // 0xFFFFFFFF is the bit pattern of the Int32 -1; primitives are handed over as raw bits.
  const std::int32_t numbers = b.AddPrimitiveArray(PrimitiveType::Int32, {1, 2, 0xFFFFFFFF});
  const std::string mapBool = GenericName("System.Collections.Generic.Dictionary", {i32, TypeRef::Boolean()});
  // Names, types and values are three parallel lists of eight and have to stay in step. The type
  // names "m" and "e" do not match the maps stored in c and d, so a member's declared class name
  // is not a check on the record it refers to.
  const std::int32_t root = b.AddClass(
      "Root", "Lib, Version=1.0.0.0", {"a", "b", "c", "d", "list", "numbers", "when", "x"},
      {TypeInfo::SystemClass(mapBool), TypeInfo::SystemClass(mapBool), TypeInfo::SystemClass("m"), TypeInfo::SystemClass("e"),
       TypeInfo{BinaryType::ObjectArray, PrimitiveType::Int32, {}, {}}, TypeInfo::PrimArray(PrimitiveType::Int32),
       TypeInfo::Prim(PrimitiveType::DateTime), TypeInfo::Prim(PrimitiveType::Double)},
      {Value::Ref(shared), Value::Ref(shared), Value::Ref(byColor), Value::Ref(empty), Value::Ref(list), Value::Ref(numbers),
       Value::Prim(Primitive::Date(platform::DateTime::FromCivil(2026, 3, 26, 0, 0, 0, platform::DateTimeKind::Local))),
       Value::Prim(Primitive::Double(-0.125))});
  b.SetRoot(root);
  const WriteResult w = WriteStream(b.Take());
  ASSERT_TRUE(w.ok) << w.error;
  const ReadResult r = ReadStream(w.bytes);
  ASSERT_TRUE(r.ok) << r.error;
  const Graph& g = r.graph;
  // The root is added last but is expected back as 1, so ids returned by the builder should not be
  // compared with ids read from the stream.
  EXPECT_EQ(g.rootId, 1);
  const Node& n = *g.Root();
  EXPECT_EQ(n.Member("a")->objectId, n.Member("b")->objectId) << "a shared record is written once";
  std::vector<std::pair<Value, Value>> entries;
  std::string error;
  // ReadDictionary turns the stored class back into key and value pairs, and the enum key is then
  // unpacked from its inline record.
  ASSERT_TRUE(ReadDictionary(g, *Deref(g, *n.Member("c")), entries, error)) << error;
  ASSERT_EQ(entries.size(), 1u);
  std::int64_t e = 0;
  EXPECT_TRUE(ReadEnum(g, entries[0].first, e));
  EXPECT_EQ(e, 2);
  EXPECT_LT(entries[0].first.objectId, 0) << "inline records carry negative ids";
  const Node& emptyMap = *Deref(g, *n.Member("d"));
  // An empty dictionary is written without its pairs member, as .NET does, so Member returns null
  // here and HashSize is 0.
  EXPECT_EQ(emptyMap.Member("KeyValuePairs"), nullptr);
  EXPECT_EQ(emptyMap.Member("HashSize")->primitive.bits, 0u);
  const Node& l = *Deref(g, *n.Member("list"));
  ASSERT_EQ(l.values.size(), 4u);
  EXPECT_EQ(l.values[2].objectId, n.Member("a")->objectId);
  EXPECT_EQ(Deref(g, *n.Member("numbers"))->Element(2).primitive.bits, 0xFFFFFFFFu);
  EXPECT_EQ(n.Member("when")->primitive.AsDate().Kind(), platform::DateTimeKind::Local);
  // -0.125 is an exact binary fraction, and a double is stored by its bits, so plain equality
  // holds.
  EXPECT_EQ(n.Member("x")->primitive.AsDouble(), -0.125);
}

// A small stream with a dictionary, a class and a primitive member, for cutting into pieces. The
// write result is not checked here; the caller first asserts that the whole stream can be read.
std::vector<std::uint8_t> ValidStream() {
  GraphBuilder b;
  const TypeRef i32 = TypeRef::Int32();
  std::vector<std::pair<Value, Value>> entries;
  for (int i = 0; i < 5; ++i) entries.emplace_back(Value::Prim(Primitive::Int32(i)), Value::Prim(Primitive::Int32(i * i)));
  const std::int32_t map = b.AddDictionary(i32, i32, false, entries);
  b.SetRoot(b.AddClass("Root", "Lib", {"m", "s"}, {TypeInfo::SystemClass("m"), TypeInfo::Prim(PrimitiveType::Int32)},
                       {Value::Ref(map), Value::Prim(Primitive::Int32(3))}));
  return WriteStream(b.Take()).bytes;
}

// Chars (a UTF-8 sequence of one to four bytes) and decimals (their text) as members and as
// typed values in an array read as what they hold and are written back byte for byte.
TEST(NrbfWriter, CharsAndDecimalsComeBackByteForByte) {
  Bytes s;
  // The kinds of the three members come first, then the extra data of those that need it: 3 for
  // the char, 5 for the decimal, nothing for the object, and then library 2. The chars carry no
  // length, because the first byte of a UTF-8 sequence tells how many follow.
  s.header(1)
      .rec(RecordType::BinaryLibrary).i32(2).str("Lib")
      .rec(RecordType::ClassWithMembersAndTypes).i32(1).str("Root").i32(3).str("c").str("d").str("items")
      .u8(0).u8(0).u8(2).u8(3).u8(5).i32(2)
      .u8(0xC3).u8(0xA9).str("-12.5").rec(RecordType::MemberReference).i32(3)
      .rec(RecordType::ArraySingleObject).i32(3).i32(3)
      .rec(RecordType::MemberPrimitiveTyped).u8(3).u8(0xE2).u8(0x82).u8(0xAC)
      .rec(RecordType::MemberPrimitiveTyped).u8(3).u8(0xF0).u8(0x9F).u8(0x98).u8(0x80)
      .rec(RecordType::MemberPrimitiveTyped).u8(5).str("")
      .end();
  const ReadResult r = ReadStream(s.b);
  ASSERT_TRUE(r.ok) << r.error;
  const Node& root = *r.graph.Root();
  // The bytes of the char are packed with the first one lowest: C3 A9 becomes 0xA9C3. The same
  // rule gives 0xAC82E2 for E2 82 AC and 0x80989FF0 for the four-byte sequence.
  EXPECT_EQ(root.Member("c")->primitive.bits, 0xA9C3u);
  // A decimal's text is kept by the graph, not in the primitive, so it is asked for there, and the
  // pointer is tested before use.
  const std::string* d = r.graph.DecimalText(root.Member("d")->primitive);
  ASSERT_TRUE(d);
  EXPECT_EQ(*d, "-12.5");
  const Node* items = Deref(r.graph, *root.Member("items"));
  ASSERT_TRUE(items && items->values.size() == 3);
  EXPECT_EQ(items->values[0].primitive.bits, 0xAC82E2u);
  EXPECT_EQ(items->values[1].primitive.bits, 0x80989FF0u);
  const std::string* empty = r.graph.DecimalText(items->values[2].primitive);
  ASSERT_TRUE(empty);
  EXPECT_EQ(*empty, "");
  const WriteResult w = WriteStream(r.graph);
  ASSERT_TRUE(w.ok) << w.error;
  // Equality of all bytes needs the stream above to follow the writer's own order and numbering:
  // root 1, library 2, and the array as 3 after the root. A change to either in the writer breaks
  // this comparison even if the values are still right.
  EXPECT_EQ(w.bytes, s.b);
}

TEST(NrbfReader, EveryTruncationFailsCleanly) {
  const std::vector<std::uint8_t> full = ValidStream();
  ASSERT_TRUE(ReadStream(full).ok);
  // Starts with an empty stream and ends one byte short. That last cut loses just the end record,
  // with the whole graph already read, and still has to fail.
  for (std::size_t n = 0; n < full.size(); ++n) {
    const ReadResult r = ReadStream(std::span(full.data(), n));
    EXPECT_FALSE(r.ok) << "cut at " << n;
    EXPECT_FALSE(r.error.empty());
  }
}

TEST(NrbfReader, RefusesHostileStreams) {
  // `error` is a fragment of the expected message. It shows that the stream was refused for its
  // own defect and not for a later one.
  struct Case { const char* what; Bytes stream; const char* error; };
  // The huge string's length, FF FF FF FF 07, decodes seven bits at a time to 0x7FFFFFFF. The two
  // dimensions of 0x10000 multiply to 2^32, which would wrap to 0 in 32 bits. The null run offers
  // three nulls for two places. A case that closes with end() cannot fail for want of the end
  // record.
  const Case cases[] = {
      {"huge string", Bytes().header(1).rec(RecordType::BinaryObjectString).i32(1).u8(0xFF).u8(0xFF).u8(0xFF).u8(0xFF).u8(0x07),
       "unexpected end"},
      {"string length prefix of six bytes", Bytes().header(1).rec(RecordType::BinaryObjectString).i32(1).u8(0x80).u8(0x80).u8(0x80).u8(0x80).u8(0x80).u8(0x01),
       "length"},
      {"huge member count", Bytes().header(1).rec(RecordType::SystemClassWithMembers).i32(1).str("C").i32(0x7FFFFFFF), "member count"},
      {"huge primitive array", Bytes().header(1).rec(RecordType::ArraySinglePrimitive).i32(1).i32(0x7FFFFFFF).u8(8), "exceeds"},
      {"huge object array", Bytes().header(1).rec(RecordType::ArraySingleObject).i32(1).i32(0x7FFFFFFF), "elements"},
      {"negative array length", Bytes().header(1).rec(RecordType::ArraySingleObject).i32(1).i32(-4), "negative"},
      {"array dimensions overflowing", Bytes().header(1).rec(RecordType::BinaryArray).i32(1).u8(2).i32(2).i32(0x10000).i32(0x10000).u8(2),
       "too large"},
      {"null run beyond the array", Bytes().header(1).rec(RecordType::ArraySingleObject).i32(1).i32(2).rec(RecordType::ObjectNullMultiple).i32(3),
       "beyond"},
      {"reference to an unknown id",
       Bytes().header(1).rec(RecordType::ClassWithMembers).i32(1).str("C").i32(1).str("x").i32(2).end(), "unknown library"},
      {"dangling reference",
       Bytes().header(1).rec(RecordType::SystemClassWithMembers).i32(1).str("C").i32(1).str("x").rec(RecordType::MemberReference).i32(5).end(),
       "unknown object id 5"},
      {"unknown metadata", Bytes().header(1).rec(RecordType::ClassWithId).i32(1).i32(77).end(), "metadata id 77"},
      {"duplicate id",
       Bytes().header(1).rec(RecordType::BinaryObjectString).i32(1).str("a").rec(RecordType::BinaryObjectString).i32(1).str("b").end(),
       "duplicate object id"},
      {"nested record reusing its parent's id",
       Bytes().header(1).rec(RecordType::SystemClassWithMembers).i32(1).str("C").i32(1).str("x")
           .rec(RecordType::BinaryObjectString).i32(1).str("b").end(),
       "duplicate object id"},
      {"missing root", Bytes().header(4).rec(RecordType::BinaryObjectString).i32(1).str("a").end(), "root object id 4"},
      {"unknown record type", Bytes().header(1).u8(0x55).end(), "unexpected record type 85"},
      {"remoting call", Bytes().header(1).rec(RecordType::MethodCall).end(), "unexpected record type 21"},
      {"unknown primitive", Bytes().header(1).rec(RecordType::ArraySinglePrimitive).i32(1).i32(1).u8(4).end(), "unknown primitive"},
      {"wrong version", Bytes().rec(RecordType::SerializedStreamHeader).i32(1).i32(-1).i32(2).i32(0).end(), "version"},
      {"no header", Bytes().rec(RecordType::BinaryObjectString).i32(1).str("a").end(), "no stream header"},
      {"no message end", Bytes().header(1).rec(RecordType::BinaryObjectString).i32(1).str("a"), "unexpected end"},
      {"null run outside an array",
       Bytes().header(1).rec(RecordType::SystemClassWithMembers).i32(1).str("C").i32(1).str("x").rec(RecordType::ObjectNullMultiple256).u8(3).end(),
       "null run outside"},
  };
  for (const Case& c : cases) {
    const ReadResult r = ReadStream(c.stream.b);
    EXPECT_FALSE(r.ok) << c.what;
    EXPECT_NE(r.error.find(c.error), std::string::npos) << c.what << ": " << r.error;
  }
}

TEST(NrbfReader, DeepNestingIsRefusedWithoutExhaustingTheStack) {
  Bytes s;
  s.header(1);
  // The only member of each object is the next object, so none is complete before the next begins,
  // and a reader that recursed without a limit would need 100000 levels of stack. The ids differ,
  // so the duplicate check does not stop it first.
  for (int i = 1; i <= 100000; ++i) s.rec(RecordType::SystemClassWithMembers).i32(i).str("C").i32(1).str("x");
  const ReadResult r = ReadStream(s.b);
  EXPECT_FALSE(r.ok);
  // The stream also lacks its end, so the message matters: the depth limit has to act before the
  // data runs out.
  EXPECT_NE(r.error.find("nested too deeply"), std::string::npos) << r.error;
}

}  // namespace

namespace {

// Ids near zero sit in flat tables and far ones in a map; growing the tables past an id stored
// in the map must not lose or duplicate it.
TEST(NrbfIds, EveryIdIsFoundOnceWhereverItIsKept) {
  platform::nrbf::IdIndex index;
  const std::int32_t far = 1000;
  // Insert returns whether the id was free.
  EXPECT_TRUE(index.Insert(far, 7));  // beyond what the few ids so far allow in a table
  // Enough ids that the positive table grows past `far`.
  for (std::int32_t id = 1; id <= 600; ++id) EXPECT_TRUE(index.Insert(id, 100u + static_cast<std::uint32_t>(id)));
  EXPECT_TRUE(index.Insert(-3, 9));
  EXPECT_TRUE(index.Insert(INT32_MAX, 11));
  // INT32_MIN has no positive counterpart in 32 bits, so an index made by negating the id would
  // overflow.
  EXPECT_TRUE(index.Insert(INT32_MIN, 12));
  struct Case { std::int32_t id; std::uint32_t value; };
  // The ids 1 to 600 hold id + 100, hence 700 for 600. 0, 601 and -4 were not inserted; the last
  // two are direct neighbours of stored ids, where an index off by one would show.
  const Case cases[] = {{far, 7}, {1, 101}, {600, 700}, {-3, 9}, {INT32_MAX, 11}, {INT32_MIN, 12}, {0, platform::nrbf::IdIndex::kNone},
                        {601, platform::nrbf::IdIndex::kNone}, {-4, platform::nrbf::IdIndex::kNone}};
  for (const auto& c : cases) EXPECT_EQ(index.Find(c.id), c.value) << c.id;
  for (const auto& c : cases) {
    if (c.value != platform::nrbf::IdIndex::kNone) {
      // A refused Insert reports false for ids in the tables and in the map alike.
      EXPECT_FALSE(index.Insert(c.id, 1)) << "taken twice: " << c.id;
    }
  }
  // `far` was stored before the table grew past it and 2 went in during the growth, so the two
  // cover both histories of an id.
  index.Erase(far);
  index.Erase(2);
  EXPECT_EQ(index.Find(far), platform::nrbf::IdIndex::kNone);
  EXPECT_EQ(index.Find(2), platform::nrbf::IdIndex::kNone);
  EXPECT_TRUE(index.Insert(far, 8));
  // Finding 8 and not the earlier 7 shows that no old entry for `far` was left behind to hide the
  // new one.
  EXPECT_EQ(index.Find(far), 8u);
}

}  // namespace
