/*
 * Copies object hierarchies, either built from a template's tree or taken from a live object. A
 * live copy takes three passes: the source is recorded, then objects and components are created
 * while each original is mapped to its copy, and last the fields are carried over. Fields have to
 * wait for the full map, since one may point at anything in the hierarchy. A requested world pose
 * is applied after that, all within one activation batch.
 */
#include "platform/assets/clone.h"

#include <unordered_map>
#include <vector>

#include "platform/assets/json_fields.h"
#include "platform/assets/object_tree.h"
#include "platform/assets/template.h"
#include "platform/core/component_types.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"

namespace platform {

namespace {

// The source as it stands when the copy starts, so a copy placed inside its own source
// doesn't copy itself.
struct SourceNode {
  Object* object;
  std::vector<Component*> components;
  std::vector<SourceNode> children;
};

// Components and children already being destroyed are left out. They get no entry in the map, so a
// copied reference to one still points at the original.
SourceNode Snapshot(Object* o) {
  SourceNode n{o, {}, {}};
  for (auto& c : o->components())
    if (!c->IsBeingDestroyed()) n.components.push_back(c.get());
  for (auto& ch : o->children())
    if (!ch->IsBeingDestroyed()) n.children.push_back(Snapshot(ch.get()));
  return n;
}

struct CopyState {
  // Holds objects and components alike, since a field may refer to either.
  std::unordered_map<Trackable*, Trackable*> map;  // source -> copy
  std::vector<std::pair<Component*, Component*>> components;
};

Object* CopyObjects(const SourceNode& src, Object* parent, CopyState& st) {
  Object* s = src.object;
  Object* o = Object::Create(s->name(), parent);
  if (!s->activeSelf()) o->SetActive(false);
  o->SetLayer(s->layer());
  o->transform().SetLocalPosition(s->transform().localPosition());
  o->transform().SetLocalRotation(s->transform().localRotation());
  o->transform().SetLocalScale(s->transform().localScale());
  st.map[s] = o;
  for (Component* c : src.components) {
    // Makes a fresh instance from the registered type name; the source's field values arrive
    // later, in CopyFields.
    auto made = ComponentTypes::Create(c->TypeName());
    if (!made) {
      Log::Warning("Copy of '{}': a component without a registered type name was left out", s->name());
      continue;
    }
    Component* added = o->AddComponent(std::move(made));
    if (!c->enabled()) added->SetEnabled(false);
    st.map[c] = added;
    // Lists only the pairs whose copy was really created, so CopyFields has a destination for
    // each.
    st.components.emplace_back(c, added);
  }
  for (auto& ch : src.children) CopyObjects(ch, o, st);
  return o;
}

// Fields go through JSON; references and resources through a side table, by identity.
void CopyFields(CopyState& st) {
  // In the JSON a reference or resource is just an index into these lists, 0 for the first one a
  // component writes, and the read hooks turn it back into the pointer.
  std::vector<Trackable*> targets;
  std::vector<std::shared_ptr<Resource>> resources;
  JsonWriteHooks out;
  out.reference = [&](Trackable* t, bool, std::string&) -> Json {
    targets.push_back(t);
    return targets.size() - 1;
  };
  out.resource = [&](const std::shared_ptr<Resource>& r, std::string&) -> Json {
    resources.push_back(r);
    return resources.size() - 1;
  };
  JsonReadHooks in;
  in.reference = [&](const Json& v, const RefSlot& slot) -> std::string {
    if (v.is_null()) {
      slot.set(nullptr);
      return {};
    }
    Trackable* t = targets.at(v.get<std::size_t>());
    auto it = st.map.find(t);
    if (!slot.set(it == st.map.end() ? t : it->second)) return "the copied reference doesn't fit the field";
    return {};
  };
  in.resource = [&](const Json& v, const ResourceSlot& slot) -> std::string {
    if (v.is_null()) {
      slot.set(nullptr);
      return {};
    }
    slot.set(resources.at(v.get<std::size_t>()));
    return {};
  };
  for (auto& [src, dst] : st.components) {
    // Indices start again at 0 for each component, so the lists are emptied before its fields are
    // written and must stay unchanged until they have been read back.
    targets.clear();
    resources.clear();
    JsonFieldWriter w(out);
    src->VisitFields(w);
    JsonFieldReader r(w.result(), in);
    dst->VisitFields(r);
    for (auto& e : r.errors()) Log::Warning("Copy of component '{}': {}", dst->TypeName(), e);
  }
}

Object* CloneLive(Object* source, Object* parent, bool keepWorldPose, const Vec3* position, const Quat* rotation) {
  if (!source || source->IsBeingDestroyed()) {
    Log::Warning("Copy refused: the source object is missing or being destroyed");
    return nullptr;
  }
  // Has to stay open until the fields and the pose are set, so that no creation or enable step
  // sees a half-built copy.
  Engine::ActivationBatch batch;
  SourceNode snap = Snapshot(source);
  CopyState st;
  Object* copy = CopyObjects(snap, parent, st);
  CopyFields(st);
  // Both pointers are given or neither is, so testing the position is enough to use the rotation
  // too.
  if (position) {
    copy->transform().SetPosition(*position);
    copy->transform().SetRotation(*rotation);
  } else if (keepWorldPose) {
    copy->transform().SetPosition(source->transform().position());
    copy->transform().SetRotation(source->transform().rotation());
  }
  return copy;
}

Object* CloneTemplate(const Template& source, Object* parent, const Vec3* position, const Quat* rotation) {
  Engine::ActivationBatch batch;
  auto tops = BuildObjectTree(source.tree(), parent);
  if (tops.empty()) return nullptr;
  // The first top-level object stands for the whole copy: it alone is posed and returned.
  Object* copy = tops.front();
  if (position) {
    copy->transform().SetPosition(*position);
    copy->transform().SetRotation(*rotation);
  }
  return copy;
}

}  // namespace

Object* Clone(const Template& source, Object* parent) { return CloneTemplate(source, parent, nullptr, nullptr); }

Object* Clone(const Template& source, Vec3 position, Quat rotation, Object* parent) {
  return CloneTemplate(source, parent, &position, &rotation);
}

Object* Clone(Object* source, Object* parent, bool keepWorldPose) {
  return CloneLive(source, parent, keepWorldPose, nullptr, nullptr);
}

Object* Clone(Object* source, Vec3 position, Quat rotation, Object* parent) {
  return CloneLive(source, parent, false, &position, &rotation);
}

}  // namespace platform
