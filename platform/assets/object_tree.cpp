#include "platform/assets/object_tree.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>

#include "platform/assets/resources.h"
#include "platform/core/component_types.h"
#include "platform/core/layers.h"
#include "platform/core/log.h"
#include "platform/core/object.h"

namespace platform {

namespace {

// ---------------------------------------------------------------- parsing the object keys

bool ReadVec3(const Json& j, Vec3& out) {
  if (!j.is_array() || j.size() != 3) return false;
  // Filled apart from `out`, so a list that fails halfway leaves the caller's value, usually the
  // ObjectDecl default, untouched.
  Vec3 v;
  if (!JsonToFloat(j[0], v.x).empty() || !JsonToFloat(j[1], v.y).empty() || !JsonToFloat(j[2], v.z).empty()) return false;
  out = v;
  return true;
}

// Fills `out` from one JSON object and calls itself for the children. Only a non-object or a
// missing name ends the call early, since later messages need the object's path; other problems
// are noted and reading goes on, so one parse can report several. A missing or bad key leaves the
// default from ObjectDecl.
void ParseObject(const Json& j, const std::string& parentPath, const std::string& source, ObjectDecl& out,
                 std::vector<std::string>& errors) {
  auto fail = [&](const std::string& where, const std::string& what) { errors.push_back(source + ": " + where + what); };
  if (!j.is_object()) return fail(parentPath.empty() ? "" : "under '" + parentPath + "': ", std::string("an object must be a JSON object, not ") + JsonTypeName(j));
  auto nameIt = j.find("name");
  if (nameIt == j.end() || !nameIt->is_string()) return fail(parentPath.empty() ? "" : "under '" + parentPath + "': ", "an object needs a \"name\" string");
  out.name = nameIt->get<std::string>();
  const std::string path = parentPath.empty() ? out.name : parentPath + "/" + out.name;
  const std::string where = "object '" + path + "': ";
  // FindNode splits paths at '/', so an object named "A/B" could not be reached: the lookup would
  // want a child "B" under "A".
  if (out.name.find('/') != std::string::npos) fail(where, "a name can't hold '/'");

  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    const Json& v = it.value();
    if (key == "name") continue;
    if (key == "active") {
      if (!v.is_boolean()) fail(where, "\"active\" must be true or false");
      else out.active = v.get<bool>();
    } else if (key == "layer") {
      if (!v.is_string()) {
        fail(where, "\"layer\" must be a layer name");
        continue;
      }
      // A negative number means failure; the declaration then keeps layer 0.
      int layer = Layers::NameToLayer(v.get<std::string>());
      if (layer < 0) fail(where, "no layer number left for \"" + v.get<std::string>() + "\"");
      else out.layer = layer;
    } else if (key == "position" || key == "scale") {
      if (!ReadVec3(v, key == "position" ? out.position : out.scale)) fail(where, "\"" + key + "\" must be a list of 3 numbers");
    } else if (key == "rotation") {
      // The file holds angles and the declaration a quaternion. WriteOne turns it back with
      // localEulerAngles().
      Vec3 euler;
      if (!ReadVec3(v, euler)) fail(where, "\"rotation\" must be a list of 3 angles in degrees");
      else out.rotation = Quat::Euler(euler);
    } else if (key == "components") {
      if (!v.is_array()) {
        fail(where, "\"components\" must be a list");
        continue;
      }
      for (auto& c : v) {
        ComponentDecl d;
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
          fail(where, "a component needs a \"type\" string");
          continue;
        }
        d.type = c["type"].get<std::string>();
        // Without a "fields" key the reader still gets an empty object instead of a JSON null.
        d.fields = Json::object();
        // Cleared by a problem without leaving the loop, so the remaining keys of this component
        // are still looked at. Only a component with no problem is kept.
        bool ok = true;
        for (auto ci = c.begin(); ci != c.end(); ++ci) {
          if (ci.key() == "type") continue;
          if (ci.key() == "enabled") {
            if (ci->is_boolean()) d.enabled = ci->get<bool>();
            else ok = false, fail(where, "component '" + d.type + "': \"enabled\" must be true or false");
          } else if (ci.key() == "fields") {
            if (ci->is_object()) d.fields = *ci;
            else ok = false, fail(where, "component '" + d.type + "': \"fields\" must be an object");
          } else {
            ok = false;
            fail(where, "component '" + d.type + "': unknown key '" + ci.key() + "'");
          }
        }
        if (!ComponentTypes::IsRegistered(d.type)) {
          fail(where, "unknown component type '" + d.type + "'");
          ok = false;
        }
        if (ok) out.components.push_back(std::move(d));
      }
    } else if (key == "children") {
      if (!v.is_array()) {
        fail(where, "\"children\" must be a list");
        continue;
      }
      for (auto& c : v) {
        // Added before the recursion so the child is filled in place. The reference from back()
        // holds meanwhile, because the inner call grows only the child's own lists.
        out.children.emplace_back();
        ParseObject(c, path, source, out.children.back(), errors);
      }
    } else {
      // An unknown key is an error, so a misspelt "postion" is reported and doesn't silently leave
      // the object at its default position.
      fail(where, "unknown key '" + key + "'");
    }
  }
}

