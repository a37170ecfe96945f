/*
 * Hands out the dense ids of component types and keeps one offset table per dynamic type, which As
 * fills through RecordCast and then reads.
 */
#include "platform/core/component_cast.h"

#include <atomic>
#include <memory>
#include <typeindex>
#include <unordered_map>

namespace platform::detail {

namespace {
std::atomic<std::uint32_t> g_nextTypeId{0};

std::unordered_map<std::type_index, std::unique_ptr<ComponentCasts>>& Tables() {
  static auto* tables = new std::unordered_map<std::type_index, std::unique_ptr<ComponentCasts>>();  // outlives static users
  return *tables;
}
}  // namespace

std::uint32_t NextCastTypeId() { return g_nextTypeId++; }

ComponentCasts* CastsFor(const std::type_info& type) {
  auto& slot = Tables()[std::type_index(type)];
  if (!slot) slot = std::make_unique<ComponentCasts>();
  return slot.get();
}

void RecordCast(ComponentCasts& casts, std::uint32_t target, std::int32_t offset) {
  // Skipped ids are filled in as unknown: recording id 5 in an empty table makes six entries, and
  // 0 to 4 are worked out when asked for.
  if (casts.offsets.size() <= target) casts.offsets.resize(target + 1, ComponentCasts::kCastUnknown);
  casts.offsets[target] = offset;
}

}  // namespace platform::detail
