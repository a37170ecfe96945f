// Resources by path: Load<T>("Datas/BuffData") finds the file under the assets root whose path
// without extension matches and whose extension a loader of T accepts. One shared object per
// path and kind; none (nullptr) when missing or unreadable.
//
// A kind registers once which extensions it reads and how (RegisterKind). Text is built in.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/core/resource.h"

namespace platform {

class Resources {
 public:
  // Reads the file at `file` (a real path) into a new resource, or nullptr when it is not of
  // this kind; `path` is the resource path without extension.
  using Loader = std::function<std::shared_ptr<Resource>(const std::filesystem::path& file, const std::string& path)>;
  // Makes a resource for a path that has no file, or nullptr (the missing-picture sprite).
  using Generator = std::function<std::shared_ptr<Resource>(const std::string& path)>;

  template <class T>
  static std::shared_ptr<T> Load(std::string_view path) {
    return std::dynamic_pointer_cast<T>(LoadAny(path, typeid(T)));
  }

  // Everything of kind T under `folder` (recursively), ordered by path.
  template <class T>
  static std::vector<std::shared_ptr<T>> LoadAll(std::string_view folder) {
    std::vector<std::shared_ptr<T>> out;
    for (auto& r : LoadAllAny(folder, typeid(T)))
      if (auto t = std::dynamic_pointer_cast<T>(r)) out.push_back(std::move(t));
    return out;
  }

  static std::shared_ptr<Resource> LoadAny(std::string_view path, std::type_index kind);
  static std::vector<std::shared_ptr<Resource>> LoadAllAny(std::string_view folder, std::type_index kind);

  // Registers the file extensions ("json", "csv"...) a kind reads. Later registrations of the
  // same kind add extensions.
  static void RegisterKind(std::type_index kind, std::vector<std::string> extensions, Loader loader);
  // A fallback for paths with no file (tried after the files).
  static void RegisterGenerator(std::type_index kind, Generator generator);

  // Where the assets folder is. Defaults to $LINKBATTLE_ASSETS, then the source tree's assets/.
  static void SetRoot(std::filesystem::path root);
  static const std::filesystem::path& Root();

  // Forgets every loaded resource; registrations stay.
  static void UnloadAll();
  // The default root and nothing loaded, as at start; registrations stay.
  static void Reset();
};

}  // namespace platform
