// Components: behaviour attached to an object. The engine calls the lifecycle steps below; a
// component overrides the ones it needs.
//
//   OnCreate   once, when the object is first active in hierarchy (or when added to one)
//   OnEnable   on every activation (object active in hierarchy and component enabled)
//   OnStart    once, before the component's first OnUpdate (in the frame after it was enabled)
//   OnUpdate / OnLateUpdate   every frame while active and enabled
//   OnGui      in the frame's GUI pass
//   OnDisable  paired with every OnEnable that ran
//   OnDestroy  once, when destroyed, if OnCreate ran
//   OnPause(bool) / OnFocus(bool) / OnQuit   application events
//
// ExecutionOrder() settles who goes first within one step (lower first, then creation order).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/component_cast.h"
#include "platform/core/handle.h"
#include "platform/core/routine.h"

namespace platform {

class Object;
class Transform;
class FieldVisitor;
class MethodTable;

class Component : public Trackable {
 public:
  Component() = default;
  ~Component() override;

  Object* object() const { return object_; }
  Transform& transform() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;
  bool IsBeingDestroyed() const { return destroying_; }

  // Lower runs first; a type that must run before all others returns e.g. -1000.
  virtual int ExecutionOrder() const { return 0; }

  // The designer-set fields, declared once for loading, copying and lookups.
  virtual void VisitFields(FieldVisitor&) {}
  // The registered type name ("" for types that are never loaded from files).
  virtual const char* TypeName() const { return ""; }
  // The methods that clip events, button calls and by-name lookups reach, declared once per
  // type next to the fields (method_table.h); a component has none of its own.
  static void DeclareMethods(MethodTable&) {}
  // This object's type's table (PLATFORM_COMPONENT / PLATFORM_METHODS override it).
  virtual const MethodTable& methods() const;

  // --- routines
  // Starts a routine owned by this component; its first step runs now. Refused (empty handle,
  // warning) when the object is inactive.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle& handle);
  void StopAllRoutines();

 protected:
  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnStart() {}
  // These three defaults note that the type does not use them, and the frame stops calling
  // them; an override never calls them.
  virtual void OnUpdate() { noCallbacks_ |= 1; }
  virtual void OnLateUpdate() { noCallbacks_ |= 2; }
  virtual void OnGui() { noCallbacks_ |= 4; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnPause(bool /*paused*/) {}
  virtual void OnFocus(bool /*focused*/) {}
  virtual void OnQuit() {}

 private:
  friend class Object;
  friend class Engine;
  friend detail::ComponentCasts* detail::CastsOf(const Component*);

  Object* object_ = nullptr;
  mutable detail::ComponentCasts* casts_ = nullptr;  // of its dynamic type, set on first use
  bool enabled_ = true;
  bool created_ = false;        // OnCreate ran
  bool enableCalled_ = false;   // OnEnable ran without its OnDisable yet
  bool started_ = false;        // OnStart ran
  bool startQueued_ = false;
  bool destroying_ = false;
  std::uint8_t noCallbacks_ = 0;  // per-frame steps the type leaves alone (bit per RunUpdates pass)
  std::uint64_t sequence_ = 0;  // creation order, for stable ordering
  int updateOrder_ = 0;         // the bucket it sits in while enabled
  std::int64_t updateSlot_ = -1;
  std::vector<std::shared_ptr<RoutineTask>> routines_;
};

inline detail::ComponentCasts* detail::CastsOf(const Component* c) {
  if (!c->casts_) c->casts_ = CastsFor(typeid(*c));
  return c->casts_;
}

}  // namespace platform
