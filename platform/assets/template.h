// Templates: object trees kept as data ("Prefabs/..." files of kind "template"), copied into the
// scene with Clone (clone.h). Loading checks the whole file; a bad one loads as none.
//
//   auto enemy = Resources::Load<Template>("Prefabs/Characters/Enemys/EnemyR001");
//   if (enemy) Object* copy = Clone(*enemy, parent);
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/object_tree.h"
#include "platform/core/resource.h"

namespace platform {

class Template : public Resource {
 public:
  // The top object's name (copies carry it).
  const std::string& name() const { return tree_.tops.front().name; }
  const ObjectTree& tree() const { return tree_; }

  // A template from a file's JSON ({"kind": "template", "root": {...}}); none with one message
  // per problem, each naming `source`.
  static std::shared_ptr<Template> FromJson(const Json& file, const std::string& source, std::vector<std::string>& errors);
  // The file form of a live object and everything below it.
  static bool Write(Object* root, Json& file, std::vector<std::string>& errors);

 private:
  ObjectTree tree_;
};

}  // namespace platform
