// Type tests on components without a dynamic_cast per call. Every component type gets a dense id
// (registered types when they register, others when first attached); the answer to "is a
// component of type A also a B, and where is its B part" is worked out once per pair of types
// and then read from a table.
//
//   if (auto* button = As<Button>(component)) ...
//
// Main thread only, like the rest of the object model.
#pragma once

#include <cstdint>
#include <typeinfo>
#include <type_traits>
#include <vector>

namespace platform {

class Component;

namespace detail {

// The casts from one dynamic type: for each asked-for type id, the byte offset of that part
// within the object, kCastNone when the object is not one, kCastUnknown when not asked yet.
struct ComponentCasts {
  static constexpr std::int32_t kCastUnknown = INT32_MIN;
  static constexpr std::int32_t kCastNone = INT32_MIN + 1;
  std::vector<std::int32_t> offsets;
};

std::uint32_t NextCastTypeId();
// The cast table of a dynamic type (one per type, kept for the whole run).
ComponentCasts* CastsFor(const std::type_info& type);
void RecordCast(ComponentCasts& casts, std::uint32_t target, std::int32_t offset);

template <class T>
std::uint32_t CastTypeId() {
  static const std::uint32_t id = NextCastTypeId();
  return id;
}

ComponentCasts* CastsOf(const Component* c);

}  // namespace detail

// The component as a T, or nullptr when it is none.
template <class T, class C>
  requires std::is_base_of_v<Component, C>
T* As(C* c) {
  if constexpr (std::is_base_of_v<T, C>) {
    return c;
  } else {
    if (!c) return nullptr;
    detail::ComponentCasts* casts = detail::CastsOf(c);
    const std::uint32_t id = detail::CastTypeId<T>();
    if (id < casts->offsets.size()) {
      const std::int32_t off = casts->offsets[id];
      if (off == detail::ComponentCasts::kCastNone) return nullptr;
      if (off != detail::ComponentCasts::kCastUnknown)
        return reinterpret_cast<T*>(reinterpret_cast<char*>(const_cast<std::remove_const_t<C>*>(c)) + off);
    }
    // First time for this pair of types: ask the language once and remember the answer.
    T* t = dynamic_cast<T*>(const_cast<std::remove_const_t<C>*>(c));
    detail::RecordCast(*casts, id,
                       t ? static_cast<std::int32_t>(reinterpret_cast<char*>(t) -
                                                      reinterpret_cast<char*>(const_cast<std::remove_const_t<C>*>(c)))
                         : detail::ComponentCasts::kCastNone);
    return t;
  }
}

}  // namespace platform
