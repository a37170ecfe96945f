/*
 * Keeps each set's member list in step with the engine's enable and disable steps, and sorts it
 * only when it is read. Sets add themselves to one shared list, through which the static calls
 * reach them.
 */
#include "platform/core/enabled_set.h"

#include <algorithm>

#include "platform/core/object.h"

namespace platform {

namespace {
std::vector<EnabledSet*>& Sets() {
  static auto* sets = new std::vector<EnabledSet*>();  // never destroyed, like the sets
  return *sets;
}
}  // namespace

EnabledSet::EnabledSet(Matcher matches) : matches_(matches) {
  for (Component* c : Object::FindAllOfType<Component>())
    if (c->isActiveAndEnabled() && matches_(c)) members_.push_back(c);
  Sets().push_back(this);
}

const std::vector<Component*>& EnabledSet::InHierarchyOrder() {
  if (!sorted_ || sortedAtHierarchy_ != Object::HierarchyVersion()) {
    Object::SortInHierarchyOrder(members_);
    sorted_ = true;
    sortedAtHierarchy_ = Object::HierarchyVersion();
    ++version_;
  }
  return members_;
}

void EnabledSet::Remove(Component* c) {
  // In place, so that what was in order stays so.
  auto it = std::find(members_.begin(), members_.end(), c);
  if (it == members_.end()) return;
  members_.erase(it);
  ++version_;
}

void EnabledSet::Enabled(Component* c) {
  for (EnabledSet* s : Sets())
    if (s->matches_(c)) {
      s->members_.push_back(c);
      // Appended at the end, so the order is restored at the next read.
      s->sorted_ = false;
      ++s->version_;
    }
}

void EnabledSet::Disabled(Component* c) {
  for (EnabledSet* s : Sets())
    if (s->matches_(c)) s->Remove(c);
}

void EnabledSet::Forget(Component* c) {
  // The matcher is not asked: this runs from the base destructor, where the derived type it would
  // test for is gone.
  for (EnabledSet* s : Sets()) s->Remove(c);
}

}  // namespace platform
