/*
 * Builds and reads object graphs that hold .NET classes, enumerations, arrays and hash maps. Type
 * references supply the qualified names that generic names are put together from, and layouts name
 * a record's members in the order its values are stored. GraphBuilder numbers nodes from one
 * counter and puts them in its graph; a map is built from the bottom up, with comparer, pairs and
 * pair array before the map record that refers to them. A map can be described by two type
 * references or by a prepared MapShape, and both routes look up comparer nodes in the same name
 * table. The readers at the end go the other way, following object ids from a value back to its
 * node.
 */
#include "platform/nrbf/dotnet.h"

#include <fmt/format.h>

#include <algorithm>
#include <mutex>

namespace platform::nrbf {

TypeRef TypeRef::Int32() { return {TypeInfo::Prim(PrimitiveType::Int32), fmt::format("System.Int32, {}", kSystemLibrary)}; }
TypeRef TypeRef::Boolean() { return {TypeInfo::Prim(PrimitiveType::Boolean), fmt::format("System.Boolean, {}", kSystemLibrary)}; }
TypeRef TypeRef::Date() { return {TypeInfo::Prim(PrimitiveType::DateTime), fmt::format("System.DateTime, {}", kSystemLibrary)}; }
TypeRef TypeRef::Class(std::string name, std::string library) {
  // Built before the moves below, which leave both strings without their text.
  std::string q = fmt::format("{}, {}", name, library);
  return {TypeInfo::Class(std::move(name), std::move(library)), std::move(q)};
}

// The number after the backquote is the argument count. Qualified names contain commas themselves,
// so each argument gets its own brackets: a pair of Int32 and Boolean ends in `2[[System.Int32,
// mscorlib, ...],[System.Boolean, mscorlib, ...]].
std::string GenericName(std::string_view base, const std::vector<TypeRef>& args) {
  std::string s = fmt::format("{}`{}[", base, args.size());
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (i > 0) s += ',';
    s += '[';
    s += args[i].qualifiedName;
    s += ']';
  }
  s += ']';
  return s;
}

std::int32_t GraphBuilder::Add(Node&& node) {
  node.id = next_++;
  // Read out before the node is moved into the graph.
  const std::int32_t id = node.id;
  graph_.Add(std::move(node));
  return id;
}

std::shared_ptr<const ClassLayout> MakeLayout(bool system, std::string name, std::string library,
                                              std::vector<std::string> memberNames, std::vector<TypeInfo> memberTypes) {
  auto l = std::make_shared<ClassLayout>();
  l->name.assign(name);
  l->libraryName.assign(library);
  l->isSystem = system;
  l->memberNames.assign(memberNames.begin(), memberNames.end());
  l->memberTypes.assign(memberTypes.begin(), memberTypes.end());
  return l;
}

// Returns the cached layout for this shape or makes one. The key joins the system flag, names and
// member names, such as "false|Foo|Lib|a,b,", and leaves the member types out.
std::shared_ptr<const ClassLayout> GraphBuilder::Layout(bool system, std::string name, std::string library,
                                                        std::vector<std::string> names, std::vector<TypeInfo> types) {
  std::string key = fmt::format("{}|{}|{}|", system, name, library);
  for (const std::string& n : names) key += n + ",";
  auto it = layouts_.find(key);
  // The member types are compared here because the key lacks them. The same names with other types
  // get a new layout that takes over the slot; nodes built earlier still own the old one through
  // their shared pointer.
  if (it != layouts_.end() && std::equal(types.begin(), types.end(), it->second->memberTypes.begin(), it->second->memberTypes.end()))
    return it->second;
  auto l = MakeLayout(system, std::move(name), std::move(library), std::move(names), std::move(types));
  layouts_[key] = l;
  return l;
}

namespace {
// One comparer layout per comparer class, so that every map shape with that key shares it.
std::shared_ptr<const ClassLayout> ComparerLayout(const std::string& name) {
  static std::mutex mutex;
  static auto* made = new std::map<std::string, std::shared_ptr<const ClassLayout>>();  // outlives static users
  std::lock_guard lock(mutex);
  // An unseen name gets an empty slot, which is filled at once. The lock is held until the pointer
  // has been copied for the caller, so shapes can be made on several threads.
  auto& slot = (*made)[name];
  if (!slot) slot = MakeLayout(true, name, {}, {}, {});
  return slot;
}
}  // namespace

