// The object graph of an MS-NRBF stream ("binary formatter" remoting format): class records,
// arrays and strings keyed by object id, with member values that are primitives, nulls or
// references to other records. The reader fills one; the writer takes one and renumbers it.
#pragma once

#include <cstdint>
#include <memory>
#include <memory_resource>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/nrbf/id_index.h"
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

// The declared type of a member or of array elements.
struct TypeInfo {
  BinaryType binaryType = BinaryType::Object;
  PrimitiveType primitive = PrimitiveType::Int32;  // for Primitive and PrimitiveArray
  std::string className;                           // for SystemClass and Class
  std::string libraryName;                         // for Class: the library's display name

  static TypeInfo Prim(PrimitiveType p) { return {BinaryType::Primitive, p, {}, {}}; }
  static TypeInfo SystemClass(std::string name) { return {BinaryType::SystemClass, PrimitiveType::Int32, std::move(name), {}}; }
  static TypeInfo Class(std::string name, std::string library) {
    return {BinaryType::Class, PrimitiveType::Int32, std::move(name), std::move(library)};
  }
  static TypeInfo PrimArray(PrimitiveType p) { return {BinaryType::PrimitiveArray, p, {}, {}}; }
  friend bool operator==(const TypeInfo&, const TypeInfo&) = default;
};

// A primitive value: fixed-size types in `bits` (little-endian value, zero-extended; Boolean 0 or
// 1, floats by their bit pattern, DateTime as its raw 64-bit word); Char (UTF-8) and Decimal
// (its invariant text) in `text`.
struct Primitive {
  PrimitiveType type = PrimitiveType::Int32;
  std::uint64_t bits = 0;
  std::string text;

  static Primitive Int32(std::int32_t v) { return {PrimitiveType::Int32, static_cast<std::uint32_t>(v), {}}; }
  static Primitive Boolean(bool v) { return {PrimitiveType::Boolean, v ? 1u : 0u, {}}; }
  static Primitive Double(double v);
  static Primitive Single(float v);
  static Primitive Date(DateTime t) { return {PrimitiveType::DateTime, t.ToBinaryRaw(), {}}; }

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
  std::string name;
  std::string libraryName;  // empty for a system class
  bool isSystem = false;
  bool hasTypes = true;     // false for the ClassWithMembers forms, whose values are all records
  std::vector<std::string> memberNames;
  std::vector<TypeInfo> memberTypes;  // one per member when hasTypes
};

// Takes memory from a graph's store, or from the heap when made without one. A list that is moved
// takes its store along; a copy lives on the heap.
template <class T>
class StoreAllocator {
 public:
  using value_type = T;
  using propagate_on_container_move_assignment = std::true_type;
  using propagate_on_container_swap = std::true_type;

  StoreAllocator() = default;
  explicit StoreAllocator(std::pmr::memory_resource* store) : store_(store) {}
  template <class U>
  StoreAllocator(const StoreAllocator<U>& other) : store_(other.store()) {}

  T* allocate(std::size_t n) {
    return store_ ? static_cast<T*>(store_->allocate(n * sizeof(T), alignof(T))) : std::allocator<T>().allocate(n);
  }
  void deallocate(T* p, std::size_t n) {
    if (store_) store_->deallocate(p, n * sizeof(T), alignof(T));
    else std::allocator<T>().deallocate(p, n);
  }
  StoreAllocator select_on_container_copy_construction() const { return {}; }
  std::pmr::memory_resource* store() const { return store_; }
  friend bool operator==(const StoreAllocator& a, const StoreAllocator& b) { return a.store_ == b.store_; }

 private:
  std::pmr::memory_resource* store_ = nullptr;
};

// The values of one record. A graph keeps the lists of its records in one store of its own, let go
// of with the graph in one piece (Graph::NewValues).
using ValueList = std::vector<Value, StoreAllocator<Value>>;

struct Node {
  enum class Kind : std::uint8_t { Class, Array, String };
  Kind kind = Kind::Class;
  std::int32_t id = 0;

  // Class
  std::shared_ptr<const ClassLayout> layout;
  ValueList values;  // class members in layout order; or the elements of a non-primitive array

  // Array
  ArrayShape shape = ArrayShape::Single;
  std::vector<std::int32_t> lengths;      // one per dimension
  std::vector<std::int32_t> lowerBounds;  // one per dimension for the offset shapes, else empty
  TypeInfo elementType;
  // Elements of a fixed-size primitive array, packed (elementType.binaryType Primitive).
  std::vector<std::uint8_t> primitiveData;

  // String
  std::string text;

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
  // A copy keeps its value lists on the heap.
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
  std::size_t size() const { return nodes_.size(); }
  // Every node, in the order added.
  const std::vector<Node>& nodes() const { return nodes_; }
  // Room for that many nodes, and for about that many values in the graph's store.
  void Reserve(std::size_t nodes, std::size_t values = 0);
  // An empty list in this graph's store with room for n values: the values of a node to add.
  ValueList NewValues(std::size_t n);

 private:
  void Swap(Graph& other) noexcept;

  // Made at the first NewValues; declared first, so that the nodes whose lists it holds go first.
  std::unique_ptr<std::pmr::monotonic_buffer_resource> store_;
  std::size_t storeBytes_ = 0;  // the size of its first block, when Reserve was told
  std::vector<Node> nodes_;
  IdIndex index_;  // id -> position in nodes_
};

}  // namespace platform::nrbf
