#include "fx/pooled_instance.h"

#include "fx/object_pool_controller.h"
#include "platform/core/fields.h"

PLATFORM_REGISTER_COMPONENT(PooledInstance)

void PooledInstance::VisitFields(platform::FieldVisitor& v) { v.Field("lifeTime", lifeTime); }

void PooledInstance::OnEnable() {
  // Deactivation ends the routine, so a copy given back early never meets an old timer.
  if (lifeTime > 0) StartRoutine(ManageLifeTime());
}

platform::Routine PooledInstance::ManageLifeTime() {
  co_await platform::WaitSeconds(lifeTime);
  ObjectPoolController::ReturnInstance(object());
}
