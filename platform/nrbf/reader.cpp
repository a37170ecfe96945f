/*
 * Parses a byte stream into a Graph in one forward pass, with a single cursor that every read
 * checks and advances. After the header, top-level records are read until the end marker; a class
 * or array reads its values through ReadRecordValue, which comes back to ReadObjectRecord for a
 * record written inline, so nesting in the stream is recursion here. Any broken rule throws a
 * ReadError, which Run turns into an error text and an empty graph. References may point forward,
 * so they are collected on the way and resolved against the graph only at the end.
 */
#include "platform/nrbf/reader.h"

#include <fmt/format.h>

#include <bit>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/nrbf/records.h"

namespace platform::nrbf {

namespace {

struct ReadError {
  std::string text;
};

class Reader {
 public:
  // The budget caps the elements declared by the whole stream, since a null run of a few bytes can
  // stand for millions of them. A stream of 1000 bytes may declare 69536.
  Reader(std::span<const std::uint8_t> bytes, const ReadLimits& limits)
      : bytes_(bytes), limits_(limits), elementBudget_(bytes.size() * 4 + 65536) {}

  // Meant to run once per Reader, as the cursor, budget and tables are not reset. Only ReadError
  // is caught; a failed allocation passes through to the caller.
  ReadResult Run() {
    ReadResult result;
    try {
      ReadAll(result.graph);
      result.ok = true;
      // Just past the end marker; bytes that follow it are neither read nor an error.
      result.used = pos_;
    } catch (const ReadError& e) {
      result.graph = Graph{};
      result.error = e.text;
    }
    return result;
  }

 private:
  // The position reported is where the cursor stood when the check failed, so for a bad 32-bit
  // field it is usually four bytes past the field's start.
  [[noreturn]] void Fail(std::string_view what) const { throw ReadError{fmt::format("{} at byte {}", what, pos_)}; }

  std::size_t Remaining() const { return bytes_.size() - pos_; }

  void Need(std::size_t n) const {
    // Compared with what remains rather than by adding n to pos_, which could wrap for a huge n.
    // The cursor never passes the end, so Remaining itself cannot wrap.
    if (n > Remaining()) Fail("unexpected end of stream");
  }

  std::uint8_t U8() {
    Need(1);
    return bytes_[pos_++];
  }

  // A little-endian value of `size` bytes (1, 2, 4 or 8).
  std::uint64_t Fixed(int size) {
    switch (size) {
      case 1: return U8();
      case 2: return Load<std::uint16_t>();
      case 4: return Load<std::uint32_t>();
      default: return Load<std::uint64_t>();
    }
  }

  template <class T>
  T Load() {
    static_assert(std::endian::native == std::endian::little, "the stream's numbers are little-endian");
    Need(sizeof(T));
    T v;
    // Numbers stand at any offset in the stream, so they are copied out rather than read through a
    // cast, possibly misaligned, pointer.
    std::memcpy(&v, bytes_.data() + pos_, sizeof(T));
    pos_ += sizeof(T);
    return v;
  }

  std::int32_t I32() { return static_cast<std::int32_t>(Load<std::uint32_t>()); }

  // A count that must fit in what remains, each item taking at least minBytes.
  std::size_t Count(std::string_view what, std::size_t minBytes) {
    const std::int32_t n = I32();
    if (n < 0) Fail(fmt::format("negative {}", what));
    // Checked before callers reserve room for n items. Dividing what remains avoids the overflow
    // that n * minBytes could bring.
    if (minBytes > 0 && static_cast<std::size_t>(n) > Remaining() / minBytes) Fail(fmt::format("{} {} exceeds the stream", what, n));
    return static_cast<std::size_t>(n);
  }

