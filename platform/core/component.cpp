/*
 * Hands a component's requests to the engine and undoes its registrations when it is destroyed.
 * Enabling sets the flag first, because the engine reads it to choose between the enable and the
 * disable step.
 */
#include "platform/core/component.h"

#include "platform/core/enabled_set.h"
#include "platform/core/engine.h"
#include "platform/core/method_table.h"
#include "platform/core/object.h"
#include "platform/core/routine_scheduler.h"

namespace platform {

Component::~Component() {
  if (enableCalled_) EnabledSet::Forget(this);  // destroyed without its disable step
  for (auto& t : routines_) t->Stop();
  // The update list holds bare pointers, so the slot must be emptied before the memory goes.
  if (updateSlot_ >= 0) Engine::Get().RemoveFromUpdates(this);
}

Transform& Component::transform() const { return object_->transform(); }

const MethodTable& Component::methods() const { return MethodTable::For<Component>(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (object_) object_->transform().MarkChanged();
  Engine::Get().OnComponentEnabledChanged(this);
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && object_ && object_->activeInHierarchy() && enableCalled_;
}

RoutineHandle Component::StartRoutine(Routine routine) { return Engine::Get().StartRoutine(this, std::move(routine)); }

void Component::StopRoutine(RoutineHandle& handle) {
  auto t = handle.task().lock();
  // A handle to another component's routine is left alone.
  if (t && t->owner == this) t->Stop();
}

void Component::StopAllRoutines() { Engine::Get().StopRoutinesOf(this); }

}  // namespace platform
