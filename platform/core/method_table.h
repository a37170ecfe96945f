// Methods reached by name. Clip events, the calls a scene file sets on a button and the by-name
// registry (platform/assets/named_types.h) all read one table per component type.
//
// Declaring: a type declares its table once, next to its fields, as a static function. A
// derived type starts from its base's table, adds to it, and replaces a base entry by declaring
// the same name (and parameters) again; a type that declares nothing has its base's table.
// PLATFORM_COMPONENT(T) (component_types.h) makes the table reachable from a Component&;
// a type that is never named in files writes PLATFORM_METHODS(T) instead.
//
//   class CharPosAnimEvent : public Component {
//     PLATFORM_COMPONENT(CharPosAnimEvent)
//    public:
//     void VisitFields(FieldVisitor& v) override;
//     static void DeclareMethods(MethodTable& m) {
//       Component::DeclareMethods(m);                          // the base's entries first
//       m.Method("CamShake", &CharPosAnimEvent::CamShake);     // void CamShake()
//       m.Method("ShowCombo", &CharPosAnimEvent::ShowCombo);   // void ShowCombo(int32_t)
//       m.Method("MeleeAttack", &CharPosAnimEvent::MeleeAttack);  // void MeleeAttack(const std::string&)
//     }
//   };
//
// Calls from files (clip events, button calls) reach instance methods that take nothing or one
// text (std::string, const std::string&, std::string_view), int32_t or float; the file gives at
// most one argument: {"method": "MeleeAttack", "string": "RP|40|NR"} ("int": 3, "float": 1.5).
// An argument of another kind than the method takes passes that type's empty value ("", 0, 0.0);
// the caller reports it.
//
// Calls by name (named_types.h) reach every entry, with std::any arguments of exactly the
// parameter types; static members too:
//
//     m.StaticProperty("Instance", &IapManager::Instance);     // a static variable, read as std::any
//     m.Event("PurchaseFailed", &IapManager::PurchaseFailed);  // an Event<std::string, std::string> member
//     m.Method("Buy", &IapManager::Buy);                       // void Buy(const std::string&)
//     m.StaticMethod("PlayGold", &ResourceFlyEffect::PlayGold);
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/core/call_arg.h"
#include "platform/core/event.h"

namespace platform {

class Component;

class MethodTable {
 public:
  using Body = std::function<std::any(Component* self, const std::vector<std::any>& args)>;
  using FileBody = std::function<void(Component& self, const CallArg& arg)>;

  struct MethodEntry {
    bool isStatic = false;
    std::vector<std::type_index> params;
    Body call;                                  // the by-name call
    FileBody fileCall;                          // empty when files cannot call it
    CallArg::Kind takes = CallArg::Kind::None;  // the argument kind fileCall reads
  };
  struct EventEntry {
    std::type_index handlerType = typeid(void);
    std::function<bool(Component* self, const std::any& handler, bool add)> change;
  };

  // T's table, built once from T::DeclareMethods.
  template <class T>
  static const MethodTable& For() {
    static const MethodTable table = [] {
      MethodTable t;
      T::DeclareMethods(t);
      return t;
    }();
    return table;
  }

  // --- declaring
  template <class T, class R, class... A>
  MethodTable& Method(std::string name, R (T::*method)(A...)) {
    static_assert(std::is_base_of_v<Component, T>, "instance methods live on components");
    MethodEntry e;
    e.params = Params<A...>();
    e.call = [method](Component* self, const std::vector<std::any>& args) {
      return Invoke<R, A...>([&](auto&&... a) -> R { return (static_cast<T*>(self)->*method)(a...); }, args);
    };
    if constexpr (sizeof...(A) <= 1) MakeFileCall<T, A...>(e, method, 0);
    return Add(std::move(name), std::move(e));
  }
  template <class T, class R, class... A>
  MethodTable& Method(std::string name, R (T::*method)(A...) const) {
    static_assert(std::is_base_of_v<Component, T>, "instance methods live on components");
    MethodEntry e;
    e.params = Params<A...>();
    e.call = [method](Component* self, const std::vector<std::any>& args) {
      return Invoke<R, A...>([&](auto&&... a) -> R { return (static_cast<const T*>(self)->*method)(a...); }, args);
    };
    if constexpr (sizeof...(A) <= 1) MakeFileCall<T, A...>(e, method, 0);
    return Add(std::move(name), std::move(e));
  }

