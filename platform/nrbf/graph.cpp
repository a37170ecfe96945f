/*
 * Looks up the nodes of a decoded graph by id and turns raw bits into typed values. Graph stores a
 * node in a vector and its position in an IdIndex, so Find goes from id to position to node. Node
 * pairs values with the names in its shared layout by index, while fixed-size primitive arrays
 * stay as packed bytes until Element unpacks one. PrimitiveSize decides which of the two array
 * storages applies, for ElementCount and Element alike.
 */
#include "platform/nrbf/graph.h"

#include <cstring>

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

bool IsValidPrimitive(PrimitiveType type) {
  return PrimitiveSize(type) > 0 || type == PrimitiveType::Char || type == PrimitiveType::Decimal;
}

Primitive Primitive::Double(double v) {
  std::uint64_t b;
  std::memcpy(&b, &v, 8);
  return {PrimitiveType::Double, b, {}};
}

// Going through a 32-bit integer leaves the upper half of bits zero, which AsSingle relies on when
// it narrows back.
Primitive Primitive::Single(float v) {
  std::uint32_t b;
  std::memcpy(&b, &v, 4);
  return {PrimitiveType::Single, b, {}};
}

// The bits are zero-extended, so signed types narrow first to recover their sign: 0xFF gives -1 as
// SByte but 255 as Byte. On false, out is left untouched.
bool Primitive::AsInteger(std::int64_t& out) const {
  switch (type) {
    case PrimitiveType::Byte: case PrimitiveType::UInt16: case PrimitiveType::UInt32:
    case PrimitiveType::UInt64: out = static_cast<std::int64_t>(bits); return true;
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

// Linear scan where the first match wins; stopping at the shorter list keeps a node with fewer
// values than names in range.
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

// The caller keeps i below ElementCount, as nothing is checked here. Bytes are joined lowest
// first: for UInt16 data 01 00 34 12, element 1 starts at byte 2 and gives 0x1234.
Value Node::Element(std::size_t i) const {
  if (IsPrimitiveArray() && PrimitiveSize(elementType.primitive) > 0) {
    const std::size_t size = static_cast<std::size_t>(PrimitiveSize(elementType.primitive));
    Primitive p;
    p.type = elementType.primitive;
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
  // The index takes the position the node is about to get, so this must precede push_back. A taken
  // id returns before the move, leaving both nodes_ and the caller's node unchanged.
  if (!index_.Insert(node.id, static_cast<std::uint32_t>(nodes_.size()))) return false;
  nodes_.push_back(std::move(node));
  return true;
}

void Graph::Reserve(std::size_t nodes) {
  nodes_.reserve(nodes);
  index_.Reserve(nodes);
}

}  // namespace platform::nrbf
