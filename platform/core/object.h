// Objects: a name, an own active flag and an active-in-hierarchy state, a named layer, a
// transform with a parent and ordered children, and components. Objects live in a scene; the
// scene (for roots) or the parent owns them. Creation, activation and destruction run the
// components' lifecycle through the Engine.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/transform.h"

namespace platform {

class Scene;

class Object : public Trackable {
 public:
  // A new active object at the root of the active scene, or under `parent` (keeping a local
  // pose of identity).
  static Object* Create(std::string name, Object* parent = nullptr);
  // Marks the object and its children for destruction at the end of the frame.
  static void Destroy(Object* object);
  static void Destroy(Component* component);
  // Destroys at once. Never call it on an object whose code is running up the stack.
  static void DestroyImmediate(Object* object);
  // The object's root survives scene loads.
  static void KeepAcrossScenes(Object* object);

  ~Object() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  // Activation runs the creation and enable steps; deactivation runs the disable steps and
  // ends every routine of the object's components for good.
  void SetActive(bool active);

  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }
  void SetLayerRecursively(int layer);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Object* parent() const { return parent_; }
  const std::vector<std::unique_ptr<Object>>& children() const { return children_; }
  Scene* scene() const { return scene_; }
  Object* root();
  // A descendant by name path ("Reward/GoldCnt"); nullptr when absent.
  Object* Find(std::string_view path) const;
  // The first T on the descendant at `path`, in one call: Find<Text>("Reward/GoldCnt").
  template <class T>
  T* Find(std::string_view path) const {
    Object* o = Find(path);
    return o ? o->GetComponent<T>() : nullptr;
  }
  // An object by its full path from a scene root ("Canvas/Shop/ButtonBuy"), across the loaded
  // scenes (the active one first); nullptr when absent.
  static Object* FindInScenes(std::string_view path);
  template <class T>
  static T* FindInScenes(std::string_view path) {
    Object* o = FindInScenes(path);
    return o ? o->GetComponent<T>() : nullptr;
  }

  bool IsBeingDestroyed() const { return destroying_; }

  // --- components
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    Attach(std::move(owned));
    return raw;
  }
  // Takes a component made elsewhere (the template loader builds them by type name).
  Component* AddComponent(std::unique_ptr<Component> component) { return Attach(std::move(component)); }

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = As<T>(c.get()); t && !c->destroying_) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = As<T>(c.get()); t && !c->destroying_) out.push_back(t);
    return out;
  }
  // This object first, then its descendants depth-first in sibling order.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    auto all = GetComponentsInChildren<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(this, includeInactive, out);
    return out;
  }
  // This object first, then its ancestors.
  template <class T>
  T* GetComponentInParent() const {
    for (const Object* o = this; o; o = o->parent_)
      if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Objects found by component type across all loaded scenes, in hierarchy order.
  template <class T>
  static T* FindAnyOfType(bool includeInactive = false) {
    auto all = FindAllOfType<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
  }
  template <class T>
  static std::vector<T*> FindAllOfType(bool includeInactive = false);

  // --- hierarchy order
  // Moves on whenever an object is added or removed, changes parent, moves among its siblings
  // or its root moves to another scene.
  static std::uint64_t HierarchyVersion();
  // Puts components of objects active in hierarchy in the order FindAllOfType meets them:
  // loaded scenes in order, each object before its children, siblings in order, an object's
  // components in the order they were added. One walk of the active objects.
  static void SortInHierarchyOrder(std::vector<Component*>& components);

 private:
  friend class Engine;
  friend class Transform;
  friend class Scene;
  friend class SceneManager;

  Object(std::string name, Scene* scene);
  Component* Attach(std::unique_ptr<Component> component);
  void SetParentInternal(Object* parent, int index);
  std::vector<std::unique_ptr<Object>>& SiblingList();
  int IndexInSiblings() const;
  void SetSceneRecursive(Scene* scene);
  static void HierarchyChanged();
  static void NumberActive(Object* o, std::uint32_t& next);

  template <class T>
  static void CollectInChildren(const Object* o, bool includeInactive, std::vector<T*>& out) {
    if (!includeInactive && !o->activeInHierarchy()) return;
    for (auto& c : o->components_)
      if (auto* t = As<T>(c.get()); t && !c->destroying_) out.push_back(t);
    for (auto& ch : o->children_) CollectInChildren<T>(ch.get(), includeInactive, out);
  }

  std::string name_;
  bool activeSelf_ = true;
  bool destroying_ = false;
  int layer_ = 0;
  Transform transform_;
  Object* parent_ = nullptr;
  Scene* scene_ = nullptr;
  std::uint32_t hierarchyRank_ = 0;  // place in the latest SortInHierarchyOrder walk
  std::vector<std::unique_ptr<Object>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace platform

#include "platform/core/scene.h"

namespace platform {

template <class T>
std::vector<T*> Object::FindAllOfType(bool includeInactive) {
  std::vector<T*> out;
  for (Scene* s : SceneManager::LoadedScenes())
    for (auto& r : s->roots()) CollectInChildren<T>(r.get(), includeInactive, out);
  return out;
}

}  // namespace platform
