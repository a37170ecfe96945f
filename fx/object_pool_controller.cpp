/*
 * Lends out copies of templates and takes them back, keeping one stack of parked copies per
 * template, keyed by the template's address. GetInstance pops a copy, growing the stack first if
 * it is empty; ReturnInstance finds the stack again through the PooledInstance component on the
 * copy. That component's parkedIn_ holds the id of the stack the copy is parked in, or 0 while it
 * is out. A scene unload clears stacks, marks and statistics together, but copies still in use
 * keep their component.
 */
#include "fx/object_pool_controller.h"

#include <algorithm>

#include <fmt/format.h>

#include "fx/pooled_instance.h"
#include "platform/assets/clone.h"
#include "platform/core/kept_instance.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"

using platform::Object;
using platform::Quat;
using platform::Vec3;

PLATFORM_REGISTER_COMPONENT(ObjectPoolController)

platform::Handle<ObjectPoolController> ObjectPoolController::objPool;

namespace {

// Ids start at 1 because 0 in parkedIn_ means not parked. InitPool does not restart the count, so
// a new stack cannot be mistaken for a forgotten one.
std::uint64_t NextStackId() {
  static std::uint64_t next = 0;
  return ++next;
}

// An object already marked for destruction counts as gone, even though its pointer is still set.
bool Exists(Object* o) { return o && !o->IsBeingDestroyed(); }

}  // namespace

// ---------------------------------------------------------------- lifecycle

void ObjectPoolController::OnCreate() {
  // One pool per scene: a second one removes its whole object.
  if (!platform::ClaimKeptInstance(objPool, this)) return;
  InitPool();
  unloadHandler_ = platform::Delegate<std::string>(this, &ObjectPoolController::OnSceneUnloaded);
  platform::SceneManager::sceneUnloaded().Add(unloadHandler_);
  // Set only after the claim succeeded, so a pool that lost it does not try to remove a handler it
  // never added.
  subscribed_ = true;
}

void ObjectPoolController::OnDestroy() {
  if (subscribed_) platform::SceneManager::sceneUnloaded().Remove(unloadHandler_);
  subscribed_ = false;
  platform::ReleaseKeptInstance(objPool, this);
}

void ObjectPoolController::OnSceneUnloaded(std::string) { InitPool(); }

void ObjectPoolController::InitPool() {
  // The parked copies belong to the scene being unloaded: forgotten, not destroyed.
  pool.clear();
  // The single marks go as well, so SetPoolSingle has to be called again after a scene unload.
  singlePool.clear();
  stats.clear();
}

// ---------------------------------------------------------------- helpers

ObjectPoolController::PoolStats& ObjectPoolController::StatsOf(const TemplateRef& prefab) {
  // The entry also holds a reference to the template. That keeps the template alive, so its
  // address, used as the key, cannot be taken over by another one while the entry exists.
  auto [it, added] = stats.try_emplace(prefab.get());
  if (added) it->second.prefab = prefab;
  return it->second.stats;
}

bool ObjectPoolController::IsSingle(const platform::Template* prefab) const {
  return std::any_of(singlePool.begin(), singlePool.end(), [&](const TemplateRef& t) { return t.get() == prefab; });
}

void ObjectPoolController::PoolSizeUp(Stack& stack) {
  // A marked template grows by 1 copy, any other by 3.
  const std::int32_t n = IsSingle(stack.prefab.get()) ? 1 : poolSize;
  for (std::int32_t i = 0; i < n; ++i) {
    Object* copy = platform::Clone(*stack.prefab);
    if (!copy) continue;
    auto* pi = copy->GetComponent<PooledInstance>();
    if (!pi) pi = copy->AddComponent<PooledInstance>();
    pi->prefabKey = stack.prefab;
    copy->transform().SetPosition(hidePos);
    // Added before the naming, so the size already counts this copy: an empty stack of a template
    // "Hit" is filled with "Hit[1]", "Hit[2]" and "Hit[3]".
    stack.copies.emplace_back(copy);
    // Marked before the deactivation below, so a ReturnInstance call made from a disable step
    // finds the copy parked and does nothing.
    pi->parkedIn_ = stack.id;
    copy->SetName(fmt::format("{}[{}]", stack.prefab->name(), stack.copies.size()));
    copy->SetActive(false);
  }
  StatsOf(stack.prefab).created += n;
}

// ---------------------------------------------------------------- taking

