// The object graph of an MS-NRBF stream ("binary formatter" remoting format): class records,
// arrays and strings keyed by object id, with member values that are primitives, nulls or
// references to other records. The reader fills one; the writer takes one and renumbers it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/nrbf/id_index.h"
#include "platform/nrbf/store.h"
#include "platform/system/date_time.h"

namespace platform::nrbf {

// PrimitiveTypeEnumeration of the format.
enum class PrimitiveType : std::uint8_t {
  Boolean = 1, Byte = 2, Char = 3, Decimal = 5, Double = 6, Int16 = 7, Int32 = 8, Int64 = 9,
  SByte = 10, Single = 11, TimeSpan = 12, DateTime = 13, UInt16 = 14, UInt32 = 15, UInt64 = 16,
  Null = 17, String = 18,
};

// BinaryTypeEnumeration: how a member or an array element is typed.
enum class BinaryType : std::uint8_t {
  Primitive = 0, String = 1, Object = 2, SystemClass = 3, Class = 4, ObjectArray = 5,
  StringArray = 6, PrimitiveArray = 7,
};

// BinaryArrayTypeEnumeration.
enum class ArrayShape : std::uint8_t {
  Single = 0, Jagged = 1, Rectangular = 2, SingleOffset = 3, JaggedOffset = 4, RectangularOffset = 5,
};

// Bytes of a fixed-size primitive, 0 for Char, Decimal, Null and String (variable or invalid).
int PrimitiveSize(PrimitiveType type);
bool IsValidPrimitive(PrimitiveType type);

// Text and lists that a graph keeps in its store (the reader's graphs do), or on the heap.
using Text = std::basic_string<char, std::char_traits<char>, StoreAllocator<char>>;
template <class T>
using StoreVector = std::vector<T, StoreAllocator<T>>;

// The declared type of a member or of array elements.
struct TypeInfo {
  BinaryType binaryType = BinaryType::Object;
  PrimitiveType primitive = PrimitiveType::Int32;  // for Primitive and PrimitiveArray
  Text className;                                  // for SystemClass and Class
  Text libraryName;                                // for Class: the library's display name

  static TypeInfo Prim(PrimitiveType p) { return {BinaryType::Primitive, p, {}, {}}; }
  static TypeInfo SystemClass(std::string_view name) { return {BinaryType::SystemClass, PrimitiveType::Int32, Text(name), {}}; }
  static TypeInfo Class(std::string_view name, std::string_view library) {
    return {BinaryType::Class, PrimitiveType::Int32, Text(name), Text(library)};
  }
  static TypeInfo PrimArray(PrimitiveType p) { return {BinaryType::PrimitiveArray, p, {}, {}}; }
  friend bool operator==(const TypeInfo&, const TypeInfo&) = default;
};

// Bytes of the UTF-8 sequence that starts with `lead`; 0 for a byte that starts none.
int Utf8SequenceLength(std::uint8_t lead);

// A primitive value, all in `bits`: fixed-size types as their little-endian value, zero-extended
// (Boolean 0 or 1, floats by their bit pattern, DateTime as its raw 64-bit word); Char as its UTF-8
// bytes, the first one lowest; Decimal as the number of its invariant text in its graph
// (Graph::DecimalText).
struct Primitive {
  PrimitiveType type = PrimitiveType::Int32;
  std::uint64_t bits = 0;

  static Primitive Int32(std::int32_t v) { return {PrimitiveType::Int32, static_cast<std::uint32_t>(v)}; }
  static Primitive Boolean(bool v) { return {PrimitiveType::Boolean, v ? 1u : 0u}; }
  static Primitive Double(double v);
  static Primitive Single(float v);
  static Primitive Date(DateTime t) { return {PrimitiveType::DateTime, t.ToBinaryRaw()}; }

  // Signed value of any integer type (Byte..UInt64, Boolean excluded); false for other types.
  bool AsInteger(std::int64_t& out) const;
  double AsDouble() const;  // Double or Single
  float AsSingle() const;   // Single
  DateTime AsDate() const { return DateTime::FromBinaryRaw(bits); }
};

// A member value or an array element.
struct Value {
  enum class Kind : std::uint8_t { Null, Primitive, Object };
  Kind kind = Kind::Null;
  // Object: the record was written inline at this place rather than referenced by id. The reader
  // reports it as found; the writer writes the record inline when set (enumerations, pairs).
  bool isInline = false;
  std::int32_t objectId = 0;  // Object: the id of the record
  Primitive primitive;        // Primitive

