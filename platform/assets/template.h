// Templates: object trees kept as data ("Prefabs/..." files of kind "template"), copied into the
// scene with Clone (clone.h). Loading checks the whole file; a bad one loads as none.
//
//   auto enemy = Resources::Load<Template>("Prefabs/Characters/Enemys/EnemyR001");
//   if (enemy) Object* copy = Clone(*enemy, parent);
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/resource.h"

namespace platform {

class Object;
struct ObjectTree;
using Json = nlohmann::json;

class Template : public Resource {
 public:
  Template();
  ~Template() override;

  // The top object's name (copies carry it).
  const std::string& name() const;
  // The objects as the file gives them (object_tree.h), for the copier and the loaders.
  const ObjectTree& tree() const { return *tree_; }

  // A template from a file's JSON ({"kind": "template", "root": {...}}); none with one message
  // per problem, each naming `source`.
  static std::shared_ptr<Template> FromJson(const Json& file, const std::string& source, std::vector<std::string>& errors);
  // The file form of a live object and everything below it.
  static bool Write(Object* root, Json& file, std::vector<std::string>& errors);

 private:
  std::unique_ptr<ObjectTree> tree_;
};

}  // namespace platform
