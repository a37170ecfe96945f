// Designer fields: every component type declares the values designers set, once, in
// VisitFields. Loading a scene or template, copying an object and by-name lookups all walk
// that one declaration with a FieldVisitor.
//
//   void VisitFields(FieldVisitor& v) override {
//     v.Field("speed", speed);            // numbers, bools, text, vectors, colours, enums
//     v.Field("target", target);          // Handle<Object> / Handle<SomeComponent> in the same tree
//     v.Field("icon", icon);              // std::shared_ptr<Sprite>: a resource by path
//     v.Field("waypoints", waypoints);    // std::vector<...> of any of these
//     v.Field("hit", hitConfig);          // a record type with its own VisitFields(FieldVisitor&)
//     v.Argument(arg);                    // a CallArg: "string", "int" or "float" beside the others
//   }
//
// An enumeration is a whole number in files, or a name once the enumeration declares its names,
// in value order from 0, next to it:
//
//   enum class TextAnchor : int { UpperLeft, UpperCenter, ... };
//   constexpr std::string_view kTextAnchorNames[] = {"UpperLeft", "UpperCenter", ...};
//   constexpr std::span<const std::string_view> EnumNames(TextAnchor) { return kTextAnchorNames; }
//
// A reader assigns only the fields present in its source and leaves the rest as constructed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/core/call_arg.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/resource.h"

namespace platform {

class Object;
class Component;
class FieldVisitor;

template <class T>
concept FieldRecord = requires(T& t, FieldVisitor& v) { t.VisitFields(v); };

// An enumeration that names its values for files (EnumNames, found next to the enumeration).
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
  { EnumNames(e) } -> std::convertible_to<std::span<const std::string_view>>;
};

// A reference to an object or a component inside the same tree, without its static type.
struct RefSlot {
  bool wantsObject = true;                     // Handle<Object> (else a component)
  std::function<Trackable*()> get;             // the current target, or nullptr
  std::function<bool(Trackable*)> set;         // false when the target is of the wrong type
};

// A resource by path, without its static type.
struct ResourceSlot {
  std::type_index kind = typeid(Resource);
  std::function<std::shared_ptr<Resource>()> get;
  std::function<bool(std::shared_ptr<Resource>)> set;  // false when of the wrong kind
};

class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;

  // --- what a visitor implements
  virtual void Field(std::string_view name, bool& v) = 0;
  virtual void Field(std::string_view name, std::int32_t& v) = 0;
  virtual void Field(std::string_view name, std::int64_t& v) = 0;
  virtual void Field(std::string_view name, float& v) = 0;
  virtual void Field(std::string_view name, double& v) = 0;
  virtual void Field(std::string_view name, std::string& v) = 0;
  virtual void Field(std::string_view name, Vec2& v) = 0;
  virtual void Field(std::string_view name, Vec3& v) = 0;
  virtual void Field(std::string_view name, Quat& v) = 0;
  virtual void Field(std::string_view name, Color& v) = 0;
  virtual void Reference(std::string_view name, const RefSlot& slot) = 0;
  virtual void ResourceReference(std::string_view name, const ResourceSlot& slot) = 0;
  // The one optional argument of a call by name, beside the call's other fields: at most one
  // of "string", "int" and "float".
  virtual void Argument(CallArg& arg) = 0;
  // An enumeration's value: `names[i]` names the value i.
  virtual void EnumField(std::string_view name, std::int32_t& v, std::span<const std::string_view> names) = 0;
  // A list: `size` is the current length going in; a reader sets the length it will fill.
  // Elements are then visited in order with the name "". False: the field is absent; skip it.
  virtual bool BeginList(std::string_view name, std::size_t& size) = 0;
  virtual void EndList() = 0;
  // A nested record (or a list element that is a record). False: absent; skip it.
  virtual bool BeginRecord(std::string_view name) = 0;
  virtual void EndRecord() = 0;

  // --- typed conveniences on top
  template <class E>
    requires std::is_enum_v<E>
  void Field(std::string_view name, E& e) {
    auto v = static_cast<std::int32_t>(e);
    if constexpr (NamedEnum<E>) EnumField(name, v, EnumNames(e));
    else Field(name, v);
    e = static_cast<E>(v);
  }

  template <class T>
  void Field(std::string_view name, Handle<T>& h) {
    RefSlot slot;
    slot.wantsObject = std::is_same_v<T, Object>;
    slot.get = [&h]() -> Trackable* {
      T* t = h.get();
      if constexpr (std::is_base_of_v<Trackable, T>) return t;
      else return dynamic_cast<Trackable*>(t);
    };
    slot.set = [&h](Trackable* target) {
      if (!target) {
        h.Reset();
        return true;
      }
      T* t = dynamic_cast<T*>(target);
      if (!t) return false;
      h.Reset(t);
      return true;
    };
    Reference(name, slot);
  }

  template <class T>
    requires std::is_base_of_v<Resource, T>
  void Field(std::string_view name, std::shared_ptr<T>& r) {
    ResourceSlot slot;
    slot.kind = typeid(T);
    slot.get = [&r]() -> std::shared_ptr<Resource> { return r; };
    slot.set = [&r](std::shared_ptr<Resource> value) {
      if (!value) {
        r.reset();
        return true;
      }
      auto t = std::dynamic_pointer_cast<T>(value);
      if (!t) return false;
      r = std::move(t);
      return true;
    };
    ResourceReference(name, slot);
  }

  template <FieldRecord T>
  void Field(std::string_view name, T& record) {
    if (!BeginRecord(name)) return;
    record.VisitFields(*this);
    EndRecord();
  }

  template <class T>
  void Field(std::string_view name, std::vector<T>& list) {
    std::size_t n = list.size();
    if (!BeginList(name, n)) return;
    list.resize(n);
    for (auto& element : list) Field(std::string_view{}, element);
    EndList();
  }
};

}  // namespace platform
