/*
 * Keeps the object tree and its ownership: a unique_ptr in the parent's child list, or in the
 * scene's root list, owns an object, while parent_ and scene_ point back without owning. Moving an
 * object means moving that pointer between lists, together with updating the back pointers and the
 * hierarchy version. Changes of the active flag or the parent compare the effective activity
 * before and after, and tell the Engine only when it differs. Destruction requests go to the
 * Engine as well.
 */
#include "platform/core/object.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace platform {

namespace {
std::uint64_t g_hierarchyVersion = 0;
}  // namespace

std::uint64_t Object::HierarchyVersion() { return g_hierarchyVersion; }
void Object::HierarchyChanged() { ++g_hierarchyVersion; }

Object::Object(std::string name, Scene* scene) : name_(std::move(name)), transform_(this), scene_(scene) {}

Object::~Object() {
  // Children first, then components: nothing a component refers to within the object dies before it.
  if (!children_.empty()) HierarchyChanged();
  // The explicit clears set the order: members die in reverse order of declaration, which would
  // take components_ before children_.
  children_.clear();
  components_.clear();
}

Object* Object::Create(std::string name, Object* parent) {
  Scene* scene = parent ? parent->scene_ : SceneManager::ActiveScene();
  std::unique_ptr<Object> owned(new Object(std::move(name), scene));
  Object* raw = owned.get();
  if (parent) {
    raw->parent_ = parent;
    parent->children_.push_back(std::move(owned));
  } else {
    scene->roots_.push_back(std::move(owned));
  }
  HierarchyChanged();
  raw->transform_.MarkChanged();
  return raw;
}

void Object::Destroy(Object* object) {
  if (object) Engine::Get().MarkForDestroy(object);
}

void Object::Destroy(Component* component) {
  if (component) Engine::Get().MarkForDestroy(component);
}

void Object::DestroyImmediate(Object* object) {
  if (object) Engine::Get().DestroyNow(object);
}

void Object::KeepAcrossScenes(Object* object) {
  if (!object) return;
  Object* r = object->root();
  Scene* kept = SceneManager::KeptScene();
  if (r->scene_ == kept) return;
  auto& roots = r->scene_->roots_;
  auto it = std::find_if(roots.begin(), roots.end(), [&](auto& p) { return p.get() == r; });
  if (it == roots.end()) return;
  // Taken out before the erase, which then drops only an empty pointer while the object itself
  // lives on.
  auto owned = std::move(*it);
  roots.erase(it);
  kept->roots_.push_back(std::move(owned));
  HierarchyChanged();
  r->SetSceneRecursive(kept);
}

bool Object::activeInHierarchy() const {
  for (const Object* o = this; o; o = o->parent_)
    if (!o->activeSelf_) return false;
  return true;
}

void Object::SetActive(bool active) {
  if (activeSelf_ == active) return;
  // The own flag can change without effect: under an inactive parent both readings are false and
  // no lifecycle step runs.
  const bool was = activeInHierarchy();
  activeSelf_ = active;
  transform_.MarkChanged();
  const bool now = activeInHierarchy();
  if (destroying_) return;
  if (!was && now) Engine::Get().OnActivated(this);
  else if (was && !now) Engine::Get().OnDeactivated(this);
}

void Object::SetLayerRecursively(int layer) {
  layer_ = layer;
  for (auto& c : children_) c->SetLayerRecursively(layer);
}

Object* Object::root() {
  Object* o = this;
  while (o->parent_) o = o->parent_;
  return o;
}

// Empty parts are skipped, so "A//B" equals "A/B" and an empty path returns this object. The first
// child with a matching name is final: if it lacks the next part, a later sibling of the same name
// is not tried.
Object* Object::Find(std::string_view path) const {
  const Object* cur = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (part.empty()) continue;
    const Object* next = nullptr;
    for (auto& ch : cur->children_) {
      if (ch->name_ == part) {
        next = ch.get();
        break;
      }
    }
    if (!next) return nullptr;
    cur = next;
  }
  return const_cast<Object*>(cur);
}

