/*
 * Implements a graph of records as an array of nodes plus an index from id to position. The two
 * grow together, and the index is asked first, so a taken id is refused before the array changes.
 * Lists, text and class layouts made through the graph draw on one store, created on first demand,
 * so Reserve must come earlier to set the size of its first block. Copying rebuilds the nodes
 * without that store; moving hands over nodes and store together.
 */
#include "platform/nrbf/graph.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace platform::nrbf {

int PrimitiveSize(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Boolean: case PrimitiveType::Byte: case PrimitiveType::SByte: return 1;
    case PrimitiveType::Int16: case PrimitiveType::UInt16: return 2;
    case PrimitiveType::Int32: case PrimitiveType::UInt32: case PrimitiveType::Single: return 4;
    case PrimitiveType::Int64: case PrimitiveType::UInt64: case PrimitiveType::Double:
    case PrimitiveType::TimeSpan: case PrimitiveType::DateTime: return 8;
    default: return 0;
  }
}

int Utf8SequenceLength(std::uint8_t lead) {
  // Only the high bits of the lead count: 0xE2 masks to 0xE0 and gives 3. Continuation bytes, 0x80
  // to 0xBF, fit no case and give 0.
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 0;
}

bool IsValidPrimitive(PrimitiveType type) {
  return PrimitiveSize(type) > 0 || type == PrimitiveType::Char || type == PrimitiveType::Decimal;
}

Primitive Primitive::Double(double v) {
  std::uint64_t b;
  std::memcpy(&b, &v, 8);
  return {PrimitiveType::Double, b};
}

Primitive Primitive::Single(float v) {
  std::uint32_t b;
  std::memcpy(&b, &v, 4);
  return {PrimitiveType::Single, b};
}

bool Primitive::AsInteger(std::int64_t& out) const {
  switch (type) {
    case PrimitiveType::Byte: case PrimitiveType::UInt16: case PrimitiveType::UInt32:
    case PrimitiveType::UInt64: out = static_cast<std::int64_t>(bits); return true;
    // The bits are zero-extended, so a signed type is cut to its own width first to get its sign
    // back: Int16 -2 is held as 0xFFFE and comes out as -2.
    case PrimitiveType::SByte: out = static_cast<std::int8_t>(bits); return true;
    case PrimitiveType::Int16: out = static_cast<std::int16_t>(bits); return true;
    case PrimitiveType::Int32: out = static_cast<std::int32_t>(bits); return true;
    case PrimitiveType::Int64: out = static_cast<std::int64_t>(bits); return true;
    default: return false;
  }
}

double Primitive::AsDouble() const {
  if (type == PrimitiveType::Single) return AsSingle();
  double d;
  std::memcpy(&d, &bits, 8);
  return d;
}

float Primitive::AsSingle() const {
  const std::uint32_t b = static_cast<std::uint32_t>(bits);
  float f;
  std::memcpy(&f, &b, 4);
  return f;
}

const Value* Node::Member(std::string_view name) const {
  if (kind != Kind::Class || !layout) return nullptr;
  for (std::size_t i = 0; i < layout->memberNames.size() && i < values.size(); ++i) {
    if (layout->memberNames[i] == name) return &values[i];
  }
  return nullptr;
}

const TypeInfo* Node::MemberType(std::string_view name) const {
  if (kind != Kind::Class || !layout || !layout->hasTypes) return nullptr;
  for (std::size_t i = 0; i < layout->memberNames.size() && i < layout->memberTypes.size(); ++i) {
    if (layout->memberNames[i] == name) return &layout->memberTypes[i];
  }
  return nullptr;
}

std::size_t Node::ElementCount() const {
  if (IsPrimitiveArray()) {
    const int size = PrimitiveSize(elementType.primitive);
    return size > 0 ? primitiveData.size() / static_cast<std::size_t>(size) : values.size();
  }
  return values.size();
}