// Prepares what AddDictionary needs for this key and value type, so that adding a map formats no
// type names. The comparer comes first because both map layouts use its name as the type of their
// "Comparer" member.
MapShape MapShape::Of(const TypeRef& key, const TypeRef& value, bool keyIsEnum) {
  MapShape s;
  s.key = key;
  s.value = value;
  s.keyIsEnum = keyIsEnum;
  // The comparer is generic over the key alone, so maps with the same key type and different value
  // types get the same layout here.
  s.comparer = ComparerLayout(GenericName(
      keyIsEnum ? "System.Collections.Generic.EnumEqualityComparer" : "System.Collections.Generic.GenericEqualityComparer", {key}));
  const std::string pairName = GenericName("System.Collections.Generic.KeyValuePair", {key, value});
  const std::string mapName = GenericName("System.Collections.Generic.Dictionary", {key, value});
  s.pair = MakeLayout(true, pairName, {}, {"key", "value"}, {key.member, value.member});
  s.pairType = TypeInfo::SystemClass(pairName);
  const TypeInfo i32 = TypeInfo::Prim(PrimitiveType::Int32);
  s.emptyMap = MakeLayout(true, mapName, {}, {"Version", "Comparer", "HashSize"},
                          {i32, TypeInfo::SystemClass(s.comparer->name), i32});
  // Same first three members as the empty map, in the same order, with the pair array last.
  // AddDictionary relies on this order when it fills one value list for either layout.
  s.filledMap = MakeLayout(true, mapName, {}, {"Version", "Comparer", "HashSize", "KeyValuePairs"},
                           {i32, TypeInfo::SystemClass(s.comparer->name), i32, TypeInfo::SystemClass(pairName + "[]")});
  return s;
}

std::int32_t GraphBuilder::AddClass(const std::shared_ptr<const ClassLayout>& layout, std::initializer_list<Value> values) {
  ValueList list = graph_.NewValues(values.size());
  list.assign(values.begin(), values.end());
  return AddClass(layout, std::move(list));
}

// Creates the node in place in the graph and fills it there, instead of building a Node and moving
// it in. Values must follow the order of the layout's member names.
std::int32_t GraphBuilder::AddClass(const std::shared_ptr<const ClassLayout>& layout, ValueList values) {
  const std::int32_t id = next_++;
  Node* n = graph_.Emplace(id);
  n->kind = Node::Kind::Class;
  n->layout = layout;
  n->values = std::move(values);
  return id;
}

std::int32_t GraphBuilder::AddClass(std::string name, std::string library, std::vector<std::string> memberNames,
                                    std::vector<TypeInfo> memberTypes, std::vector<Value> values) {
  Node n;
  n.kind = Node::Kind::Class;
  n.layout = Layout(false, std::move(name), std::move(library), std::move(memberNames), std::move(memberTypes));
  n.values = graph_.NewValues(values.size());
  n.values.assign(values.begin(), values.end());
  return Add(std::move(n));
}

std::int32_t GraphBuilder::AddSystemClass(std::string name, std::vector<std::string> memberNames,
                                          std::vector<TypeInfo> memberTypes, std::vector<Value> values) {
  Node n;
  n.kind = Node::Kind::Class;
  n.layout = Layout(true, std::move(name), {}, std::move(memberNames), std::move(memberTypes));
  n.values = graph_.NewValues(values.size());
  n.values.assign(values.begin(), values.end());
  return Add(std::move(n));
}

// Each element arrives as raw bits in 64 bits, and its lowest bytes are kept, low byte first. A
// two-byte element 0x0102 is stored as 02 01.
std::int32_t GraphBuilder::AddPrimitiveArray(PrimitiveType type, const std::vector<std::uint64_t>& elements) {
  Node n = NewArray(TypeInfo::Prim(type), elements.size());
  const int size = PrimitiveSize(type);
  n.primitiveData = StoreVector<std::uint8_t>(StoreAllocator<std::uint8_t>(graph_.Allocator()));
  n.primitiveData.reserve(elements.size() * static_cast<std::size_t>(size));
  for (std::uint64_t e : elements) {
    for (int b = 0; b < size; ++b) n.primitiveData.push_back(static_cast<std::uint8_t>(e >> (8 * b)));
  }
  return Add(std::move(n));
}

// Returns an array node that has no id and no elements yet; the caller fills it and passes it to
// Add. The type names are copied into the graph's store, so the node does not depend on the
// caller's strings.
Node GraphBuilder::NewArray(const TypeInfo& elementType, std::size_t length) {
  const StoreAllocator<char> store = graph_.Allocator();
  Node n;
  n.kind = Node::Kind::Array;
  n.lengths = StoreVector<std::int32_t>(StoreAllocator<std::int32_t>(store));
  n.lengths.push_back(static_cast<std::int32_t>(length));
  n.elementType = {elementType.binaryType, elementType.primitive, Text(elementType.className, store),
                   Text(elementType.libraryName, store)};
  return n;
}

std::int32_t GraphBuilder::AddArray(const TypeInfo& elementType, ValueList elements) {
  // The length is taken from the list before the next line moves it away.
  Node n = NewArray(elementType, elements.size());
  n.values = std::move(elements);
  return Add(std::move(n));
}