// ---------------------------------------------------------------- nodes: a tree being read

// One object of a tree while its fields are read: the live object (none while checking a
// file) and its components (stand-ins while checking).
struct Node {
  // Points into the ObjectTree, whose lists must not grow or go away while Nodes are in use.
  const ObjectDecl* decl = nullptr;
  Object* object = nullptr;
  std::string path;
  // Entry i belongs to decl->components[i]. A type that couldn't be created leaves a null entry,
  // which keeps the later ones matched to their fields.
  std::vector<Component*> components;  // one per decl component
  std::vector<Node> children;
};

// Follows a path name by name and returns null when a part isn't found. In a template "Body/Gun"
// starts among the children of the top; in a scene "Body" is itself a top. An empty path gives the
// top of a template but null in a scene. Among siblings of one name the first wins, which
// WriteObjectTree relies on.
const Node* FindNode(const std::vector<Node>& tops, bool singleRoot, std::string_view path) {
  const std::vector<Node>* level = &tops;
  const Node* cur = nullptr;
  if (singleRoot) {
    if (tops.empty()) return nullptr;
    cur = &tops[0];
    level = &cur->children;
    if (path == "." || path.empty()) return cur;
  }
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    // Doubled and trailing slashes don't count: "A//B" and "A/B/" both find what "A/B" finds.
    if (part.empty()) continue;
    auto it = std::find_if(level->begin(), level->end(), [&](const Node& n) { return n.decl->name == part; });
    if (it == level->end()) return nullptr;
    cur = &*it;
    level = &cur->children;
  }
  return cur;
}

// In-file references: null, {"ref": "A/B"} or {"ref": "A/B", "component": "Type"}.
std::string SetFileReference(const std::vector<Node>& tops, bool singleRoot, const Json& v, const RefSlot& slot) {
  if (v.is_null()) {
    slot.set(nullptr);
    return {};
  }
  // An empty result means success; any other text is the complaint about this value.
  if (!v.is_object() || !v.contains("ref") || !v["ref"].is_string())
    return std::string("expected null or {\"ref\": \"Path/To/Object\"}, got ") + JsonTypeName(v);
  std::string componentName;
  for (auto it = v.begin(); it != v.end(); ++it) {
    if (it.key() == "ref") continue;
    if (it.key() == "component" && it->is_string()) componentName = it->get<std::string>();
    else return "unknown key '" + it.key() + "' in a reference";
  }
  const std::string& path = v["ref"].get_ref<const std::string&>();
  const Node* n = FindNode(tops, singleRoot, path);
  if (!n) return "no object at \"" + path + "\" in this file";
  if (slot.wantsObject) {
    if (!componentName.empty()) return "the field refers to an object, so its reference takes no \"component\"";
    // A check has no live objects, so finding the node is enough and the slot stays as it was.
    if (n->object) slot.set(n->object);
    return {};
  }
  // Tells the two failures below apart: no component of the given name, or one that was tried but
  // that the slot refused.
  bool sawName = false;
  for (Component* c : n->components) {
    if (!c) continue;
    if (!componentName.empty() && componentName != c->TypeName()) continue;
    sawName = true;
    // The slot judges the type: it refuses a component that doesn't fit and the search goes on.
    // The first one accepted wins, so a reference without "component" takes the first fitting
    // component in declaration order.
    if (slot.set(c)) return {};
  }
  if (!componentName.empty() && !sawName) return "object \"" + path + "\" has no component '" + componentName + "'";
  return "object \"" + path + "\" has no component of the field's type" +
         (componentName.empty() ? std::string() : " named '" + componentName + "'");
}