Value Node::Element(std::size_t i) const {
  if (IsPrimitiveArray() && PrimitiveSize(elementType.primitive) > 0) {
    const std::size_t size = static_cast<std::size_t>(PrimitiveSize(elementType.primitive));
    Primitive p;
    p.type = elementType.primitive;
    // Lowest byte first: an Int16 packed as 0x2C 0x01 gives 0x012C, which is 300. The caller keeps
    // i below ElementCount; no bound is checked here.
    for (std::size_t b = 0; b < size; ++b) p.bits |= std::uint64_t{primitiveData[i * size + b]} << (8 * b);
    return Value::Prim(std::move(p));
  }
  return values[i];
}

const Node* Graph::Find(std::int32_t id) const {
  const std::uint32_t at = index_.Find(id);
  return at == IdIndex::kNone ? nullptr : &nodes_[at];
}

Node* Graph::Find(std::int32_t id) {
  const std::uint32_t at = index_.Find(id);
  return at == IdIndex::kNone ? nullptr : &nodes_[at];
}

bool Graph::Add(Node&& node) {
  // The size before the push is the position the node will get. On a refusal the node passed in is
  // left unmoved.
  if (!index_.Insert(node.id, static_cast<std::uint32_t>(nodes_.size()))) return false;
  nodes_.push_back(std::move(node));
  return true;
}

Node* Graph::Emplace(std::int32_t id) {
  if (!index_.Insert(id, static_cast<std::uint32_t>(nodes_.size()))) return nullptr;
  Node& n = nodes_.emplace_back();
  n.id = id;
  return &n;
}

Primitive Graph::AddDecimal(std::string_view text) {
  decimals_.emplace_back(text);
  return {PrimitiveType::Decimal, decimals_.size() - 1};
}

const std::string* Graph::DecimalText(const Primitive& decimal) const {
  if (decimal.type != PrimitiveType::Decimal || decimal.bits >= decimals_.size()) return nullptr;
  return &decimals_[static_cast<std::size_t>(decimal.bits)];
}

Graph::Graph() = default;

Graph::Graph(const Graph& other) : Graph() {
  rootId = other.rootId;
  decimals_ = other.decimals_;
  nodes_.reserve(other.nodes_.size());
  // Add gives each node its old position and fills the new index. The decimals are copied whole,
  // so the numbers held in Decimal values still match.
  for (const Node& n : other.nodes_) Add(Node(n));
}

Graph& Graph::operator=(const Graph& other) {
  if (this != &other) {
    // Copied before anything here changes: if the copy throws, this graph keeps its contents.
    Graph copy(other);
    Swap(copy);
  }
  return *this;
}

// The nodes left here go before the store that holds their lists.
Graph& Graph::operator=(Graph&& other) noexcept {
  // Swapping leaves the old contents in `taken`, whose members are destroyed in reverse order.
  // Assigning member by member would replace the store first, while the old nodes still use it.
  Graph taken(std::move(other));
  Swap(taken);
  return *this;
}

void Graph::Swap(Graph& other) noexcept {
  std::swap(rootId, other.rootId);
  std::swap(store_, other.store_);
  std::swap(storeBytes_, other.storeBytes_);
  std::swap(nodes_, other.nodes_);
  std::swap(index_, other.index_);
  std::swap(decimals_, other.decimals_);
}

void Graph::Reserve(std::size_t nodes, std::size_t storeBytes) {
  nodes_.reserve(nodes);
  index_.Reserve(nodes);
  storeBytes_ = std::max(storeBytes_, storeBytes);
}

StoreAllocator<char> Graph::Allocator() {
  if (!store_) store_ = std::make_shared<Store>(storeBytes_);
  return StoreAllocator<char>(store_.get());
}

ValueList Graph::NewValues(std::size_t n) {
  ValueList list{StoreAllocator<Value>(Allocator())};
  list.reserve(n);
  return list;
}

std::shared_ptr<ClassLayout> Graph::NewLayout() {
  // Makes the store if there is none yet, so it has to run before store_ is used directly below.
  const StoreAllocator<char> store = Allocator();
  void* at = store_->Allocate(sizeof(ClassLayout), alignof(ClassLayout));
  // The store lets go of its memory whole and never destroys what it holds: everything in the
  // layout is kept in the store too.
  return std::shared_ptr<ClassLayout>(store_, ::new (at) ClassLayout(store));
}

}  // namespace platform::nrbf
