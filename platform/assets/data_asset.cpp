/*
 * Loads data assets from JSON and keeps the registry of their types. The loader checks the file's
 * keys, creates an asset from its "type" name and lets the asset's VisitFields pull values from a
 * JsonFieldReader; an error there discards the asset. Registration ties the name to a factory and
 * sends loads by the concrete type through the DataAsset kind. A type must be registered before a
 * file that names it is loaded.
 */
#include "platform/assets/data_asset.h"

#include <set>

#include "platform/assets/asset_file.h"
#include "platform/assets/asset_kinds.h"
#include "platform/assets/json_fields.h"
#include "platform/assets/resources.h"
#include "platform/core/factory_registry.h"
#include "platform/core/log.h"

namespace platform {

namespace {

// Built on the first call, so registrations made by static initialisers find it ready in whatever
// order they run.
FactoryRegistry<DataAssetTypes::Factory>& Registry() {
  static auto* r = new FactoryRegistry<DataAssetTypes::Factory>();  // outlives every static user
  return *r;
}

// Paths being read on this thread: a data asset that names itself through its fields would
// otherwise load forever.
thread_local std::set<std::string> t_loading;

}  // namespace

std::shared_ptr<Resource> LoadDataAssetFile(const std::filesystem::path& file, const std::string& path) {
  Json j;
  if (ReadAssetFile(file, "data", j) != AssetFileRead::Ok) return nullptr;
  const std::string source = AssetSourceName(file, path);
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (it.key() != "kind" && it.key() != "type" && it.key() != "fields") {
      Log::Error("{}: unknown key '{}'", source, it.key());
      return nullptr;
    }
  }
  if (!j.contains("type") || !j["type"].is_string()) {
    Log::Error("{}: a data asset needs a \"type\" string", source);
    return nullptr;
  }
  const std::string type = j["type"].get<std::string>();
  auto asset = DataAssetTypes::Create(type);
  if (!asset) {
    Log::Error("{}: unknown data asset type '{}'", source, type);
    return nullptr;
  }
  // Nothing between here and the erase may return early: the path would stay marked, and later
  // loads of it on this thread would be refused.
  if (!t_loading.insert(path).second) {
    Log::Error("{}: the data asset refers to itself while loading", source);
    return nullptr;
  }
  // Without "fields" the asset keeps its type's defaults. The reader points into this object, so
  // it has to be a local that outlives the reader.
  const Json fields = j.contains("fields") ? j["fields"] : Json::object();
  JsonReadHooks hooks;
  hooks.resource = [](const Json& v, const ResourceSlot& slot) -> std::string {
    if (v.is_null()) {
      slot.set(nullptr);
      return {};
    }
    if (!v.is_string()) return std::string("expected null or a resource path, got ") + JsonTypeName(v);
    auto r = Resources::LoadAny(v.get<std::string>(), slot.kind);
    if (!r) return "resource \"" + v.get<std::string>() + "\" not found";
    if (!slot.set(r)) return "resource \"" + v.get<std::string>() + "\" is not of the field's kind";
    return {};
  };
  JsonFieldReader reader(fields, hooks);
  asset->VisitFields(reader);
  // Has to run before the errors are looked at, as it adds the ones for keys in "fields" that the
  // asset never asked for.
  reader.Finish();
  t_loading.erase(path);
  if (!reader.errors().empty()) {
    for (auto& e : reader.errors()) Log::Error("{}: {}", source, e);
    return nullptr;
  }
  return asset;
}

bool DataAssetTypes::Register(std::string name, std::type_index type, Factory factory) {
  Registry().Register(std::move(name), std::move(factory));
  // Loading as the own type goes through the base kind, so both share one object per path.
  // (Load<T> drops one of another type.)
  Resources::RegisterKind(type, {"json"}, [](const std::filesystem::path&, const std::string& path) {
    return Resources::LoadAny(path, typeid(DataAsset));
  });
  return true;
}

std::shared_ptr<DataAsset> DataAssetTypes::Create(std::string_view name) {
  Factory f = Registry().Find(name);
  return f ? f() : nullptr;
}

bool DataAssetTypes::IsRegistered(std::string_view name) { return Registry().Contains(name); }

}  // namespace platform

