/*
 * Loads a material all or nothing: the JSON file fills a new Material field by field, and a single
 * field error discards it.
 */
#include "platform/assets/material.h"

#include "platform/assets/asset_file.h"
#include "platform/assets/asset_kinds.h"
#include "platform/assets/json_fields.h"
#include "platform/core/log.h"

namespace platform {

std::shared_ptr<Resource> LoadMaterialFile(const std::filesystem::path& file, const std::string& path) {
  Json j;
  if (ReadAssetFile(file, "material", j) != AssetFileRead::Ok) return nullptr;
  auto m = std::make_shared<Material>();
  // Set before the fields are visited, so a "name" key in the file replaces it.
  m->name = file.stem().string();
  // No Material field claims "kind", so Finish would report it as unknown.
  j.erase("kind");
  JsonFieldReader reader(j, {});
  m->VisitFields(reader);
  reader.Finish();
  if (!reader.errors().empty()) {
    for (auto& e : reader.errors()) Log::Error("{}: {}", AssetSourceName(file, path), e);
    return nullptr;
  }
  return m;
}

}  // namespace platform
