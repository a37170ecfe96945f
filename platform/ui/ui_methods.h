// Methods that scene files may bind to a button by name: a target object and a method name,
// dispatched through a small registry per component type (like clip events). A call reaches
// every component of the target object whose type registered that name.
//
//   UiMethods::Add<MenuBarController>("PushMenuButton",
//       [](MenuBarController& m, const UiCallArg& a) { m.PushMenuButton(a.intValue); });
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <typeindex>

#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/handle.h"

namespace platform {

class Object;

// The one optional argument a designer sets on a bound call.
struct UiCallArg {
  enum class Kind : int { None, Int, Float, String };
  Kind kind = Kind::None;
  std::int32_t intValue = 0;
  float floatValue = 0;
  std::string stringValue;
  void VisitFields(FieldVisitor& v);
};

// One call set in a scene file: method `method` on the components of `target`.
struct PersistentCall {
  Handle<Object> target;
  std::string method;
  UiCallArg argument;
  void VisitFields(FieldVisitor& v);
};

class UiMethods {
 public:
  using Handler = std::function<void(Component&, const UiCallArg&)>;

  template <class T>
  static void Add(std::string method, std::function<void(T&, const UiCallArg&)> fn) {
    AddAny(typeid(T), std::move(method), [fn = std::move(fn)](Component& c, const UiCallArg& a) {
      fn(static_cast<T&>(c), a);
    });
  }
  static void AddAny(std::type_index type, std::string method, Handler handler);

  // Calls the method on every component of the target that registered it; false (and a
  // warning) when the target is gone or nothing handles the name.
  static bool Invoke(const PersistentCall& call);
};

}  // namespace platform