  // A call with nothing to pass, written as a function of the component; it adapts a method
  // whose own parameters files cannot give:
  //   m.Method<AdcoveAdsManager>("TryShowRewarded", [](AdcoveAdsManager& a) { a.TryShowRewarded(nullptr, nullptr); });
  template <class T, class F>
    requires std::is_invocable_v<F&, T&>
  MethodTable& Method(std::string name, F fn) {
    static_assert(std::is_base_of_v<Component, T>, "instance methods live on components");
    MethodEntry e;
    e.call = [fn](Component* self, const std::vector<std::any>&) {
      fn(*static_cast<T*>(self));
      return std::any();
    };
    e.fileCall = [fn](Component& c, const CallArg&) { fn(static_cast<T&>(c)); };
    return Add(std::move(name), std::move(e));
  }

  template <class R, class... A>
  MethodTable& StaticMethod(std::string name, R (*fn)(A...)) {
    MethodEntry e;
    e.isStatic = true;
    e.params = Params<A...>();
    e.call = [fn](Component*, const std::vector<std::any>& args) {
      return Invoke<R, A...>([&](auto&&... a) -> R { return fn(a...); }, args);
    };
    return Add(std::move(name), std::move(e));
  }

  // A static property read through a getter, or straight from a static variable.
  MethodTable& StaticProperty(std::string name, std::function<std::any()> get);
  template <class V>
    requires(!std::is_function_v<V>)
  MethodTable& StaticProperty(std::string name, V* variable) {
    return StaticProperty(std::move(name), std::function<std::any()>([variable] { return std::any(*variable); }));
  }

  template <class T, class... A>
  MethodTable& Event(std::string name, platform::Event<A...> T::*member) {
    static_assert(std::is_base_of_v<Component, T>, "events live on components");
    EventEntry e;
    e.handlerType = typeid(Delegate<A...>);
    e.change = [member](Component* self, const std::any& handler, bool add) -> bool {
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

  // --- finding (nullptr when absent)
  // The instance method that a file call of `name` with an argument of `kind` reaches: the
  // overload taking that kind, else the first one files can call.
  const MethodEntry* FindFileCall(std::string_view name, CallArg::Kind kind) const;
  // Every overload of `name`, in declaration order.
  const std::vector<MethodEntry>* FindMethods(std::string_view name) const;
  const std::function<std::any()>* FindStaticProperty(std::string_view name) const;
  const EventEntry* FindEvent(std::string_view name) const;

 private:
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

  // Fills the file call when the method takes nothing, or one text, int32_t or float.
  template <class T, class M>
  static void MakeFileCall(MethodEntry& e, M method, int) {
    e.takes = CallArg::Kind::None;
    e.fileCall = [method](Component& c, const CallArg&) { (static_cast<T&>(c).*method)(); };
  }
  template <class T, class A, class M>
  static void MakeFileCall(MethodEntry& e, M method, int) {
    using D = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view>) {
      e.takes = CallArg::Kind::Text;
      e.fileCall = [method](Component& c, const CallArg& a) {
        static const std::string empty;
        (static_cast<T&>(c).*method)(a.kind == CallArg::Kind::Text ? a.text : empty);
      };
    } else if constexpr (std::is_same_v<D, std::int32_t>) {
      e.takes = CallArg::Kind::Int;
      e.fileCall = [method](Component& c, const CallArg& a) {
        (static_cast<T&>(c).*method)(a.kind == CallArg::Kind::Int ? a.intValue : 0);
      };
    } else if constexpr (std::is_same_v<D, float>) {
      e.takes = CallArg::Kind::Float;
      e.fileCall = [method](Component& c, const CallArg& a) {
        (static_cast<T&>(c).*method)(a.kind == CallArg::Kind::Float ? a.floatValue : 0.0f);
      };
    }
  }

  MethodTable& Add(std::string name, MethodEntry entry);

  std::map<std::string, std::vector<MethodEntry>, std::less<>> methods_;
  std::map<std::string, std::function<std::any()>, std::less<>> statics_;
  std::map<std::string, EventEntry, std::less<>> events_;
};

}  // namespace platform

// Makes T's table (T::DeclareMethods) the one a Component& of type T answers with.
#define PLATFORM_METHODS(Type) \
 public:                       \
  const ::platform::MethodTable& methods() const override { return ::platform::MethodTable::For<Type>(); }