  // The 7-bit length-prefixed UTF-8 string of the format, as it stands in the stream.
  std::string_view StringBytes() {
    std::uint32_t length = 0;
    // Seven bits per byte, lowest first, the top bit meaning that more follow: 0xAC 0x02 gives
    // 0x2C + (2 << 7) = 300.
    for (int shift = 0;; shift += 7) {
      if (shift > 28) Fail("string length prefix too long");
      const std::uint8_t b = U8();
      // The fifth byte may add only bits 28 to 30, which keeps the length within 31 bits; a
      // continuation bit here is refused as well.
      if (shift == 28 && (b & 0xF8) != 0) Fail("string length out of range");
      length |= static_cast<std::uint32_t>(b & 0x7F) << shift;
      if ((b & 0x80) == 0) break;
    }
    Need(length);
    // The view points into the input, so whoever keeps the string has to copy it, as String,
    // StoreText and AddDecimal do.
    std::string_view s(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
    pos_ += length;
    return s;
  }
  std::string String() { return std::string(StringBytes()); }
  // The same, kept in the graph's store.
  Text StoreText() { return Text(StringBytes(), store_); }

  PrimitiveType PrimType(bool allowNullAndString = false) {
    const auto t = static_cast<PrimitiveType>(U8());
    // Unknown types must stop here: their size is 0, and Fixed would read them as eight-byte
    // values.
    if (IsValidPrimitive(t)) return t;
    if (allowNullAndString && (t == PrimitiveType::Null || t == PrimitiveType::String)) return t;
    Fail(fmt::format("unknown primitive type {}", static_cast<int>(t)));
  }

  Primitive ReadPrimitive(PrimitiveType type) {
    Primitive p;
    p.type = type;
    if (type == PrimitiveType::Decimal) {
      // Replaces type and bits alike; the bits become the number of the text within graph_, which
      // ReadAll has to set first.
      p = graph_->AddDecimal(StringBytes());
    } else if (type == PrimitiveType::Char) {
      const std::uint8_t lead = U8();
      const int length = Utf8SequenceLength(lead);
      if (length == 0) Fail("malformed char");
      // Covers the loop below, which indexes the bytes without U8's check. The two bytes 0xC3 0xA9
      // end up as 0xA9C3.
      Need(static_cast<std::size_t>(length - 1));
      p.bits = lead;
      for (int i = 1; i < length; ++i) p.bits |= std::uint64_t{bytes_[pos_++]} << (8 * i);
    } else {
      p.bits = Fixed(PrimitiveSize(type));
      // Any nonzero byte counts as true, but Boolean bits are kept to 0 or 1.
      if (type == PrimitiveType::Boolean && p.bits > 1) p.bits = 1;
    }
    return p;
  }

  // A stream names few libraries: a short list.
  const std::string& LibraryName(std::int32_t libraryId) const {
    // The library record must come before its first use. The reference returned lasts only until
    // the next ReadLibrary, so callers copy the name at once.
    for (const auto& [id, name] : libraries_)
      if (id == libraryId) return name;
    Fail(fmt::format("unknown library id {}", libraryId));
  }

  void ReadLibrary() {
    const std::int32_t id = I32();
    std::string name = String();
    for (const auto& known : libraries_)
      if (known.first == id) Fail(fmt::format("duplicate library id {}", id));
    libraries_.emplace_back(id, std::move(name));
  }

  // Reads what follows a type byte in the stream: a primitive type, a class name, or a class name
  // and then a library id. Strings, objects and their arrays add nothing, so the cursor stays put
  // for them.
  TypeInfo ReadAdditionalInfo(BinaryType bt) {
    TypeInfo t{bt, PrimitiveType::Int32, Text(store_), Text(store_)};
    switch (bt) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray: t.primitive = PrimType(); break;
      case BinaryType::SystemClass: t.className = StoreText(); break;
      case BinaryType::Class: {
        t.className = StoreText();
        t.libraryName.assign(LibraryName(I32()));
        break;
      }
      case BinaryType::String: case BinaryType::Object: case BinaryType::ObjectArray: case BinaryType::StringArray: break;
      default: Fail(fmt::format("unknown binary type {}", static_cast<int>(bt)));
    }
    return t;
  }

