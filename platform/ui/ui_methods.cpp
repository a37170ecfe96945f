/*
 * Keeps one process-wide table from a component type and a method name to a handler, and runs
 * calls bound in scene files through it. Add ends in AddAny, which fills the table; Invoke
 * searches it once per component on the target object and then runs what it found.
 */
#include "platform/ui/ui_methods.h"

#include <map>
#include <utility>

#include "platform/core/log.h"
#include "platform/core/object.h"

namespace platform {

namespace {
// Built on first use, so code that registers during static initialization finds a live table.
std::map<std::pair<std::type_index, std::string>, UiMethods::Handler>& Table() {
  static std::map<std::pair<std::type_index, std::string>, UiMethods::Handler> table;
  return table;
}
}  // namespace

void UiCallArg::VisitFields(FieldVisitor& v) {
  v.Field("kind", kind);
  v.Field("int", intValue);
  v.Field("float", floatValue);
  v.Field("string", stringValue);
}

void PersistentCall::VisitFields(FieldVisitor& v) {
  v.Field("target", target);
  v.Field("method", method);
  v.Field("argument", argument);
}

void UiMethods::AddAny(std::type_index type, std::string method, Handler handler) {
  // Registering the same type and name again replaces the earlier handler.
  Table()[{type, std::move(method)}] = std::move(handler);
}

bool UiMethods::Invoke(const PersistentCall& call) {
  Object* target = call.target.get();
  if (!target) {
    Log::Warning("UI call '{}': the target object is missing", call.method);
    return false;
  }
  // Collect first: a handler may add or remove components.
  std::vector<std::pair<Handle<Component>, Handler>> todo;
  for (auto* c : target->GetComponents<Component>()) {
    // typeid(*c) is the dynamic type, so a handler registered for a base class is not found for a
    // derived component.
    auto it = Table().find({std::type_index(typeid(*c)), call.method});
    if (it != Table().end()) todo.emplace_back(Handle<Component>(c), it->second);
  }
  if (todo.empty()) {
    Log::Warning("UI call '{}': nothing on '{}' handles it", call.method, target->name());
    return false;
  }
  // Each handle is resolved just before its call, so a component that an earlier handler removed
  // can be skipped.
  for (auto& [h, fn] : todo)
    if (Component* c = h.get()) fn(*c, call.argument);
  return true;
}

}  // namespace platform