// Resources by path: null or "Folder/Name". While checking, only the form is checked.
std::string SetFileResource(bool load, const Json& v, const ResourceSlot& slot) {
  if (v.is_null()) {
    slot.set(nullptr);
    return {};
  }
  if (!v.is_string()) return std::string("expected null or a resource path, got ") + JsonTypeName(v);
  // A check never looks for the resource, so a missing one doesn't fail the parse; it turns up in
  // BuildObjectTree as a warning.
  if (!load) return {};
  const std::string& path = v.get_ref<const std::string&>();
  auto r = Resources::LoadAny(path, slot.kind);
  if (!r) {
    // Cleared so that the field doesn't go on holding a default resource in place of the one the
    // file asked for.
    slot.set(nullptr);
    return "resource \"" + path + "\" not found";
  }
  if (!slot.set(r)) return "resource \"" + path + "\" is not of the field's kind";
  return {};
}

// Reads the fields of every component in `level` and below. `level` moves down with the recursion
// while `tops` stays the whole tree, because reference paths start at the top of the file however
// deep the referring object is. `load` is false for a check and true for a build.
void ReadAllFields(const std::string& source, const std::vector<Node>& tops, bool singleRoot, bool load,
                   const std::vector<Node>& level, std::vector<std::string>& errors) {
  JsonReadHooks hooks;
  hooks.reference = [&](const Json& v, const RefSlot& slot) { return SetFileReference(tops, singleRoot, v, slot); };
  hooks.resource = [&](const Json& v, const ResourceSlot& slot) { return SetFileResource(load, v, slot); };
  for (const Node& n : level) {
    for (size_t i = 0; i < n.components.size(); ++i) {
      Component* c = n.components[i];
      if (!c) continue;
      JsonFieldReader reader(n.decl->components[i].fields, hooks);
      c->VisitFields(reader);
      reader.Finish();
      for (auto& e : reader.errors())
        errors.push_back(source + ": object '" + n.path + "', component '" + n.decl->components[i].type + "': " + e);
    }
    ReadAllFields(source, tops, singleRoot, load, n.children, errors);
  }
}

// Stand-ins for a check: real components of the named types that belong to no object.
Node MakeCheckNode(const ObjectDecl& d, const std::string& parentPath, std::vector<std::unique_ptr<Component>>& owned) {
  Node n;
  n.decl = &d;
  n.path = parentPath.empty() ? d.name : parentPath + "/" + d.name;
  for (auto& c : d.components) {
    // Nodes keep bare pointers, so `owned` has to outlive them. Growing the list moves the
    // unique_ptrs but not the components they hold.
    owned.push_back(ComponentTypes::Create(c.type));
    n.components.push_back(owned.back().get());
  }
  for (auto& ch : d.children) n.children.push_back(MakeCheckNode(ch, n.path, owned));
  return n;
}

// Creates one live object, then its children, which need it as their parent. Fields are left
// unread here: a reference may name a sibling that doesn't exist yet, so BuildObjectTree reads
// them once all nodes are made.
Node BuildNode(const ObjectDecl& d, Object* parent, const std::string& parentPath) {
  Node n;
  n.decl = &d;
  n.path = parentPath.empty() ? d.name : parentPath + "/" + d.name;
  Object* o = Object::Create(d.name, parent);
  n.object = o;
  // Inactive first, so nothing below it is queued for creation.
  if (!d.active) o->SetActive(false);
  o->SetLayer(d.layer);
  o->transform().SetLocalPosition(d.position);
  o->transform().SetLocalRotation(d.rotation);
  o->transform().SetLocalScale(d.scale);
  for (auto& c : d.components) {
    auto made = ComponentTypes::Create(c.type);
    if (!made) {
      // Holds the place, so the next component isn't read with this one's fields.
      n.components.push_back(nullptr);
      continue;
    }
    Component* added = o->AddComponent(std::move(made));
    if (!c.enabled) added->SetEnabled(false);
    n.components.push_back(added);
  }
  for (auto& ch : d.children) n.children.push_back(BuildNode(ch, o, n.path));
  return n;
}

}  // namespace