  // An empty list kept in the graph's store.
  template <class T>
  StoreVector<T> StoreList() const {
    return StoreVector<T>(StoreAllocator<T>(store_));
  }

  void Register(Graph& g, Node&& node) {
    if (node.id == 0) Fail("object id 0");
    const std::int32_t id = node.id;
    // An inline string or array that takes the id of the class around it is still accepted here;
    // the class then fails in its own Emplace.
    if (!g.Add(std::move(node))) Fail(fmt::format("duplicate object id {}", id));
  }

  Node& Emplace(Graph& g, std::int32_t id) {
    if (id == 0) Fail("object id 0");
    Node* node = g.Emplace(id);
    if (node == nullptr) Fail(fmt::format("duplicate object id {}", id));
    return *node;
  }

  void Spend(std::size_t elements) {
    // Compared before subtracting, as the unsigned budget would otherwise wrap. Callers spend
    // before they allocate.
    if (elements > elementBudget_) Fail("stream declares more elements than its size allows");
    elementBudget_ -= elements;
  }

  // A class record of any of the five forms; the record type byte has been read.
  std::int32_t ReadClass(Graph& g, RecordType type, int depth) {
    const std::int32_t id = I32();
    std::uint32_t layoutAt = 0;
    if (type == RecordType::ClassWithId) {
      const std::int32_t metadataId = I32();
      // The metadata id may name any class record already begun, even one that itself borrowed its
      // layout: if record 5 borrowed layout 0 from record 2, record 9 may name either.
      layoutAt = layoutIds_.Find(metadataId);
      if (layoutAt == IdIndex::kNone) Fail(fmt::format("class metadata id {} unknown", metadataId));
    } else {
      std::shared_ptr<ClassLayout> l = g.NewLayout();
      l->name = StoreText();
      // Each name takes at least its length byte, hence the minimum of 1.
      const std::size_t count = Count("member count", 1);
      l->memberNames.reserve(count);
      for (std::size_t i = 0; i < count; ++i) l->memberNames.push_back(StoreText());
      l->isSystem = type == RecordType::SystemClassWithMembers || type == RecordType::SystemClassWithMembersAndTypes;
      l->hasTypes = type == RecordType::SystemClassWithMembersAndTypes || type == RecordType::ClassWithMembersAndTypes;
      if (l->hasTypes) {
        // The member kinds come first, then each kind's additional information.
        Need(count);
        const std::size_t kindsAt = pos_;
        pos_ += count;
        l->memberTypes.reserve(count);
        // The kinds are read back from kindsAt while the cursor moves through the additional
        // information. For Primitive, String, Primitive, three kind bytes are followed by just two
        // primitive type bytes.
        for (std::size_t i = 0; i < count; ++i) l->memberTypes.push_back(ReadAdditionalInfo(static_cast<BinaryType>(bytes_[kindsAt + i])));
      }
      // The library id stands after all member information, and only for classes that are not
      // system ones.
      if (!l->isSystem) l->libraryName.assign(LibraryName(I32()));
      layoutAt = static_cast<std::uint32_t>(layouts_.size());
      layouts_.push_back(std::move(l));
    }
    // Classes enter layoutIds_ as soon as they begin, arrays of records sit in pending_ until
    // done, and finished nodes of all kinds are in the graph; an id has to be free in all three.
    if (layoutIds_.Find(id) != IdIndex::kNone || g.Find(id) != nullptr || pending_.Find(id) != IdIndex::kNone) {
      Fail(fmt::format("duplicate object id {}", id));
    }
    // A later ClassWithId may name this record for its metadata: it shares the layout by index.
    layoutIds_.Insert(id, layoutAt);
    // The layout itself stays where it is while records read below add theirs to the list.
    const ClassLayout& layout = *layouts_[layoutAt];
    const std::size_t count = layout.memberNames.size();
    // A ClassWithId record takes nine bytes before its values but may reuse a layout with
    // thousands of members, so the count is charged before room for the values is reserved.
    Spend(count);
    ValueList values = g.NewValues(count);
    pending_.Insert(id, 1);
    for (std::size_t i = 0; i < count; ++i) {
      if (layout.hasTypes) {
        values.push_back(ReadTypedValue(g, layout.memberTypes[i], depth));
      } else {
        // Without declared types even a primitive comes as a record of its own, with its type in
        // front.
        values.push_back(ReadRecordValue(g, depth, false).value);
      }
    }
    // Not needed on failure, since an error ends the whole read. The node is added only now, so
    // inline records come before their holder in the graph's order.
    pending_.Erase(id);
    // Made in place, once the records it holds inline are in.
    Node& node = Emplace(g, id);
    node.kind = Node::Kind::Class;
    node.layout = layouts_[layoutAt];
    node.values = std::move(values);
    return id;
  }

