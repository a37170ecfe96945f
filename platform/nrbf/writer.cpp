/*
 * Serializes a graph by giving each node it reaches a stream id and appending the records to one
 * byte buffer. WriteStream makes a fresh Writer, whose Run turns a thrown WriteError into a failed
 * result. Referencing a node puts it in a queue that the main loop drains, while inline nodes are
 * written by recursion in the middle of their parent. Class records go through a memo per layout,
 * so later records can point back to metadata already written. A library record must be out before
 * the record that uses its id, so class and array writing declare libraries first.
 */
#include "platform/nrbf/writer.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>

#include "platform/nrbf/records.h"

namespace platform::nrbf {

namespace {

// Thrown by Fail from any depth of the recursion and caught in Run, so the write methods need no
// error returns.
struct WriteError {
  std::string text;
};

// Good for one Run: the ids, memos and counter are not reset, and the buffer is moved out at the
// end.
class Writer {
 public:
  explicit Writer(const Graph& g) : g_(g) {}

  WriteResult Run() {
    WriteResult result;
    try {
      WriteAll();
      // Reached once the whole stream is written, so a failed write leaves result.bytes empty
      // rather than holding half a stream. Exceptions other than WriteError, such as
      // std::bad_alloc, pass through to the caller.
      result.ok = true;
      result.bytes = std::move(out_);
    } catch (const WriteError& e) {
      result.error = e.text;
    }
    return result;
  }

 private:
  [[noreturn]] static void Fail(std::string text) { throw WriteError{std::move(text)}; }

  void U8(std::uint8_t v) { out_.push_back(v); }
  // Appends the low `size` bytes of v, lowest first, whatever the host's byte order. `size` may be
  // at most 8, the length of b.
  void Fixed(std::uint64_t v, int size) {
    std::uint8_t b[8];
    for (int i = 0; i < size; ++i) b[i] = static_cast<std::uint8_t>(v >> (8 * i));
    out_.insert(out_.end(), b, b + size);
  }
  // Going through uint32_t keeps the two's complement bits: -1 becomes FF FF FF FF.
  void I32(std::int32_t v) { Fixed(static_cast<std::uint32_t>(v), 4); }
  void Record(RecordType t) { U8(static_cast<std::uint8_t>(t)); }
  // The length goes first, seven bits per byte from the low end, with the high bit set while more
  // follow. A length of 300 gives AC 02: 300 & 0x7F is 2C, marked as AC, and 300 >> 7 is 2.
  void String(std::string_view s) {
    if (s.size() > 0x7FFFFFFF) Fail("string too long");
    std::uint32_t n = static_cast<std::uint32_t>(s.size());
    // The body runs at least once, so an empty string still gets its zero length byte.
    do {
      std::uint8_t b = n & 0x7F;
      n >>= 7;
      if (n != 0) b |= 0x80;
      U8(b);
    } while (n != 0);
    out_.insert(out_.end(), s.begin(), s.end());
  }

  // The value is written without its type, so a reader decodes it by the declared one. A mismatch
  // could change how many bytes are read and misplace all that follows, hence the check.
  void WritePrimitive(const Primitive& p, PrimitiveType declared) {
    if (p.type != declared) Fail(fmt::format("primitive of type {} where {} is declared", static_cast<int>(p.type), static_cast<int>(declared)));
    if (p.type == PrimitiveType::Decimal) {
      const std::string* text = g_.DecimalText(p);
      if (text == nullptr) Fail("a decimal without its text");
      String(*text);
    } else if (p.type == PrimitiveType::Char) {
      // A char is held as its UTF-8 bytes, the first in the lowest byte: C3 A9 is stored as
      // 0xA9C3. Bits set beyond the length that the first byte announces are refused.
      const int length = Utf8SequenceLength(static_cast<std::uint8_t>(p.bits));
      if (length == 0 || (p.bits >> (8 * length)) != 0) Fail("malformed char");
      for (int i = 0; i < length; ++i) U8(static_cast<std::uint8_t>(p.bits >> (8 * i)));
    } else {
      const int size = PrimitiveSize(p.type);
      if (size == 0) Fail("invalid primitive type");
      Fixed(p.bits, size);
    }
  }