// The caller sets `source` and `singleRoot` in `out` beforehand; only `tops` is replaced, and
// after a failure it may hold part of the tree. Success means that the error list didn't grow, so
// messages already in it don't count.
bool ParseObjectTree(const Json& tops, ObjectTree& out, std::vector<std::string>& errors) {
  const size_t before = errors.size();
  out.tops.clear();
  if (out.singleRoot) {
    out.tops.emplace_back();
    ParseObject(tops, "", out.source, out.tops.back(), errors);
  } else {
    if (!tops.is_array()) {
      errors.push_back(out.source + ": \"objects\" must be a list");
      return false;
    }
    for (auto& t : tops) {
      out.tops.emplace_back();
      ParseObject(t, "", out.source, out.tops.back(), errors);
    }
  }
  // Stops before the field check, since rejected components are missing from the declarations and
  // references to them would add misleading messages.
  if (errors.size() != before) return false;

  // Read every component's fields into stand-ins: unknown fields, wrong types and dangling
  // references show up now rather than at the first copy.
  std::vector<std::unique_ptr<Component>> owned;
  // Made only once out.tops has stopped growing, as each Node points into it.
  std::vector<Node> nodes;
  for (auto& t : out.tops) nodes.push_back(MakeCheckNode(t, "", owned));
  ReadAllFields(out.source, nodes, out.singleRoot, false, nodes, errors);
  nodes.clear();
  owned.clear();
  return errors.size() == before;
}

// Works in two passes, first all objects, then all fields, so references can point anywhere in the
// tree. A problem leaves the objects standing and is only logged. The result follows the order of
// tree.tops.
std::vector<Object*> BuildObjectTree(const ObjectTree& tree, Object* parent) {
  std::vector<Node> nodes;
  for (auto& t : tree.tops) nodes.push_back(BuildNode(t, parent, ""));
  std::vector<std::string> problems;
  ReadAllFields(tree.source, nodes, tree.singleRoot, true, nodes, problems);
  for (auto& p : problems) Log::Warning("{}", p);
  std::vector<Object*> out;
  for (auto& n : nodes) out.push_back(n.object);
  return out;
}

// ---------------------------------------------------------------- writing live objects

namespace {

// Writes one object and its children, leaving out what needs no mention: an active object on the
// default layer with a neutral pose and no components or children becomes {"name": "A"}. `path`
// and `where` serve only the messages.
Json WriteOne(Object* o, const std::string& path, const JsonWriteHooks& hooks, const std::string& where,
              std::vector<std::string>& errors) {
  Json j = Json::object();
  j["name"] = o->name();
  if (!o->activeSelf()) j["active"] = false;
  if (o->layer() != Layers::kDefault) j["layer"] = Layers::LayerToName(o->layer());
  auto& t = o->transform();
  auto v3 = [](Vec3 v) { return Json::array({FloatToJson(v.x), FloatToJson(v.y), FloatToJson(v.z)}); };
  if (!(t.localPosition() == Vec3{})) j["position"] = v3(t.localPosition());
  // Compared as a quaternion but written as three angles, the form ParseObject reads.
  if (!(t.localRotation() == Quat{})) j["rotation"] = v3(t.localEulerAngles());
  if (!(t.localScale() == Vec3::One())) j["scale"] = v3(t.localScale());
  Json comps = Json::array();
  for (auto& c : o->components()) {
    if (c->IsBeingDestroyed()) continue;
    std::string type = c->TypeName();
    // ParseObject would reject such a type, so it is reported here and the component left out.
    if (type.empty() || !ComponentTypes::IsRegistered(type)) {
      errors.push_back(where + "object '" + path + "': a component has no registered type name");
      continue;
    }
    JsonFieldWriter w(hooks);
    c->VisitFields(w);
    for (auto& e : w.errors()) errors.push_back(where + "object '" + path + "', component '" + type + "': " + e);
    Json cj = {{"type", type}};
    if (!c->enabled()) cj["enabled"] = false;
    if (!w.result().empty()) cj["fields"] = w.result();
    comps.push_back(std::move(cj));
  }
  if (!comps.empty()) j["components"] = std::move(comps);
  Json children = Json::array();
  for (auto& ch : o->children()) {
    if (ch->IsBeingDestroyed()) continue;
    children.push_back(WriteOne(ch.get(), path + "/" + ch->name(), hooks, where, errors));
  }
  if (!children.empty()) j["children"] = std::move(children);
  return j;
}

}  // namespace