  Value ReadTypedValue(Graph& g, const TypeInfo& type, int depth) {
    // Only a declared primitive stands bare in the stream; strings, arrays and all other members
    // start with a record type byte.
    if (type.binaryType == BinaryType::Primitive) return Value::Prim(ReadPrimitive(type.primitive));
    return ReadRecordValue(g, depth, false).value;
  }

  struct RecordValue {
    Value value;
    std::size_t nullRun = 0;  // ObjectNullMultiple: how many nulls (array elements only)
  };

  // One record at a value place: a reference, a null, a primitive or an inline record.
  RecordValue ReadRecordValue(Graph& g, int depth, bool inArray) {
    // A library record may precede the value that needs it. It yields no value, so the loop goes
    // on to the next record.
    for (;;) {
      const auto type = static_cast<RecordType>(U8());
      switch (type) {
        case RecordType::BinaryLibrary: ReadLibrary(); continue;
        case RecordType::MemberReference: {
          const std::int32_t id = I32();
          if (id == 0) Fail("reference to id 0");
          // Only noted: the record may come later in the stream, and ReadAll checks the list once
          // everything is in.
          references_.push_back(id);
          return {Value::Ref(id), 0};
        }
        case RecordType::ObjectNull: return {Value::Null(), 0};
        case RecordType::ObjectNullMultiple256:
          if (!inArray) Fail("null run outside an array");
          {
            const std::uint8_t n = U8();
            // A run of 0 would look like a single ObjectNull to ReadElements and add one null.
            if (n == 0) Fail("empty null run");
            return {Value::Null(), n};
          }
        case RecordType::ObjectNullMultiple: {
          if (!inArray) Fail("null run outside an array");
          const std::int32_t n = I32();
          if (n <= 0) Fail("empty or negative null run");
          return {Value::Null(), static_cast<std::size_t>(n)};
        }
        case RecordType::MemberPrimitiveTyped: {
          const PrimitiveType p = PrimType();
          return {Value::Prim(ReadPrimitive(p)), 0};
        }
        default: {
          // Bounds the recursion. With a limit of 2, a top-level record at depth 0 may hold an
          // inline one, and that another, but a third level is refused.
          if (depth >= limits_.maxNesting) Fail("records nested too deeply");
          const std::int32_t id = ReadObjectRecord(g, type, depth + 1);
          return {Value::Inline(id), 0};
        }
      }
    }
  }

