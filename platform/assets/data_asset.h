// Data assets: designer records kept in files of kind "data" ({"kind": "data", "type":
// "HitSfxConfig", "fields": {...}}), built by registered type name and filled through their
// VisitFields. One shared object per path, whether loaded as the base or as its own type.
//
//   class HitSfxConfig : public DataAsset { PLATFORM_DATA_ASSET(HitSfxConfig) ... };  // header
//   PLATFORM_REGISTER_DATA_ASSET(HitSfxConfig)                                          // .cpp
//   auto cfg = Resources::Load<HitSfxConfig>("Configs/HitSfx");
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include "platform/core/fields.h"
#include "platform/core/resource.h"

namespace platform {

class DataAsset : public Resource {
 public:
  virtual void VisitFields(FieldVisitor&) {}
  virtual const char* TypeName() const { return ""; }
};

class DataAssetTypes {
 public:
  using Factory = std::function<std::shared_ptr<DataAsset>()>;
  // Registers the type by name and as a resource kind of its own. Returns true (for a static).
  static bool Register(std::string name, std::type_index type, Factory factory);
  // A new data asset of that type, or nullptr for an unknown name.
  static std::shared_ptr<DataAsset> Create(std::string_view name);
  static bool IsRegistered(std::string_view name);
};

}  // namespace platform

#define PLATFORM_DATA_ASSET(Type) \
 public:                          \
  const char* TypeName() const override { return #Type; }

#define PLATFORM_REGISTER_DATA_ASSET(Type)                                                      \
  namespace {                                                                                   \
  [[maybe_unused]] const bool registered_data_##Type = ::platform::DataAssetTypes::Register(    \
      #Type, typeid(Type), [] { return std::shared_ptr<::platform::DataAsset>(std::make_shared<Type>()); }); \
  }