  const Node& Get(std::int32_t id) const {
    const Node* n = g_.Find(id);
    if (n == nullptr) Fail(fmt::format("reference to unknown node {}", id));
    return *n;
  }

  std::int32_t NextId() { return ++counter_; }

  // The id of a referenced node, numbering and queueing it when first met.
  std::int32_t Reference(std::int32_t oldId) {
    const std::uint32_t known = ids_.Find(oldId);
    if (known != IdIndex::kNone) return static_cast<std::int32_t>(known);
    const Node& n = Get(oldId);
    const std::int32_t id = NextId();
    // Entered before the node is written, so a cycle or a self-reference finds the id here and the
    // node is queued once.
    ids_.Insert(oldId, static_cast<std::uint32_t>(id));
    queue_.push_back({&n, id});
    return id;
  }

  // A stream names few libraries: a short list beats a tree of strings. The names are the
  // graph's own, which outlives the write.
  std::int32_t Library(std::string_view name) {
    for (const auto& [known, id] : libraries_)
      if (known == name) return id;
    // The record goes out at the point of the call, so a name not yet known may be passed only
    // between records. Library ids come from the same counter as node ids.
    const std::int32_t id = NextId();
    libraries_.emplace_back(name, id);
    Record(RecordType::BinaryLibrary);
    I32(id);
    String(name);
    return id;
  }

  void WriteTypeKinds(const StoreVector<TypeInfo>& types) {
    for (const TypeInfo& t : types) U8(static_cast<std::uint8_t>(t.binaryType));
  }

  void WriteAdditional(const TypeInfo& t) {
    switch (t.binaryType) {
      case BinaryType::Primitive: case BinaryType::PrimitiveArray: U8(static_cast<std::uint8_t>(t.primitive)); break;
      case BinaryType::SystemClass: String(t.className); break;
      // The library is expected to be known by now, so the call just returns its id. A new name
      // would put a BinaryLibrary record inside the one being written.
      case BinaryType::Class: String(t.className); I32(Library(t.libraryName)); break;
      default: break;
    }
  }

  // Libraries named by a record's member types must be written before the record.
  void DeclareLibraries(const StoreVector<TypeInfo>& types) {
    for (const TypeInfo& t : types) {
      if (t.binaryType == BinaryType::Class) Library(t.libraryName);
    }
  }

  // A member declared primitive is stored as a bare value; any other member is a record of its
  // own, nulls included.
  void WriteValue(const Value& v, const TypeInfo& declared, int depth) {
    if (declared.binaryType == BinaryType::Primitive) {
      if (v.kind != Value::Kind::Primitive) Fail("a primitive member holds no primitive");
      WritePrimitive(v.primitive, declared.primitive);
      return;
    }
    WriteRecordValue(v, depth);
  }

  void WriteRecordValue(const Value& v, int depth) {
    switch (v.kind) {
      case Value::Kind::Null: Record(RecordType::ObjectNull); return;
      case Value::Kind::Primitive:
        Record(RecordType::MemberPrimitiveTyped);
        // Nothing declared tells the reader this type, so it is written in front of the value.
        U8(static_cast<std::uint8_t>(v.primitive.type));
        WritePrimitive(v.primitive, v.primitive.type);
        return;
      case Value::Kind::Object:
        if (v.isInline) {
          // Inline nodes recurse instead of being queued, so this limit is also what ends a graph
          // whose inline nodes contain each other.
          if (depth > 64) Fail("inline records nested too deeply");
          const Node& n = Get(v.objectId);
          // Only classes take the negated number: with the counter at 7, an inline class becomes
          // -8, an inline string or array 8.
          WriteNode(n, n.kind == Node::Kind::Class ? -NextId() : NextId(), depth + 1);
        } else {
          const std::int32_t id = Reference(v.objectId);
          Record(RecordType::MemberReference);
          I32(id);
        }
        return;
    }
  }