  // A record that makes an object (class, array or string); returns its id.
  std::int32_t ReadObjectRecord(Graph& g, RecordType type, int depth) {
    switch (type) {
      case RecordType::ClassWithId: case RecordType::SystemClassWithMembers: case RecordType::ClassWithMembers:
      case RecordType::SystemClassWithMembersAndTypes: case RecordType::ClassWithMembersAndTypes:
        return ReadClass(g, type, depth);
      case RecordType::BinaryObjectString: {
        Node node;
        node.kind = Node::Kind::String;
        node.id = I32();
        node.text = StoreText();
        const std::int32_t id = node.id;
        Register(g, std::move(node));
        return id;
      }
      case RecordType::BinaryArray: return ReadBinaryArray(g, depth);
      case RecordType::ArraySinglePrimitive: case RecordType::ArraySingleObject: case RecordType::ArraySingleString: {
        Node node;
        node.kind = Node::Kind::Array;
        node.id = I32();
        const std::int32_t length = I32();
        if (length < 0) Fail("negative array length");
        node.lengths = StoreList<std::int32_t>();
        node.lengths.push_back(length);
        if (type == RecordType::ArraySinglePrimitive) {
          // The element type byte comes after the length, so it cannot be read any earlier.
          node.elementType = TypeInfo::Prim(PrimType());
        } else {
          node.elementType.binaryType = type == RecordType::ArraySingleObject ? BinaryType::Object : BinaryType::String;
        }
        return ReadElements(g, std::move(node), static_cast<std::size_t>(length), depth);
      }
      // Also catches records that make no object where one is due, such as a null at top level or
      // an end marker in place of a value.
      default: Fail(fmt::format("unexpected record type {}", static_cast<int>(type)));
    }
  }

  std::int32_t ReadBinaryArray(Graph& g, int depth) {
    Node node;
    node.kind = Node::Kind::Array;
    node.id = I32();
    const std::uint8_t shape = U8();
    if (shape > 5) Fail(fmt::format("unknown array shape {}", shape));
    node.shape = static_cast<ArrayShape>(shape);
    const std::int32_t rank = I32();
    if (rank < 1 || rank > 32) Fail(fmt::format("array rank {} out of range", rank));
    node.lengths = StoreList<std::int32_t>();
    node.lowerBounds = StoreList<std::int32_t>();
    std::uint64_t total = 1;
    for (std::int32_t i = 0; i < rank; ++i) {
      const std::int32_t length = I32();
      if (length < 0) Fail("negative array length");
      node.lengths.push_back(length);
      total *= static_cast<std::uint64_t>(length);
      // Checked after each dimension, so the 64-bit product cannot wrap: 70000 by 70000 gives 4.9
      // billion and fails. A zero length makes the array empty, which is allowed.
      if (total > 0x7FFFFFFF) Fail("array too large");
    }
    // Lower bounds follow all the lengths, and only in the offset shapes; for the others the list
    // stays empty.
    if (node.shape == ArrayShape::SingleOffset || node.shape == ArrayShape::JaggedOffset ||
        node.shape == ArrayShape::RectangularOffset) {
      for (std::int32_t i = 0; i < rank; ++i) node.lowerBounds.push_back(I32());
    }
    node.elementType = ReadAdditionalInfo(static_cast<BinaryType>(U8()));
    return ReadElements(g, std::move(node), static_cast<std::size_t>(total), depth);
  }

