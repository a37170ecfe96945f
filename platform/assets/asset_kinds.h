// The resource kinds the platform reads itself, registered when Resources is first used (so
// no static initialiser has to survive the link).
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/core/resource.h"

namespace platform {

struct BuiltInKind {
  std::type_index kind;
  std::vector<std::string> extensions;
  std::shared_ptr<Resource> (*loader)(const std::filesystem::path& file, const std::string& path);
};

std::vector<BuiltInKind> BuiltInAssetKinds();

// The loaders, one per kind (in the kind's own .cpp).
std::shared_ptr<Resource> LoadTemplateFile(const std::filesystem::path& file, const std::string& path);
std::shared_ptr<Resource> LoadSceneFile(const std::filesystem::path& file, const std::string& path);
std::shared_ptr<Resource> LoadMaterialFile(const std::filesystem::path& file, const std::string& path);
std::shared_ptr<Resource> LoadDataAssetFile(const std::filesystem::path& file, const std::string& path);

}  // namespace platform