Object* ObjectPoolController::GetInstance(const TemplateRef& prefab) {
  ObjectPoolController* self = objPool.get();
  if (!self || !prefab) {
    platform::Log::Warning("[ObjectPoolController] GetInstance without {}", self ? "a template" : "a pool");
    return nullptr;
  }
  auto [it, added] = self->pool.try_emplace(prefab.get());
  // A reference into an unordered_map survives the insertion of other templates, but not the clear
  // in InitPool.
  Stack& stack = it->second;
  if (added) {
    stack.prefab = prefab;
    stack.id = NextStackId();
  }
  if (stack.copies.empty()) self->PoolSizeUp(stack);
  if (stack.copies.empty()) return nullptr;  // the template could not be copied

  Object* copy = stack.copies.back().get();
  stack.copies.pop_back();
  if (!Exists(copy)) {
    // Destroyed by someone else while parked.
    self->PoolSizeUp(stack);
    if (stack.copies.empty()) return nullptr;
    // The dead entry is gone and the new batch lies on top, so this is normally a copy just made.
    // Older entries below are checked when their turn comes.
    copy = stack.copies.back().get();
    stack.copies.pop_back();
  }

  auto* pi = copy->GetComponent<PooledInstance>();
  // Restores the component if it was removed from the copy; without it ReturnInstance would
  // destroy the copy instead of parking it.
  if (!pi) pi = copy->AddComponent<PooledInstance>();
  pi->prefabKey = prefab;
  // 0 is no stack's id, so the next ReturnInstance will accept the copy.
  pi->parkedIn_ = 0;
  copy->SetName(prefab->name());
  copy->SetActive(true);  // starts its lifetime
  self->StatsOf(prefab).checkedOut += 1;
  return copy;
}

Object* ObjectPoolController::GetInstance(const TemplateRef& prefab, Object* parent) {
  Object* copy = GetInstance(prefab);
  if (copy) copy->transform().SetParent(parent ? &parent->transform() : nullptr, true);
  return copy;
}

Object* ObjectPoolController::GetInstance(const TemplateRef& prefab, Vec3 position, Quat rotation, Object* parent) {
  Object* copy = GetInstance(prefab);
  if (!copy) return nullptr;
  // The pose is set before the parent, so position and rotation are world values whatever the
  // parent's own pose. GetInstance has already activated the copy, so whatever activation runs at
  // once does not see this pose yet.
  copy->transform().SetPositionAndRotation(position, rotation);
  copy->transform().SetParent(parent ? &parent->transform() : nullptr, true);
  return copy;
}

// ---------------------------------------------------------------- giving back

void ObjectPoolController::ReturnInstance(Object* copy) {
  ObjectPoolController* self = objPool.get();
  if (!Exists(copy) || !self) return;
  auto* pi = copy->GetComponent<PooledInstance>();
  // An object without the component has no key and ends in the branch that destroys it.
  const platform::Template* key = pi ? pi->prefabKey.get() : nullptr;
  auto it = key ? self->pool.find(key) : self->pool.end();
  if (it == self->pool.end()) {
    // Not of this pool (taken before the last reset, or never pooled).
    copy->SetActive(false);
    Object::Destroy(copy);
    return;
  }
  Stack& stack = it->second;
  // Compares ids rather than a flag. If a copy is still marked with stack 4 from before a reset
  // and its template now has stack 9, it counts as not parked here and is taken in.
  if (pi->parkedIn_ == stack.id) return;  // already parked: a second return changes nothing

  // A copy taken before a reset is missing from the new count, so returning it could push the
  // count below 0 without the max. The find avoids adding an entry just for a return.
  if (auto s = self->stats.find(key); s != self->stats.end())
    s->second.stats.checkedOut = std::max(0, s->second.stats.checkedOut - 1);
  // Detached first, so the parked copy no longer moves with its last parent.
  copy->transform().SetParent(nullptr, true);
  copy->transform().SetPosition(hidePos);
  // Parked before the deactivation, so a return from a disable step finds it parked already.
  stack.copies.emplace_back(copy);
  pi->parkedIn_ = stack.id;
  copy->SetActive(false);
}

// ---------------------------------------------------------------- set-up and diagnostics

void ObjectPoolController::SetPoolSingle(const TemplateRef& prefab) {
  ObjectPoolController* self = objPool.get();
  if (!self || !prefab) return;
  // The list holds a template once. The mark takes effect the next time the stack grows; copies
  // already made stay.
  if (!self->IsSingle(prefab.get())) self->singlePool.push_back(prefab);
}

std::string ObjectPoolController::GetStatsSummary(const TemplateRef& prefab) {
  ObjectPoolController* self = objPool.get();
  if (!self || !prefab) return "";
  // Asking about a template not used yet adds an entry of zeros, giving
  // "created=0;checkedOut=0;inPool=0".
  PoolStats& s = self->StatsOf(prefab);
  auto it = self->pool.find(prefab.get());
  // Counts stack entries, so a parked copy that someone else destroyed is included until
  // GetInstance pops it.
  std::size_t inPool = it == self->pool.end() ? 0 : it->second.copies.size();
  return fmt::format("created={};checkedOut={};inPool={}", s.created, s.checkedOut, inPool);
}