  std::int32_t ReadElements(Graph& g, Node node, std::size_t count, int depth) {
    // Fixed-size primitives are copied as one packed block, Char and Decimal are read one by one
    // into values, and all other elements are records. The packed block spends no budget, because
    // its bytes must really be in the stream.
    if (node.elementType.binaryType == BinaryType::Primitive) {
      const PrimitiveType p = node.elementType.primitive;
      const int size = PrimitiveSize(p);
      if (size > 0) {
        if (count > Remaining() / static_cast<std::size_t>(size)) Fail("array exceeds the stream");
        const std::size_t n = count * static_cast<std::size_t>(size);
        node.primitiveData = StoreList<std::uint8_t>();
        node.primitiveData.assign(bytes_.begin() + static_cast<std::ptrdiff_t>(pos_),
                                  bytes_.begin() + static_cast<std::ptrdiff_t>(pos_ + n));
        pos_ += n;
      } else {
        // Char and Decimal elements vary in length but take at least one byte each.
        if (count > Remaining()) Fail("array exceeds the stream");
        Spend(count);
        node.values = g.NewValues(count);
        for (std::size_t i = 0; i < count; ++i) node.values.push_back(Value::Prim(ReadPrimitive(p)));
      }
    } else {
      Spend(count);
      // Null runs let count exceed the bytes left, so room is reserved only when each element
      // could have a byte of its own; otherwise the list grows as elements arrive.
      node.values = g.NewValues(count <= Remaining() ? count : 0);
      pending_.Insert(node.id, 1);
      while (node.values.size() < count) {
        RecordValue v = ReadRecordValue(g, depth, true);
        // A single null comes with nullRun 0 and is counted as a run of one.
        if (v.nullRun > 0 || (v.value.kind == Value::Kind::Null && v.nullRun == 0)) {
          const std::size_t run = std::max<std::size_t>(v.nullRun, 1);
          // With 10 elements declared and 8 read, a run of 3 fails.
          if (run > count - node.values.size()) Fail("null run beyond the array's end");
          // The values added are default ones, whose kind is Null.
          node.values.resize(node.values.size() + run);
        } else {
          node.values.push_back(std::move(v.value));
        }
      }
      pending_.Erase(node.id);
    }
    const std::int32_t id = node.id;
    Register(g, std::move(node));
    return id;
  }

  void ReadAll(Graph& g) {
    graph_ = &g;
    // Class metadata makes most of a stream, and a record takes a dozen bytes or more: room for
    // a save's records, grown beyond it. The values and the text the graph keeps take about twice
    // the stream.
    const std::size_t guess = std::min<std::size_t>(bytes_.size() / 128 + 16, 1024);
    // Must come before Allocator, which creates the store with the block size noted here. A stream
    // of 12800 bytes gives room for 116 nodes and a first block of 29696 bytes.
    g.Reserve(guess, std::min<std::size_t>(bytes_.size() * 2 + 4096, std::size_t{1} << 20));
    store_ = g.Allocator();
    layouts_.reserve(guess);
    layoutIds_.Reserve(guess);
    pending_.Reserve(guess);
    references_.reserve(guess * 2);
    if (static_cast<RecordType>(U8()) != RecordType::SerializedStreamHeader) Fail("no stream header");
    g.rootId = I32();
    I32();  // header id
    const std::int32_t major = I32();
    const std::int32_t minor = I32();
    if (major != 1 || minor != 0) Fail(fmt::format("unsupported format version {}.{}", major, minor));
    for (;;) {
      const auto type = static_cast<RecordType>(U8());
      if (type == RecordType::MessageEnd) break;
      if (type == RecordType::BinaryLibrary) {
        ReadLibrary();
        continue;
      }
      ReadObjectRecord(g, type, 0);
    }
    for (std::int32_t id : references_) {
      if (g.Find(id) == nullptr) Fail(fmt::format("reference to unknown object id {}", id));
    }
    // A root id of 0 fails here too, since no node can be added under it.
    if (g.Find(g.rootId) == nullptr) Fail(fmt::format("root object id {} not in the stream", g.rootId));
  }

  std::span<const std::uint8_t> bytes_;
  ReadLimits limits_;
  Graph* graph_ = nullptr;      // the one being read
  StoreAllocator<char> store_;  // its store
  std::size_t pos_ = 0;
  std::size_t elementBudget_;
  std::vector<std::pair<std::int32_t, std::string>> libraries_;
  IdIndex layoutIds_;  // class record id -> its layout in layouts_
  // Held by pointer, so a ReadClass in progress can keep a reference to its layout while inline
  // records make this list grow.
  std::vector<std::shared_ptr<const ClassLayout>> layouts_;
  IdIndex pending_;  // records being read, whose ids are already taken
  std::vector<std::int32_t> references_;
};

}  // namespace

// The graph gets its own copy of all text and array data, so the bytes need not outlive the call.
ReadResult ReadStream(std::span<const std::uint8_t> bytes, const ReadLimits& limits) {
  return Reader(bytes, limits).Run();
}

}  // namespace platform::nrbf