  void WriteClass(const Node& n, std::int32_t id, int depth) {
    if (!n.layout) Fail("class node without layout");
    const ClassLayout& l = *n.layout;
    if (!l.hasTypes || l.memberTypes.size() != l.memberNames.size()) Fail(fmt::format("class {} lacks member types", l.name));
    // With this and the check above, names, types and values are equally many, which the indexing
    // in the last loop relies on.
    if (n.values.size() != l.memberNames.size()) Fail(fmt::format("class {} has {} values for {} members", l.name, n.values.size(), l.memberNames.size()));
    // Records of one class share its layout: what was written for it is found by address.
    LayoutSeen& memo = Seen(&l);
    // Done before the class record is begun, and once per layout object, since the libraries stay
    // declared for the rest of the stream.
    if (!memo.librariesDeclared) {
      if (!l.isSystem) memo.libraryId = Library(l.libraryName);
      DeclareLibraries(l.memberTypes);
      memo.librariesDeclared = true;
    }
    const std::int32_t libraryId = memo.libraryId;
    if (memo.state == LayoutSeen::kNotLookedUp) {
      // Another layout object may have the same content, so the first meeting compares by content;
      // later ones use the memo.
      const auto [state, metadataId] = MetadataByContent(l);
      memo.state = state;
      memo.metadataId = metadataId;
    }
    if (memo.state == LayoutSeen::kWritten) {
      Record(RecordType::ClassWithId);
      I32(id);
      I32(memo.metadataId);
    } else {
      Record(l.isSystem ? RecordType::SystemClassWithMembersAndTypes : RecordType::ClassWithMembersAndTypes);
      I32(id);
      String(l.name);
      I32(static_cast<std::int32_t>(l.memberNames.size()));
      for (const Text& m : l.memberNames) String(m);
      WriteTypeKinds(l.memberTypes);
      for (const TypeInfo& t : l.memberTypes) WriteAdditional(t);
      if (!l.isSystem) I32(libraryId);
      // kFirst does not outlast this call: the shape is listed and the memo becomes kWritten
      // before any member value is written, so a nested object of the same class can already refer
      // to this record.
      if (memo.state == LayoutSeen::kFirst) {
        // First of its shape: later records of the same shape refer to this one.
        written_.push_back({ShapeHash(l), &l, id});
        memo.state = LayoutSeen::kWritten;
        // May be negative, when the first record of the class is an inline one.
        memo.metadataId = id;
      }
    }
    // `memo` must not be used from here on: nested classes call Seen, which may grow the table and
    // leave the reference dangling.
    for (std::size_t i = 0; i < n.values.size(); ++i) WriteValue(n.values[i], l.memberTypes[i], depth);
  }

  struct LayoutSeen {
    enum State : std::uint8_t {
      kNotLookedUp,
      kFirst,     // none of its name and members written yet
      kWritten,   // written as metadataId: later records refer to it
      kDiffers,   // one of its name and members but other member types was written: in full always
    };
    State state = kNotLookedUp;
    bool librariesDeclared = false;
    std::int32_t libraryId = 0;
    std::int32_t metadataId = 0;  // kWritten: the record that carries the metadata
  };

  // The memo of a layout object, made when first met. Open addressing on the address: a stream
  // has few layouts, met once per record.
  LayoutSeen& Seen(const ClassLayout* l) {
    // Keeps the table at most half full, so the probe below always meets the layout or an empty
    // slot. The first call finds size 0 and makes the table; with 64 slots, it grows once 32 are
    // taken.
    if ((seenCount_ + 1) * 2 > seen_.size()) GrowSeen();
    const std::size_t mask = seen_.size() - 1;
    for (std::size_t i = SlotOf(l, mask);; i = (i + 1) & mask) {
      if (seen_[i].first == l) return seen_[i].second;
      if (seen_[i].first == nullptr) {
        ++seenCount_;
        seen_[i].first = l;
        return seen_[i].second;
      }
    }
  }

  static std::size_t SlotOf(const ClassLayout* l, std::size_t mask) {
    // The shift drops low address bits that alignment tends to make equal. The mask works only
    // because table sizes are powers of two.
    return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(l) >> 4) * 0x9E3779B97F4A7C15ull) & mask;
  }

  void GrowSeen() {
    std::vector<std::pair<const ClassLayout*, LayoutSeen>> old(std::max<std::size_t>(64, seen_.size() * 2));
    // The size starts at 64 and doubles. After the swap `old` holds the previous entries and seen_
    // the empty table; references handed out by Seen are invalid from then on.
    old.swap(seen_);
    const std::size_t mask = seen_.size() - 1;
    for (const auto& entry : old) {
      if (entry.first == nullptr) continue;
      std::size_t i = SlotOf(entry.first, mask);
      while (seen_[i].first != nullptr) i = (i + 1) & mask;
      seen_[i] = entry;
    }
  }

