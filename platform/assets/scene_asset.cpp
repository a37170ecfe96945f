/*
 * Reads, builds and writes scene files and registers those in the Scenes folder by file name.
 * Registering only lists names; the file is loaded when the registered function runs. Since
 * Resources caches the asset, running it again builds new objects from the same tree.
 */
#include "platform/assets/scene_asset.h"

#include <algorithm>

#include "platform/assets/asset_file.h"
#include "platform/assets/asset_kinds.h"
#include "platform/assets/resources.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"

namespace platform {

std::vector<Object*> SceneAsset::Build() const {
  // Must stay open until the tree is built, so that no creation step sees unset fields.
  Engine::ActivationBatch batch;
  return BuildObjectTree(tree_, nullptr);
}

std::shared_ptr<SceneAsset> SceneAsset::FromJson(const Json& file, const std::string& source, std::vector<std::string>& errors) {
  auto s = std::make_shared<SceneAsset>();
  s->tree_.source = source;
  s->tree_.singleRoot = false;
  for (auto it = file.begin(); file.is_object() && it != file.end(); ++it)
    if (it.key() != "kind" && it.key() != "objects") errors.push_back(source + ": unknown key '" + it.key() + "'");
  // Named because `objects` may refer to it. A file without "objects" is thus an empty scene, not
  // an error.
  const Json empty = Json::array();
  const Json& objects = file.is_object() && file.contains("objects") ? file["objects"] : empty;
  // ParseObjectTree ignores messages from before its call, so the unknown keys found above need
  // the second test.
  if (!ParseObjectTree(objects, s->tree_, errors) || !errors.empty()) return nullptr;
  return s;
}

bool SceneAsset::Write(const std::vector<Object*>& tops, Json& file, std::vector<std::string>& errors) {
  Json list = Json::array();
  // WriteObjectTree refuses an empty list, so an empty scene skips it and gets "objects": [].
  if (!tops.empty() && !WriteObjectTree(tops, false, list, errors)) return false;
  file = Json{{"kind", "scene"}, {"objects", std::move(list)}};
  return true;
}

std::shared_ptr<Resource> LoadSceneFile(const std::filesystem::path& file, const std::string& path) {
  Json j;
  std::string otherKind;
  const AssetFileRead read = ReadAssetFile(file, "scene", j, &otherKind);
  // Scene files are found by their folder, so a file of another kind there is a broken scene.
  if (read == AssetFileRead::OtherKind) Log::Error("{}: not a scene: {}", file.string(), otherKind);
  if (read != AssetFileRead::Ok) return nullptr;
  std::vector<std::string> errors;
  auto s = SceneAsset::FromJson(j, AssetSourceName(file, path), errors);
  for (auto& e : errors) Log::Error("{}", e);
  return s;
}

int RegisterSceneFiles() {
  const auto dir = Resources::Root() / "Scenes";
  std::error_code ec;
  std::vector<std::string> names;
  for (auto it = std::filesystem::directory_iterator(dir, ec); !ec && it != std::filesystem::directory_iterator();
       it.increment(ec)) {
    if (!it->is_regular_file() || it->path().extension() != ".json") continue;
    names.push_back(it->path().stem().string());
  }
  if (ec) Log::Warning("Scene files couldn't be listed in {}: {}", dir.string(), ec.message());
  // Directory order is unspecified; sorting makes the registration order repeatable.
  std::sort(names.begin(), names.end());
  for (auto& name : names) {
    // The name is captured by copy because `names` ends with this function.
    SceneManager::Register(name, [name] {
      auto scene = Resources::Load<SceneAsset>("Scenes/" + name);
      if (!scene) return false;
      scene->Build();
      return true;
    });
  }
  return static_cast<int>(names.size());
}

}  // namespace platform
