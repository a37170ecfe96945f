// Types reached by name at run time ("IapManager,Assembly-Gamelore"), for parts of the game that
// have no build-time link to each other. A name stands for a type's method table
// (platform/core/method_table.h): its static properties, events and methods, its base's
// included. Every lookup or call answers with a NamedResult; a failure (unknown type or
// member, wrong argument types, no instance, a member that threw) is a value, never a crash.
//
// Registering (in the type's .cpp, the table declared in IapManager::DeclareMethods):
//   [[maybe_unused]] const bool named = NamedTypes::Register<IapManager>("IapManager,Assembly-Gamelore");
// Using:
//   auto inst = NamedTypes::GetStatic("IapManager,Assembly-Gamelore", "Instance");
//   auto r = NamedTypes::Call("IapManager,Assembly-Gamelore", inst.value, "Buy", {std::any(std::string("orb_130"))});
//   if (!r.ok()) ...
//
// Arguments match by exact type (pass std::string, std::int32_t...). An instance is passed as
// T*, Handle<T>, Component* or Handle<Component>; an empty handle counts as no instance.
#pragma once

#include <any>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/method_table.h"

namespace platform {

enum class NamedFailure { None, UnknownType, UnknownMember, WrongArguments, NoInstance, Threw };

struct NamedResult {
  NamedFailure failure = NamedFailure::None;
  std::any value;       // a property's value or a method's return value (empty for void)
  std::string message;  // why it failed

  bool ok() const { return failure == NamedFailure::None; }
};

class NamedType {
 public:
  // The live instance of the type that `value` holds, or nullptr.
  using Unwrap = std::function<Component*(const std::any& value)>;

  NamedType(std::string name, const MethodTable& table, Unwrap unwrap)
      : name_(std::move(name)), table_(&table), unwrap_(std::move(unwrap)) {}
  const std::string& name() const { return name_; }
  const MethodTable& table() const { return *table_; }

  NamedResult GetStatic(std::string_view property) const;
  NamedResult AddHandler(const std::any& instance, std::string_view event, const std::any& handler) const;
  // ok with value true when a handler was taken out, false when none was equal.
  NamedResult RemoveHandler(const std::any& instance, std::string_view event, const std::any& handler) const;
  // `instance` is ignored for a static method.
  NamedResult Call(const std::any& instance, std::string_view method, const std::vector<std::any>& args) const;
  bool HasMethod(std::string_view method, const std::vector<std::type_index>& params) const;
  // The live instance of this type that `value` holds, or nullptr; kept as a Handle<Component>
  // it reads as none once destroyed and can be passed back as the instance of later calls.
  Component* InstanceOf(const std::any& value) const { return unwrap_(value); }
  // Whether `value` holds a live instance of this type.
  bool IsInstance(const std::any& value) const { return unwrap_(value) != nullptr; }

 private:
  NamedResult ChangeHandler(const std::any& instance, std::string_view event, const std::any& handler, bool add) const;

  std::string name_;
  const MethodTable* table_;
  Unwrap unwrap_;
};

class NamedTypes {
 public:
  // Makes T's method table reachable under `name`; true, so that it can initialise a static.
  template <class T>
  static bool Register(std::string name) {
    RegisterErased(std::move(name), MethodTable::For<T>(), [](const std::any& v) -> Component* {
      if constexpr (std::is_base_of_v<Component, T>) {
        if (auto p = std::any_cast<T*>(&v)) return *p;
        if (auto h = std::any_cast<Handle<T>>(&v)) return h->get();
        if (auto c = std::any_cast<Component*>(&v)) return dynamic_cast<T*>(*c);
        if (auto h = std::any_cast<Handle<Component>>(&v)) return dynamic_cast<T*>(h->get());
      }
      return nullptr;
    });
    return true;
  }
  // The registration, or nullptr.
  static const NamedType* Find(std::string_view name);
  // Takes a registration out (tests).
  static void Unregister(std::string_view name);

  // Lookups by type name in one step: an unknown type is UnknownType.
  static NamedResult GetStatic(std::string_view type, std::string_view property);
  static NamedResult AddHandler(std::string_view type, const std::any& instance, std::string_view event, const std::any& handler);
  static NamedResult RemoveHandler(std::string_view type, const std::any& instance, std::string_view event, const std::any& handler);
  static NamedResult Call(std::string_view type, const std::any& instance, std::string_view method, const std::vector<std::any>& args);
  static NamedResult CallStatic(std::string_view type, std::string_view method, const std::vector<std::any>& args) {
    return Call(type, std::any(), method, args);
  }

 private:
  static void RegisterErased(std::string name, const MethodTable& table, NamedType::Unwrap unwrap);
};

}  // namespace platform
