// Scene files ("Scenes/Name.json", kind "scene"): the top objects of a scene with their
// components. RegisterSceneFiles makes every one of them loadable by name through SceneManager.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/assets/object_tree.h"
#include "platform/core/resource.h"

namespace platform {

class SceneAsset : public Resource {
 public:
  const ObjectTree& tree() const { return tree_; }

  // Builds the scene's objects at the active scene's root, creation steps held back until all
  // fields are read.
  std::vector<Object*> Build() const;

  // A scene from a file's JSON ({"kind": "scene", "objects": [...]}); none with messages.
  static std::shared_ptr<SceneAsset> FromJson(const Json& file, const std::string& source, std::vector<std::string>& errors);
  // The file form of live top objects.
  static bool Write(const std::vector<Object*>& tops, Json& file, std::vector<std::string>& errors);

 private:
  ObjectTree tree_;
};

// Registers every "Scenes/*.json" under the assets root with SceneManager under its file name
// ("Scenes/Boot.json" -> "Boot"); the file is read when the scene is first loaded. Returns how
// many were registered.
int RegisterSceneFiles();

}  // namespace platform
