/*
 * Carries out a call stored as data: the target is resolved, the components whose method table
 * answers to the handler name and argument kind are gathered, and only then are the methods run. A
 * missing target or an empty match is logged and returns false.
 */
#include "platform/ui/persistent_call.h"

#include <utility>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/method_table.h"
#include "platform/core/object.h"

namespace platform {

void PersistentCall::VisitFields(FieldVisitor& v) {
  v.Field("target", target);
  v.Field("handler", handler);
  v.Argument(arg);
}

bool PersistentCall::Invoke() const {
  Object* o = target.get();
  if (!o) {
    Log::Warning("UI call '{}': the target object is missing", handler);
    return false;
  }
  // Collect first: a method may add or remove components.
  std::vector<std::pair<Handle<Component>, const MethodTable::MethodEntry*>> todo;
  for (auto* c : o->GetComponents<Component>())
    if (const auto* m = c->methods().FindFileCall(handler, arg.kind)) todo.emplace_back(Handle<Component>(c), m);
  if (todo.empty()) {
    Log::Warning("UI call '{}': nothing on '{}' handles it", handler, o->name());
    return false;
  }
  for (auto& [h, m] : todo) {
    // A mismatch only warns; the call below is still made.
    if (m->takes != CallArg::Kind::None && m->takes != arg.kind)
      Log::Warning("UI call '{}' on '{}' carries an argument of another kind than the method takes", handler, o->name());
    // The handle is resolved again because an earlier call may have destroyed this component,
    // which is then skipped.
    if (Component* c = h.get()) m->fileCall(*c, arg);
  }
  return true;
}

}  // namespace platform