std::int32_t GraphBuilder::AddEnum(std::string_view name, std::string_view library, std::int32_t value) {
  return AddClass(std::string(name), std::string(library), {"value__"}, {TypeInfo::Prim(PrimitiveType::Int32)},
                  {Value::Prim(Primitive::Int32(value))});
}

// The full comparer name is the lookup key, so an enum comparer and a generic comparer for one key
// type are separate nodes.
std::int32_t GraphBuilder::Comparer(const TypeRef& key, bool keyIsEnum) {
  const std::string name = GenericName(
      keyIsEnum ? "System.Collections.Generic.EnumEqualityComparer" : "System.Collections.Generic.GenericEqualityComparer", {key});
  auto it = comparers_.find(name);
  if (it != comparers_.end()) return it->second;
  const std::int32_t id = AddSystemClass(name, {}, {}, {});
  comparers_.emplace(name, id);
  return id;
}

// Zero entries give 0, and 1 to 3 entries give 3. For 8 entries the size goes from 3 to 7 (first
// prime from 6), then to 17 (first prime from 14), where 8 fits.
std::int32_t HashSizeFor(std::size_t entries) {
  // The runtime starts at 3 buckets and on each overflow grows to the smallest prime of at least
  // twice the old size.
  auto isPrime = [](std::int64_t n) {
    if (n < 2) return false;
    // Trial division up to the square root is enough, since a composite number has a divisor no
    // larger than that.
    for (std::int64_t d = 2; d * d <= n; ++d) {
      if (n % d == 0) return false;
    }
    return true;
  };
  if (entries == 0) return 0;
  std::int64_t size = 3;
  while (static_cast<std::int64_t>(entries) > size) {
    std::int64_t next = size * 2;
    while (!isPrime(next)) ++next;
    size = next;
  }
  return static_cast<std::int32_t>(size);
}

// In a fresh builder, a map of two primitive pairs gets these ids: comparer 1, pairs 2 and 3,
// array 4, map 5. Object keys and values must already be in the graph, as the entries carry
// references to them.
std::int32_t GraphBuilder::AddDictionary(const TypeRef& key, const TypeRef& value, bool keyIsEnum,
                                         const std::vector<std::pair<Value, Value>>& entries) {
  const std::int32_t comparer = Comparer(key, keyIsEnum);
  // Copied into a string of its own, because the node pointer from Find is valid only until the
  // next node is added.
  const std::string comparerName(graph_.Find(comparer)->layout->name);
  const std::string pairName = GenericName("System.Collections.Generic.KeyValuePair", {key, value});
  std::vector<std::string> names = {"Version", "Comparer", "HashSize"};
  std::vector<TypeInfo> types = {TypeInfo::Prim(PrimitiveType::Int32), TypeInfo::SystemClass(comparerName),
                                 TypeInfo::Prim(PrimitiveType::Int32)};
  // "Version" is the entry count, as if each entry had been added once, and "HashSize" follows
  // from the same count: 4 entries give 4 and 7.
  std::vector<Value> values = {Value::Prim(Primitive::Int32(static_cast<std::int32_t>(entries.size()))), Value::Ref(comparer),
                               Value::Prim(Primitive::Int32(HashSizeFor(entries.size())))};
  if (!entries.empty()) {
    ValueList pairs = graph_.NewValues(entries.size());
    for (const auto& [k, v] : entries) {
      // Pairs are nodes with ids of their own, but the array holds them as inline values, whereas
      // the comparer and the array are held by reference.
      pairs.push_back(Value::Inline(AddSystemClass(pairName, {"key", "value"}, {key.member, value.member}, {k, v})));
    }
    names.push_back("KeyValuePairs");
    // The member is typed as an array, hence the "[]", while the array node below takes the bare
    // pair name as its element type.
    types.push_back(TypeInfo::SystemClass(pairName + "[]"));
    values.push_back(Value::Ref(AddArray(TypeInfo::SystemClass(pairName), std::move(pairs))));
  }
  return AddSystemClass(GenericName("System.Collections.Generic.Dictionary", {key, value}), std::move(names), std::move(types),
                        std::move(values));
}