  static Value Null() { return {}; }
  static Value Prim(Primitive p) { Value v; v.kind = Kind::Primitive; v.primitive = std::move(p); return v; }
  static Value Ref(std::int32_t id) { Value v; v.kind = Kind::Object; v.objectId = id; return v; }
  static Value Inline(std::int32_t id) { Value v = Ref(id); v.isInline = true; return v; }
};

// The shape of a class: name, library and members. Shared by every record that reuses it.
struct ClassLayout {
  ClassLayout() = default;
  // Empty, its text and lists to be kept in `store`.
  explicit ClassLayout(const StoreAllocator<char>& store)
      : name(store), libraryName(store), memberNames(StoreAllocator<Text>(store)), memberTypes(StoreAllocator<TypeInfo>(store)) {}

  Text name;
  Text libraryName;  // empty for a system class
  bool isSystem = false;
  bool hasTypes = true;     // false for the ClassWithMembers forms, whose values are all records
  StoreVector<Text> memberNames;
  StoreVector<TypeInfo> memberTypes;  // one per member when hasTypes
};

// The values of one record. A graph keeps the lists of its records in one store of its own, let go
// of with the graph in one piece (Graph::NewValues).
using ValueList = std::vector<Value, StoreAllocator<Value>>;

// A record. Its lists and text may sit in its graph's store: a node moved out of its graph must
// not outlive it (a copy may).
struct Node {
  enum class Kind : std::uint8_t { Class, Array, String };
  Kind kind = Kind::Class;
  std::int32_t id = 0;

  // Class
  std::shared_ptr<const ClassLayout> layout;
  ValueList values;  // class members in layout order; or the elements of a non-primitive array

  // Array
  ArrayShape shape = ArrayShape::Single;
  StoreVector<std::int32_t> lengths;      // one per dimension
  StoreVector<std::int32_t> lowerBounds;  // one per dimension for the offset shapes, else empty
  TypeInfo elementType;
  // Elements of a fixed-size primitive array, packed (elementType.binaryType Primitive).
  StoreVector<std::uint8_t> primitiveData;

  // String
  Text text;

  // Class: the value of a member by name, or nullptr.
  const Value* Member(std::string_view name) const;
  const TypeInfo* MemberType(std::string_view name) const;
  // Array: element count and the i-th element (primitive arrays are unpacked on the fly).
  std::size_t ElementCount() const;
  Value Element(std::size_t i) const;
  bool IsPrimitiveArray() const { return kind == Kind::Array && elementType.binaryType == BinaryType::Primitive; }
};

// The nodes sit in one array in the order added; a pointer from Find stays valid until the next Add.
class Graph {
 public:
  Graph();
  // A copy keeps its nodes' lists and text on the heap; class layouts are shared.
  Graph(const Graph& other);
  Graph& operator=(const Graph& other);
  Graph(Graph&& other) noexcept = default;
  Graph& operator=(Graph&& other) noexcept;

  std::int32_t rootId = 0;

  const Node* Find(std::int32_t id) const;
  Node* Find(std::int32_t id);
  const Node* Root() const { return Find(rootId); }
  // Adds a node under its id; false when the id is taken.
  bool Add(Node&& node);
  // Adds an empty node under `id` and returns it to fill in (valid until the next Add); nullptr
  // when the id is taken.
  Node* Emplace(std::int32_t id);
  // Keeps the text of a Decimal; returns the primitive that stands for it in this graph.
  Primitive AddDecimal(std::string_view text);
  // The text of a Decimal of this graph; nullptr for one it does not hold.
  const std::string* DecimalText(const Primitive& decimal) const;
  std::size_t size() const { return nodes_.size(); }
  // Every node, in the order added.
  const std::vector<Node>& nodes() const { return nodes_; }
  // Room for that many nodes, and the size of the first block of the graph's store (when it has
  // none yet).
  void Reserve(std::size_t nodes, std::size_t storeBytes = 0);
  // An empty list in this graph's store with room for n values: the values of a node to add.
  ValueList NewValues(std::size_t n);
  // What takes memory from this graph's store, for the text and lists of a node to add.
  StoreAllocator<char> Allocator();
  // A class layout kept in this graph's store, empty, to fill in; whoever keeps the layout keeps
  // the store.
  std::shared_ptr<ClassLayout> NewLayout();

 private:
  void Swap(Graph& other) noexcept;

  // Made when first asked for; declared first, so that the nodes whose lists it holds go first.
  std::shared_ptr<Store> store_;
  std::size_t storeBytes_ = 0;  // the size of its first block, when Reserve was told
  std::vector<Node> nodes_;
  IdIndex index_;  // id -> position in nodes_
  std::vector<std::string> decimals_;
};

}  // namespace platform::nrbf
