// Component types by name, so that scene and template files can name them.
//
//   class Spinner : public Component { PLATFORM_COMPONENT(Spinner) ... };   // in the header
//   PLATFORM_REGISTER_COMPONENT(Spinner)                                      // in the .cpp
//
// PLATFORM_COMPONENT also gives the type its method table (method_table.h).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/method_table.h"

namespace platform {

class ComponentTypes {
 public:
  using Factory = std::function<std::unique_ptr<Component>()>;
  // Returns true so that it can initialise a static.
  static bool Register(std::string name, Factory factory);
  // A new component of that type, or nullptr for an unknown name.
  static std::unique_ptr<Component> Create(std::string_view name);
  static bool IsRegistered(std::string_view name);
  static std::vector<std::string> Names();
};

}  // namespace platform

#define PLATFORM_COMPONENT(Type)                      \
  PLATFORM_METHODS(Type)                              \
 public:                                              \
  const char* TypeName() const override { return #Type; }

// Registration also gives the type its cast id, so lookups never assign one mid-frame.
#define PLATFORM_REGISTER_COMPONENT(Type)                                                     \
  namespace {                                                                                 \
  [[maybe_unused]] const bool registered_##Type = ::platform::ComponentTypes::Register( \
      #Type, [] { return std::unique_ptr<::platform::Component>(new Type()); });              \
  [[maybe_unused]] const std::uint32_t castId_##Type = ::platform::detail::CastTypeId<Type>(); \
  }