// Unlike Find, this goes on to further roots of the same name until one holds the rest of the
// path. A leading slash asks for a root with an empty name.
Object* Object::FindInScenes(std::string_view path) {
  const std::size_t slash = path.find('/');
  const std::string_view rootName = path.substr(0, slash);
  for (Scene* s : SceneManager::LoadedScenes())
    for (auto& r : s->roots()) {
      if (r->name() != rootName || r->IsBeingDestroyed()) continue;
      if (slash == std::string_view::npos) return r.get();
      if (Object* o = r->Find(path.substr(slash + 1))) return o;
    }
  return nullptr;
}

Component* Object::Attach(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  raw->object_ = this;
  components_.push_back(std::move(component));
  transform_.DerivedChanged();
  Engine::Get().OnComponentAdded(raw);
  return raw;
}

// The list that owns this object. It follows parent_ and scene_, so SetParentInternal calls it
// once before changing them and once after.
std::vector<std::unique_ptr<Object>>& Object::SiblingList() {
  return parent_ ? parent_->children_ : scene_->roots_;
}

int Object::IndexInSiblings() const {
  auto& list = const_cast<Object*>(this)->SiblingList();
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return static_cast<int>(i);
  return -1;
}

void Object::SetSceneRecursive(Scene* scene) {
  scene_ = scene;
  for (auto& c : children_) c->SetSceneRecursive(scene);
}

void Object::SetParentInternal(Object* newParent, int index) {
  const bool was = activeInHierarchy();
  auto& from = SiblingList();
  auto it = std::find_if(from.begin(), from.end(), [&](auto& p) { return p.get() == this; });
  if (it == from.end()) return;
  auto owned = std::move(*it);
  from.erase(it);
  if (parent_) parent_->transform_.MarkChanged();
  parent_ = newParent;
  if (newParent) {
    if (scene_ != newParent->scene_) SetSceneRecursive(newParent->scene_);
  }
  auto& to = SiblingList();
  // The index counts after the removal: moving A to 2 within A, B, C first leaves B, C and then
  // gives B, C, A. A negative or too large index appends.
  if (index < 0 || index > static_cast<int>(to.size())) index = static_cast<int>(to.size());
  to.insert(to.begin() + index, std::move(owned));
  HierarchyChanged();
  transform_.DropCached();
  transform_.MarkChanged();
  const bool now = activeInHierarchy();
  if (destroying_) return;
  if (!was && now) Engine::Get().OnActivated(this);
  else if (was && !now) Engine::Get().OnDeactivated(this);
}

// An inactive object ends the walk of its subtree and uses up no number: active A with children B
// (inactive) and C gives A 0 and C 1.
void Object::NumberActive(Object* o, std::uint32_t& next) {
  if (!o->activeSelf_) return;
  o->hierarchyRank_ = next++;
  for (auto& c : o->children_) NumberActive(c.get(), next);
}

void Object::SortInHierarchyOrder(std::vector<Component*>& components) {
  constexpr std::uint32_t kUnreached = UINT32_MAX;  // sorts last
  // Ranks left from an earlier sort must go first, or an object that is now inactive would keep
  // its old place.
  for (Component* c : components) c->object()->hierarchyRank_ = kUnreached;
  std::uint32_t next = 0;
  for (Scene* s : SceneManager::LoadedScenes())
    for (auto& r : s->roots_) NumberActive(r.get(), next);
  struct Key {
    std::uint32_t rank;
    std::uint32_t index;  // among its object's components
    Component* component;
  };
  std::vector<Key> keys;
  keys.reserve(components.size());
  for (Component* c : components) {
    const auto& list = c->object()->components_;
    std::uint32_t index = 0;
    while (index < list.size() && list[index].get() != c) ++index;
    keys.push_back({c->object()->hierarchyRank_, index, c});
  }
  // Components of one object share a rank and fall back on their index. Unreached objects share a
  // rank too, so theirs are ordered by index alone.
  std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
    return a.rank != b.rank ? a.rank < b.rank : a.index < b.index;
  });
  for (std::size_t i = 0; i < keys.size(); ++i) components[i] = keys[i].component;
}

}  // namespace platform