// Gives the same members and values as the overload above, but takes the layouts from the shape
// instead of looking them up by name for each pair.
std::int32_t GraphBuilder::AddDictionary(const MapShape& shape, const std::vector<std::pair<Value, Value>>& entries) {
  // The comparer node: one per comparer class in the graph, whichever way the map was made.
  std::int32_t comparer = 0;
  // Compares layout addresses, which is cheaper than a name lookup. This works because comparer
  // layouts are shared per name and kept for the whole process. Ids start at 1, so 0 can stand for
  // "not found".
  for (const auto& [layout, id] : sharedComparers_)
    if (layout == shape.comparer.get()) comparer = id;
  if (comparer == 0) {
    // The other overload may have added this comparer already, under a layout of its own. Looking
    // it up by name keeps one comparer node per class in the graph.
    auto it = comparers_.find(std::string(shape.comparer->name));
    if (it != comparers_.end()) {
      comparer = it->second;
    } else {
      Node n;
      n.kind = Node::Kind::Class;
      n.layout = shape.comparer;
      comparer = Add(std::move(n));
      comparers_.emplace(std::string(shape.comparer->name), comparer);
    }
    // Remembered by address, so the next map with this comparer skips the name lookup. It is
    // reached only after a miss, so a layout is listed once.
    sharedComparers_.emplace_back(shape.comparer.get(), comparer);
  }
  // Room for the largest case, a filled map; an empty map uses three of the four places.
  ValueList values = graph_.NewValues(4);
  values.push_back(Value::Prim(Primitive::Int32(static_cast<std::int32_t>(entries.size()))));
  values.push_back(Value::Ref(comparer));
  values.push_back(Value::Prim(Primitive::Int32(HashSizeFor(entries.size()))));
  if (entries.empty()) return AddClass(shape.emptyMap, std::move(values));
  ValueList pairs = graph_.NewValues(entries.size());
  for (const auto& [k, v] : entries) pairs.push_back(Value::Inline(AddClass(shape.pair, {k, v})));
  values.push_back(Value::Ref(AddArray(shape.pairType, std::move(pairs))));
  return AddClass(shape.filledMap, std::move(values));
}

// Values of any kind other than Object give nullptr, so callers can treat nulls, primitives and
// dangling references with one check.
const Node* Deref(const Graph& graph, const Value& v) {
  if (v.kind != Value::Kind::Object) return nullptr;
  return graph.Find(v.objectId);
}

// Clears the output first. If a later pair is malformed, the pairs read before it remain in the
// list, so the result should be used only on true.
bool ReadDictionary(const Graph& graph, const Node& map, std::vector<std::pair<Value, Value>>& entries, std::string& error) {
  entries.clear();
  // A prefix test, since the type arguments follow the `2 and differ from map to map.
  if (map.kind != Node::Kind::Class || !map.layout || map.layout->name.rfind("System.Collections.Generic.Dictionary`2", 0) != 0) {
    error = "not a hash map";
    return false;
  }
  const Value* pairs = map.Member("KeyValuePairs");
  if (pairs == nullptr || pairs->kind == Value::Kind::Null) return true;
  // A reference to an unknown id and a primitive in this member both come back as nullptr and fail
  // here.
  const Node* array = Deref(graph, *pairs);
  if (array == nullptr || array->kind != Node::Kind::Array || array->IsPrimitiveArray()) {
    error = "map entries are not an array";
    return false;
  }
  entries.reserve(array->values.size());
  // The pairs of a map share one layout: its "key" and "value" are found once.
  const ClassLayout* pairLayout = nullptr;
  std::size_t keyAt = 0, valueAt = 0;
  auto member = [](const Node& n, std::size_t at) { return at < n.values.size() ? &n.values[at] : nullptr; };
  for (const Value& e : array->values) {
    const Node* pair = Deref(graph, e);
    // The member positions are looked up again only when the layout changes, so an array with
    // mixed pair layouts is still read correctly.
    if (pair && pair->kind == Node::Kind::Class && pair->layout && pair->layout.get() != pairLayout) {
      pairLayout = pair->layout.get();
      const auto& names = pairLayout->memberNames;
      // A missing name gives the number of members as its position. For a record with one value
      // per member that is past the end, so the lookup below returns nullptr and the entry is
      // reported as malformed.
      keyAt = static_cast<std::size_t>(std::find(names.begin(), names.end(), "key") - names.begin());
      valueAt = static_cast<std::size_t>(std::find(names.begin(), names.end(), "value") - names.begin());
    }
    const bool known = pair && pair->kind == Node::Kind::Class && pair->layout;
    const Value* k = known ? member(*pair, keyAt) : nullptr;
    const Value* v = known ? member(*pair, valueAt) : nullptr;
    if (k == nullptr || v == nullptr) {
      error = "malformed map entry";
      return false;
    }
    entries.emplace_back(*k, *v);
  }
  return true;
}

// Accepts a bare integer or a record written by AddEnum: a record whose "value__" is 3 gives 3.
// The member must itself be a primitive; a null, an unknown id or a record without the member
// gives false.
bool ReadEnum(const Graph& graph, const Value& v, std::int64_t& out) {
  if (v.kind == Value::Kind::Primitive) return v.primitive.AsInteger(out);
  const Node* n = Deref(graph, v);
  const Value* inner = n ? n->Member("value__") : nullptr;
  return inner != nullptr && inner->kind == Value::Kind::Primitive && inner->primitive.AsInteger(out);
}

}  // namespace platform::nrbf
