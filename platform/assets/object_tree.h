// Object trees as they stand in template and scene files: objects with a name, an active flag,
// a layer, a local pose, components with their designer fields, and children. Parsing checks
// every component type, field and in-file reference against the components' own field
// declarations, so a bad file fails at load with a message naming file, object and field.
#pragma once

#include <string>
#include <vector>

#include "platform/assets/json_fields.h"
#include "platform/core/math.h"

namespace platform {

class Object;

// One component as a file gives it.
struct ComponentDecl {
  std::string type;     // the registered component type name
  bool enabled = true;  // a disabled component still gets its creation step, but no enable
  Json fields;          // designer values by field name (an object)
};

// One object as a file gives it.
struct ObjectDecl {
  std::string name;
  bool active = true;        // its own active flag
  int layer = 0;             // a layer number, from the layer's name in the file
  Vec3 position{};           // local, relative to the parent
  Quat rotation{};           // local
  Vec3 scale{1, 1, 1};       // local
  std::vector<ComponentDecl> components;
  std::vector<ObjectDecl> children;
};

// The objects of one file. A template has one top object and its reference paths start below
// it ("." is the top itself); a scene has any number and its paths start with a top's name.
struct ObjectTree {
  std::string source;              // the file, for messages ("Prefabs/Enemy.json")
  bool singleRoot = true;          // template form
  std::vector<ObjectDecl> tops;
};

// Parses the tops (a JSON object for a template, a list for a scene) and checks them. On
// failure returns false with one message per problem, each naming the file.
bool ParseObjectTree(const Json& tops, ObjectTree& out, std::vector<std::string>& errors);

// Builds the tree's objects under `parent` (the active scene's root when null) and reads their
// fields. Call it inside an Engine::ActivationBatch so no creation step runs before all fields
// are set. Problems left after parsing (a missing resource) are logged as warnings.
std::vector<Object*> BuildObjectTree(const ObjectTree& tree, Object* parent);

// Writes live objects in file form (one top: a template object; several: a scene list).
// Fails for what a file can't express: a reference outside the objects, an ambiguous path, a
// component type without a registered name, a resource made in code.
bool WriteObjectTree(const std::vector<Object*>& tops, bool singleRoot, Json& out, std::vector<std::string>& errors);

}  // namespace platform
