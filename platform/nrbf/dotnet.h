// The system types of the runtime as they appear in a stream: type names, the generic hash map
// (Dictionary`2) with its serialisation contract ("Version", "Comparer", "HashSize",
// "KeyValuePairs"), enumerations as records with one "value__" member, and a builder that hands
// out graph ids and shares class layouts.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/nrbf/graph.h"

namespace platform::nrbf {

// The display name of the runtime's core library.
inline constexpr std::string_view kSystemLibrary =
    "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

// A type as a member type and by its assembly-qualified name ("System.Int32, mscorlib, ...").
struct TypeRef {
  TypeInfo member;
  std::string qualifiedName;

  static TypeRef Int32();
  static TypeRef Boolean();
  static TypeRef Date();
  // A class (or enumeration) of a library, referenced by id or written inline.
  static TypeRef Class(std::string name, std::string library);
};

// "Base`N[[A],[B]]" of the generic type Base and its arguments.
std::string GenericName(std::string_view base, const std::vector<TypeRef>& args);

// A class layout made once and shared by every record of that class (the writer then finds what
// it wrote for the class by its address).
std::shared_ptr<const ClassLayout> MakeLayout(bool system, std::string name, std::string library,
                                              std::vector<std::string> memberNames, std::vector<TypeInfo> memberTypes);

// The layouts of one kind of hash map (key and value types), made once: the map with and
// without entries, its pairs and its comparer. Shapes with the same comparer share its layout.
struct MapShape {
  TypeRef key;
  TypeRef value;
  bool keyIsEnum = false;
  std::shared_ptr<const ClassLayout> emptyMap;   // no "KeyValuePairs"
  std::shared_ptr<const ClassLayout> filledMap;
  std::shared_ptr<const ClassLayout> pair;
  std::shared_ptr<const ClassLayout> comparer;
  TypeInfo pairType;  // the pairs array's element type

  static MapShape Of(const TypeRef& key, const TypeRef& value, bool keyIsEnum);
};

// Builds graphs for the writer: numbers nodes from 1 and reuses one layout per class shape.
class GraphBuilder {
 public:
  GraphBuilder() = default;
  // Room for about that many nodes.
  explicit GraphBuilder(std::size_t nodes) { graph_.Reserve(nodes, nodes * 2 * sizeof(Value) + 4096); }
  // A class node of a shared layout; returns its id. The values go to the graph's store.
  std::int32_t AddClass(const std::shared_ptr<const ClassLayout>& layout, std::initializer_list<Value> values);
  std::int32_t AddClass(const std::shared_ptr<const ClassLayout>& layout, ValueList values);
  // An empty list in the graph's store with room for n values, to fill and pass to AddClass or AddArray.
  ValueList NewValues(std::size_t n) { return graph_.NewValues(n); }
  // A class node; returns its id. The layout is shared with earlier nodes of the same shape.
  std::int32_t AddClass(std::string name, std::string library, std::vector<std::string> memberNames,
                        std::vector<TypeInfo> memberTypes, std::vector<Value> values);
  std::int32_t AddSystemClass(std::string name, std::vector<std::string> memberNames,
                              std::vector<TypeInfo> memberTypes, std::vector<Value> values);
  // A one-dimensional array of fixed-size primitives.
  std::int32_t AddPrimitiveArray(PrimitiveType type, const std::vector<std::uint64_t>& elements);
  // A one-dimensional array of records or nulls (BinaryArray, or ArraySingleObject/String).
  std::int32_t AddArray(const TypeInfo& elementType, ValueList elements);
  // An enumeration value: a record of the enum's class with one Int32 "value__". Write it inline.
  std::int32_t AddEnum(std::string_view name, std::string_view library, std::int32_t value);
  // The default equality comparer of a key type, one per comparer class: later calls return the
  // same node, so every map with that key type shares it.
  std::int32_t Comparer(const TypeRef& key, bool keyIsEnum);
  // A hash map with its entries in enumeration order. A map with no entries is written with
  // "HashSize" 0 and no "KeyValuePairs", as a map that never held one.
  std::int32_t AddDictionary(const TypeRef& key, const TypeRef& value, bool keyIsEnum,
                             const std::vector<std::pair<Value, Value>>& entries);
  std::int32_t AddDictionary(const MapShape& shape, const std::vector<std::pair<Value, Value>>& entries);

  void SetRoot(std::int32_t id) { graph_.rootId = id; }
  // A node added earlier, to fill in (valid until the next Add).
  Node* Find(std::int32_t id) { return graph_.Find(id); }
  Graph Take() { return std::move(graph_); }

 private:
  std::int32_t Add(Node&& node);
  // An array node of that length, its type and lengths kept in the graph's store.
  Node NewArray(const TypeInfo& elementType, std::size_t length);
  std::shared_ptr<const ClassLayout> Layout(bool system, std::string name, std::string library,
                                            std::vector<std::string> names, std::vector<TypeInfo> types);

  Graph graph_;
  std::int32_t next_ = 1;
  std::map<std::string, std::shared_ptr<const ClassLayout>> layouts_;
  std::map<std::string, std::int32_t> comparers_;
  std::vector<std::pair<const ClassLayout*, std::int32_t>> sharedComparers_;
};

// The bucket count a map of that many entries has when filled by adding one at a time.
std::int32_t HashSizeFor(std::size_t entries);

// Reading: the entries of a hash map node in stream order. A map without "KeyValuePairs" (or with
// a null one) is empty. Fails (false, with the reason) when the node is not a map or a pair is
// malformed.
bool ReadDictionary(const Graph& graph, const Node& map, std::vector<std::pair<Value, Value>>& entries,
                    std::string& error);

// The node a value refers to, or nullptr for a null, a primitive or an unknown id.
const Node* Deref(const Graph& graph, const Value& v);

// An enumeration's number: a record with an integer "value__", or an integer primitive.
bool ReadEnum(const Graph& graph, const Value& v, std::int64_t& out);

}  // namespace platform::nrbf