// Gives every object its path first, since a reference may point to an object that is written
// later, then writes the tops. On failure `out` may already hold a partial result.
bool WriteObjectTree(const std::vector<Object*>& tops, bool singleRoot, Json& out, std::vector<std::string>& errors) {
  const size_t before = errors.size();
  if (tops.empty() || (singleRoot && tops.size() != 1)) {
    errors.push_back("a template needs exactly one top object");
    return false;
  }
  // Paths of every object, from the file's top.
  std::map<const Object*, std::string> paths;
  // In a template the top is "." and adds nothing to the paths below it: "Body", then "Body/Gun".
  // In a scene the top's name leads: "Enemy", then "Enemy/Body".
  std::function<void(Object*, const std::string&)> walk = [&](Object* o, const std::string& p) {
    paths[o] = p;
    for (auto& ch : o->children()) walk(ch.get(), (p == "." ? std::string() : p + "/") + ch->name());
  };
  for (Object* t : tops) walk(t, singleRoot ? "." : t->name());

  // The path must lead back to the same object: the first sibling of a name wins when reading.
  auto resolves = [&](const Object* target, const std::string& p) {
    // Climbs to the written top above the target; a parent that has no path lies outside the
    // written objects and ends the climb. The path is then followed down again: with two children
    // named "Gun", both have the path "Gun", but it leads to the first, so the second fails.
    const Object* top = target;
    while (top->parent() && paths.count(top->parent())) top = top->parent();
    if (singleRoot) return (p == "." ? tops[0] : tops[0]->Find(p)) == target;
    auto it = std::find_if(tops.begin(), tops.end(), [&](Object* t) { return t->name() == top->name(); });
    if (it == tops.end() || *it != top) return false;
    // The top is already chosen, so its name is cut off: "Enemy/Body" searches that top for
    // "Body".
    size_t slash = p.find('/');
    return (slash == std::string::npos ? *it : (*it)->Find(p.substr(slash + 1))) == target;
  };

  JsonWriteHooks hooks;
  hooks.reference = [&](Trackable* target, bool, std::string& error) -> Json {
    Object* o = dynamic_cast<Object*>(target);
    // Paths belong to objects, so a component is looked up through its owner and then named by
    // type.
    Component* c = o ? nullptr : dynamic_cast<Component*>(target);
    if (c) o = c->object();
    auto it = o ? paths.find(o) : paths.end();
    if (it == paths.end()) {
      error = "refers to something outside the written objects";
      return nullptr;
    }
    if (!resolves(o, it->second)) {
      error = "the path \"" + it->second + "\" is ambiguous (siblings share a name)";
      return nullptr;
    }
    Json r = {{"ref", it->second}};
    if (c) {
      std::string type = c->TypeName();
      // Reading takes the first component with the given type name. With two of one type on an
      // object, only a reference to the first can be written.
      Component* first = nullptr;
      for (auto& oc : o->components())
        if (oc->TypeName() == type) { first = oc.get(); break; }
      if (type.empty() || first != c) {
        error = "the component can't be named uniquely on \"" + it->second + "\"";
        return nullptr;
      }
      r["component"] = type;
    }
    return r;
  };
  hooks.resource = [](const std::shared_ptr<Resource>& r, std::string& error) -> Json {
    // The path is all the file keeps of a resource, and reading hands it to Resources::LoadAny.
    if (r->path().empty()) {
      error = "a resource made in code has no path";
      return nullptr;
    }
    return r->path();
  };

  if (singleRoot) {
    out = WriteOne(tops[0], tops[0]->name(), hooks, "", errors);
  } else {
    out = Json::array();
    for (Object* t : tops) out.push_back(WriteOne(t, t->name(), hooks, "", errors));
  }
  return errors.size() == before;
}

}  // namespace platform
