/*
 * Keeps a process-wide map from names to method tables and runs their members by name. A call
 * finds the type under the lock, then, with the lock released, finds the member, checks argument
 * types, unwraps the instance if one is needed and runs the member inside a try block. Each of
 * these steps has its own failure value, so a caller can tell a missing type from a missing member
 * or a throw.
 */
#include "platform/assets/named_types.h"

#include <exception>
#include <map>
#include <memory>
#include <mutex>

namespace platform {

namespace {

// Created on first use, so static initialisers in other source files can register in whatever
// order they run. It is never deleted, so it also stays usable during static destruction.
// `std::less<>` lets a string_view be looked up without building a string.
std::map<std::string, std::unique_ptr<NamedType>, std::less<>>& Registry() {
  static auto* r = new std::map<std::string, std::unique_ptr<NamedType>, std::less<>>();
  return *r;
}
// Guards the map alone; members of a NamedType run without it.
std::mutex& Mutex() {
  static std::mutex m;
  return m;
}

NamedResult Fail(NamedFailure f, std::string message) { return NamedResult{f, {}, std::move(message)}; }

std::string TypeList(const std::vector<std::any>& args) {
  std::string s;
  // The names come from the compiler's type_info, so their spelling differs between platforms.
  for (auto& a : args) s += (s.empty() ? "" : ", ") + std::string(a.type().name());
  return s;
}

}  // namespace

NamedResult NamedType::GetStatic(std::string_view property) const {
  const auto* get = table_->FindStaticProperty(property);
  if (!get) return Fail(NamedFailure::UnknownMember, name_ + " has no static property '" + std::string(property) + "'");
  try {
    return NamedResult{NamedFailure::None, (*get)(), {}};
  } catch (const std::exception& e) {
    return Fail(NamedFailure::Threw, name_ + "." + std::string(property) + " threw: " + e.what());
  } catch (...) {
    return Fail(NamedFailure::Threw, name_ + "." + std::string(property) + " threw");
  }
}

NamedResult NamedType::ChangeHandler(const std::any& instance, std::string_view event, const std::any& handler, bool add) const {
  const auto* entry = table_->FindEvent(event);
  if (!entry) return Fail(NamedFailure::UnknownMember, name_ + " has no event '" + std::string(event) + "'");
  // Checked before the instance, so a wrong handler type is reported even when there is no
  // instance either.
  if (std::type_index(handler.type()) != entry->handlerType)
    return Fail(NamedFailure::WrongArguments, name_ + "." + std::string(event) + ": the handler has the wrong type");
  Component* self = unwrap_(instance);
  if (!self) return Fail(NamedFailure::NoInstance, name_ + "." + std::string(event) + ": no instance");
  try {
    bool changed = entry->change(self, handler, add);
    // Adding leaves the value empty, like a void method; removing stores whether a handler was
    // taken out.
    return NamedResult{NamedFailure::None, add ? std::any() : std::any(changed), {}};
  } catch (const std::exception& e) {
    return Fail(NamedFailure::Threw, name_ + "." + std::string(event) + " threw: " + e.what());
  } catch (...) {
    // Catches thrown values that aren't std::exception and so carry no text.
    return Fail(NamedFailure::Threw, name_ + "." + std::string(event) + " threw");
  }
}

NamedResult NamedType::AddHandler(const std::any& instance, std::string_view event, const std::any& handler) const {
  return ChangeHandler(instance, event, handler, true);
}

NamedResult NamedType::RemoveHandler(const std::any& instance, std::string_view event, const std::any& handler) const {
  return ChangeHandler(instance, event, handler, false);
}

NamedResult NamedType::Call(const std::any& instance, std::string_view method, const std::vector<std::any>& args) const {
  const auto* overloads = table_->FindMethods(method);
  if (!overloads) return Fail(NamedFailure::UnknownMember, name_ + " has no method '" + std::string(method) + "'");
  const MethodTable::MethodEntry* found = nullptr;
  for (auto& m : *overloads) {
    // The first overload with the same count and the same exact types wins. Nothing is converted:
    // an std::int32_t argument doesn't match an std::int64_t parameter.
    if (m.params.size() != args.size()) continue;
    bool match = true;
    for (size_t i = 0; i < args.size() && match; ++i) match = m.params[i] == std::type_index(args[i].type());
    if (match) {
      found = &m;
      break;
    }
  }
  const std::string what = name_ + "." + std::string(method);
  if (!found) return Fail(NamedFailure::WrongArguments, what + " takes no arguments (" + TypeList(args) + ")");
  Component* self = nullptr;
  // A static method never reaches the unwrap and is called with a null self, which is why
  // CallStatic can pass an empty instance.
  if (!found->isStatic) {
    self = unwrap_(instance);
    if (!self) return Fail(NamedFailure::NoInstance, what + ": no instance");
  }
  try {
    return NamedResult{NamedFailure::None, found->call(self, args), {}};
  } catch (const std::exception& e) {
    return Fail(NamedFailure::Threw, what + " threw: " + e.what());
  } catch (...) {
    return Fail(NamedFailure::Threw, what + " threw");
  }
}

// Compares the whole parameter list, order included, and needs no instance; static and instance
// methods both count.
bool NamedType::HasMethod(std::string_view method, const std::vector<std::type_index>& params) const {
  const auto* overloads = table_->FindMethods(method);
  if (!overloads) return false;
  for (auto& m : *overloads)
    if (m.params == params) return true;
  return false;
}

void NamedTypes::RegisterErased(std::string name, const MethodTable& table, NamedType::Unwrap unwrap) {
  std::lock_guard lock(Mutex());
  // Indexing creates an empty slot for a new name. Registering the same table again keeps the
  // existing object, so pointers from Find stay valid. A different table replaces the object and
  // destroys the old one, which leaves earlier pointers dangling.
  auto& slot = Registry()[name];
  if (!slot || &slot->table() != &table) slot = std::make_unique<NamedType>(name, table, std::move(unwrap));
}

// The lock ends on return, so the pointer is good only until the name is unregistered or
// registered with another table.
const NamedType* NamedTypes::Find(std::string_view name) {
  std::lock_guard lock(Mutex());
  auto it = Registry().find(name);
  return it == Registry().end() ? nullptr : it->second.get();
}

void NamedTypes::Unregister(std::string_view name) {
  std::lock_guard lock(Mutex());
  auto it = Registry().find(name);
  // Destroys the NamedType too, so no pointer to it may be used afterwards.
  if (it != Registry().end()) Registry().erase(it);
}

namespace {
NamedResult Unknown(std::string_view type) { return Fail(NamedFailure::UnknownType, "no type named '" + std::string(type) + "'"); }
}  // namespace

NamedResult NamedTypes::GetStatic(std::string_view type, std::string_view property) {
  // Find has released the mutex by the time the property is read. The mutex isn't recursive, so
  // holding it here would block a getter that looks up another name.
  auto* t = Find(type);
  return t ? t->GetStatic(property) : Unknown(type);
}

NamedResult NamedTypes::AddHandler(std::string_view type, const std::any& instance, std::string_view event, const std::any& handler) {
  auto* t = Find(type);
  return t ? t->AddHandler(instance, event, handler) : Unknown(type);
}

NamedResult NamedTypes::RemoveHandler(std::string_view type, const std::any& instance, std::string_view event, const std::any& handler) {
  auto* t = Find(type);
  return t ? t->RemoveHandler(instance, event, handler) : Unknown(type);
}

NamedResult NamedTypes::Call(std::string_view type, const std::any& instance, std::string_view method, const std::vector<std::any>& args) {
  auto* t = Find(type);
  return t ? t->Call(instance, method, args) : Unknown(type);
}

}  // namespace platform