  // Sizes and a few words spread over the name: shapes seldom share them (generic names differ in
  // their arguments, near the end), and where they do, the whole comparison tells them apart.
  static std::size_t ShapeHash(const ClassLayout& l) {
    std::uint64_t h = (l.name.size() * 0x9E3779B97F4A7C15ull) ^ (std::uint64_t{l.memberNames.size()} << 32) ^
                      (l.libraryName.size() << 1) ^ (l.isSystem ? 1u : 0u);
    const std::string_view name = l.name;
    // A 20-character name is sampled at offsets 5, 10 and 12, eight bytes each. Shorter pieces
    // leave the rest of the word zero. The hash stays in memory, so the host's byte order does not
    // matter.
    for (const std::size_t at : {name.size() / 4, name.size() / 2, name.size() - std::min<std::size_t>(name.size(), 8)}) {
      std::uint64_t word = 0;
      std::memcpy(&word, name.data() + at, std::min<std::size_t>(8, name.size() - at));
      h = (h ^ word) * 0x100000001B3ull;
    }
    return static_cast<std::size_t>(h);
  }

  // Member types are left out here; MetadataByContent compares them separately to tell kWritten
  // from kDiffers.
  static bool SameShape(const ClassLayout& a, const ClassLayout& b) {
    return a.isSystem == b.isSystem && a.name == b.name && a.libraryName == b.libraryName && a.memberNames == b.memberNames;
  }

  // What was written for the shape of a layout met for the first time (an earlier layout object
  // of the same shape counts).
  std::pair<LayoutSeen::State, std::int32_t> MetadataByContent(const ClassLayout& l) {
    const std::size_t hash = ShapeHash(l);
    for (const WrittenShape& w : written_) {
      if (w.hash != hash || !SameShape(*w.layout, l)) continue;
      if (w.layout->memberTypes == l.memberTypes) return {LayoutSeen::kWritten, w.id};
      return {LayoutSeen::kDiffers, 0};
    }
    return {LayoutSeen::kFirst, 0};
  }

  // Expects a run of at least 1. A run of 255 still fits the one-byte count; 256 takes the
  // four-byte form.
  void WriteNullRun(std::size_t run) {
    if (run == 1) {
      Record(RecordType::ObjectNull);
    } else if (run < 256) {
      Record(RecordType::ObjectNullMultiple256);
      U8(static_cast<std::uint8_t>(run));
    } else {
      Record(RecordType::ObjectNullMultiple);
      I32(static_cast<std::int32_t>(run));
    }
  }

