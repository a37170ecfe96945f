// Types reached by name at run time ("IapManager,Assembly-Gamelore"): named static
// properties, events and methods, for parts of the game that have no build-time link to each
// other. Every lookup or call answers with a NamedResult; a failure (unknown type or member,
// wrong argument types, no instance, a member that threw) is a value, never a crash.
//
// Registering (in the type's .cpp):
//   [[maybe_unused]] const bool named = [] {
//     NamedTypes::Define<IapManager>("IapManager,Assembly-Gamelore")
//         .StaticProperty("Instance", [] { return std::any(IapManager::Instance); })  // a Handle<IapManager>
//         .Event("PurchaseFailed", &IapManager::PurchaseFailed)     // Event<std::string, std::string>
//         .Method("Buy", &IapManager::Buy);                          // void Buy(const std::string&)
//     return true;
//   }();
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
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/handle.h"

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
  using Unwrap = std::function<void*(const std::any&)>;

  NamedType(std::string name, Unwrap unwrap) : name_(std::move(name)), unwrap_(std::move(unwrap)) {}
  const std::string& name() const { return name_; }

  // --- registration
  NamedType& StaticProperty(std::string name, std::function<std::any()> get);

  template <class T, class... A>
  NamedType& Event(std::string name, platform::Event<A...> T::*member) {
    EventEntry e;
    e.handlerType = typeid(Delegate<A...>);
    e.change = [member](void* self, const std::any& handler, bool add) -> bool {
      auto& ev = static_cast<T*>(self)->*member;
      const auto& d = std::any_cast<const Delegate<A...>&>(handler);
      if (add) {
        ev.Add(d);
        return true;
      }
      return ev.Remove(d);
    };
    events_[std::move(name)] = std::move(e);
    return *this;
  }

  template <class T, class R, class... A>
  NamedType& Method(std::string name, R (T::*method)(A...)) {
    return AddMethod(std::move(name), false, Params<A...>(), [method](void* self, const std::vector<std::any>& args) {
      return Invoke<R, A...>([&](auto&&... a) -> R { return (static_cast<T*>(self)->*method)(a...); }, args);
    });
  }

  template <class R, class... A>
  NamedType& StaticMethod(std::string name, R (*fn)(A...)) {
    return AddMethod(std::move(name), true, Params<A...>(), [fn](void*, const std::vector<std::any>& args) {
      return Invoke<R, A...>([&](auto&&... a) -> R { return fn(a...); }, args);
    });
  }

  // --- use
  NamedResult GetStatic(std::string_view property) const;
  NamedResult AddHandler(const std::any& instance, std::string_view event, const std::any& handler) const;
  // ok with value true when a handler was taken out, false when none was equal.
  NamedResult RemoveHandler(const std::any& instance, std::string_view event, const std::any& handler) const;
  // `instance` is ignored for a static method.
  NamedResult Call(const std::any& instance, std::string_view method, const std::vector<std::any>& args) const;
  bool HasMethod(std::string_view method, const std::vector<std::type_index>& params) const;
  // Whether `value` holds a live instance of this type.
  bool IsInstance(const std::any& value) const { return unwrap_(value) != nullptr; }

 private:
  using Body = std::function<std::any(void* self, const std::vector<std::any>& args)>;
  struct EventEntry {
    std::type_index handlerType = typeid(void);
    std::function<bool(void*, const std::any&, bool add)> change;
  };
  struct MethodEntry {
    bool isStatic;
    std::vector<std::type_index> params;
    Body body;
  };

  template <class... A>
  static std::vector<std::type_index> Params() {
    return {std::type_index(typeid(std::decay_t<A>))...};
  }
  template <class R, class... A, class F, std::size_t... I>
  static std::any InvokeAt(F&& f, const std::vector<std::any>& args, std::index_sequence<I...>) {
    if constexpr (std::is_void_v<R>) {
      f(std::any_cast<const std::decay_t<A>&>(args[I])...);
      return {};
    } else {
      return std::any(f(std::any_cast<const std::decay_t<A>&>(args[I])...));
    }
  }
  template <class R, class... A, class F>
  static std::any Invoke(F&& f, const std::vector<std::any>& args) {
    return InvokeAt<R, A...>(std::forward<F>(f), args, std::index_sequence_for<A...>{});
  }

  NamedType& AddMethod(std::string name, bool isStatic, std::vector<std::type_index> params, Body body);
  NamedResult ChangeHandler(const std::any& instance, std::string_view event, const std::any& handler, bool add) const;

  std::string name_;
  Unwrap unwrap_;
  std::map<std::string, std::function<std::any()>, std::less<>> statics_;
  std::map<std::string, EventEntry, std::less<>> events_;
  std::map<std::string, std::vector<MethodEntry>, std::less<>> methods_;
};

class NamedTypes {
 public:
  // Registers (or returns the registration of) a type under `name`; T is the instance type.
  template <class T>
  static NamedType& Define(std::string name) {
    return DefineErased(std::move(name), [](const std::any& v) -> void* {
      if (auto p = std::any_cast<T*>(&v)) return *p;
      if (auto h = std::any_cast<Handle<T>>(&v)) return h->get();
      if constexpr (std::is_base_of_v<Component, T>) {
        if (auto c = std::any_cast<Component*>(&v)) return dynamic_cast<T*>(*c);
        if (auto h = std::any_cast<Handle<Component>>(&v)) return dynamic_cast<T*>(h->get());
      }
      return nullptr;
    });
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
  static NamedType& DefineErased(std::string name, NamedType::Unwrap unwrap);
};

}  // namespace platform
