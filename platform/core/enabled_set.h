// The enabled components of one kind: those whose enable step ran and whose disable step has not
// (so their objects are active in hierarchy), kept as the engine enables and disables them. A
// per-frame system (the render step's cameras and renderers) reads them without searching the
// scenes, in the order a search would give.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/component_cast.h"

namespace platform {

class Component;

class EnabledSet {
 public:
  using Matcher = bool (*)(Component*);
  // The enabled components that `matches` picks, starting with those enabled now. A set lives
  // as long as the process: components may be disabled during static teardown.
  explicit EnabledSet(Matcher matches);
  EnabledSet(const EnabledSet&) = delete;
  EnabledSet& operator=(const EnabledSet&) = delete;

  // The members in FindAllOfType's order (Object::SortInHierarchyOrder), sorted again only
  // after a member came or the hierarchy changed.
  const std::vector<Component*>& InHierarchyOrder();
  // Moves on whenever the list InHierarchyOrder gives may have changed.
  std::uint64_t version() const { return version_; }

  // --- the engine's calls: a component's enable or disable step is about to run, or a
  // component is destroyed before its disable step ran
  static void Enabled(Component* c);
  static void Disabled(Component* c);
  static void Forget(Component* c);

 private:
  void Remove(Component* c);

  Matcher matches_;
  std::vector<Component*> members_;
  bool sorted_ = false;
  std::uint64_t sortedAtHierarchy_ = 0;
  std::uint64_t version_ = 0;
};

// The enabled components of type T, in hierarchy order.
template <class T>
const std::vector<T*>& EnabledOfType() {
  struct Typed {
    EnabledSet set{[](Component* c) { return As<T>(c) != nullptr; }};
    std::vector<T*> list;
    std::uint64_t listAt = ~std::uint64_t{0};
  };
  static Typed& typed = *new Typed();  // never destroyed, like the set itself
  const std::vector<Component*>& members = typed.set.InHierarchyOrder();
  if (typed.listAt != typed.set.version()) {
    typed.list.clear();
    for (Component* c : members) typed.list.push_back(As<T>(c));
    typed.listAt = typed.set.version();
  }
  return typed.list;
}

}  // namespace platform