  void WriteArray(const Node& n, std::int32_t id, int depth) {
    const TypeInfo& e = n.elementType;
    std::uint64_t total = 1;
    for (std::int32_t len : n.lengths) {
      if (len < 0) Fail("negative array length");
      total *= static_cast<std::uint64_t>(len);
    }
    if (n.lengths.empty() || total > 0x7FFFFFFF) Fail("array shape out of range");
    // Lengths 2 and 3 need exactly 6 elements; otherwise a reader would take too few or too many.
    if (n.ElementCount() != total) Fail("array element count does not match its lengths");
    // Only a plain one-dimensional array has the short record forms; the rest spell out shape,
    // rank and element type in a BinaryArray.
    const bool single = n.shape == ArrayShape::Single && n.lengths.size() == 1;
    if (single && e.binaryType == BinaryType::Primitive) {
      Record(RecordType::ArraySinglePrimitive);
      I32(id);
      I32(n.lengths[0]);
      U8(static_cast<std::uint8_t>(e.primitive));
    } else if (single && (e.binaryType == BinaryType::Object || e.binaryType == BinaryType::String)) {
      Record(e.binaryType == BinaryType::Object ? RecordType::ArraySingleObject : RecordType::ArraySingleString);
      I32(id);
      I32(n.lengths[0]);
    } else {
      // Declared before the record begins, because WriteAdditional needs the id in the middle of
      // it.
      if (e.binaryType == BinaryType::Class) Library(e.libraryName);
      Record(RecordType::BinaryArray);
      I32(id);
      U8(static_cast<std::uint8_t>(n.shape));
      I32(static_cast<std::int32_t>(n.lengths.size()));
      for (std::int32_t len : n.lengths) I32(len);
      const bool offset = n.shape == ArrayShape::SingleOffset || n.shape == ArrayShape::JaggedOffset ||
                          n.shape == ArrayShape::RectangularOffset;
      if (offset) {
        if (n.lowerBounds.size() != n.lengths.size()) Fail("array lower bounds do not match its rank");
        for (std::int32_t b : n.lowerBounds) I32(b);
      }
      U8(static_cast<std::uint8_t>(e.binaryType));
      WriteAdditional(e);
    }
    if (e.binaryType == BinaryType::Primitive) {
      const int size = PrimitiveSize(e.primitive);
      // Packed elements are copied as they stand, so they must already be in the stream's byte
      // order. Without packed data or a fixed size, the values are written one by one.
      if (size > 0 && !n.primitiveData.empty()) {
        out_.insert(out_.end(), n.primitiveData.begin(), n.primitiveData.end());
      } else {
        for (const Value& v : n.values) {
          if (v.kind != Value::Kind::Primitive) Fail("a primitive array holds no primitive");
          WritePrimitive(v.primitive, e.primitive);
        }
      }
      return;
    }
    // Neighbouring nulls collapse into one record: three nulls and a reference become a null run
    // of 3 and a MemberReference. Class members get no such runs.
    for (std::size_t i = 0; i < n.values.size();) {
      if (n.values[i].kind == Value::Kind::Null) {
        std::size_t run = 0;
        while (i < n.values.size() && n.values[i].kind == Value::Kind::Null) ++i, ++run;
        WriteNullRun(run);
        continue;
      }
      WriteRecordValue(n.values[i], depth);
      ++i;
    }
  }

  void WriteNode(const Node& n, std::int32_t id, int depth) {
    switch (n.kind) {
      case Node::Kind::Class: WriteClass(n, id, depth); break;
      case Node::Kind::Array: WriteArray(n, id, depth); break;
      case Node::Kind::String:
        Record(RecordType::BinaryObjectString);
        I32(id);
        String(n.text);
        break;
    }
  }

  void WriteAll() {
    Get(g_.rootId);
    Record(RecordType::SerializedStreamHeader);
    I32(1);   // root id
    I32(-1);  // header id
    I32(1);   // major version
    I32(0);   // minor version
    // Class metadata makes most of a stream: room for a record's worth of it per node.
    out_.reserve(4096 + 160 * g_.size());
    ids_.Reserve(g_.size());
    queue_.reserve(g_.size());
    // Must be the first to draw a number, so that the root gets the id 1 already written in the
    // header.
    Reference(g_.rootId);
    // Writing a node may append to the queue, so the loop goes by index and reads the size anew
    // each time; iterators could be invalidated.
    for (std::size_t next = 0; next < queue_.size(); ++next) WriteNode(*queue_[next].node, queue_[next].id, 0);
    Record(RecordType::MessageEnd);
  }

  struct Queued {
    const Node* node;
    std::int32_t id;  // in the stream
  };

  // Must outlive the writer: the queue, the library names and the layout tables all point into it.
  const Graph& g_;
  std::vector<std::uint8_t> out_;
  // The last number given out, shared by libraries, queued nodes and inline nodes.
  std::int32_t counter_ = 0;
  IdIndex ids_;  // graph id -> stream id
  std::vector<Queued> queue_;  // referenced records in the order met, written in that order
  std::vector<std::pair<std::string_view, std::int32_t>> libraries_;
  std::vector<std::pair<const ClassLayout*, LayoutSeen>> seen_;  // open table by address
  std::size_t seenCount_ = 0;
  // The first layout of each shape written in full, with the record that carries it.
  struct WrittenShape {
    std::size_t hash;
    const ClassLayout* layout;
    std::int32_t id;
  };
  std::vector<WrittenShape> written_;
};

}  // namespace

WriteResult WriteStream(const Graph& graph) { return Writer(graph).Run(); }

}  // namespace platform::nrbf
