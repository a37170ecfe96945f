/*
 * Copies the target's position at start; with no target the object stays where it is.
 */
#include "battle/target_chaser.h"

#include "platform/core/fields.h"

PLATFORM_REGISTER_COMPONENT(TargetChaser)

void TargetChaser::VisitFields(platform::FieldVisitor& v) { v.Field("target", target); }

void TargetChaser::OnStart() {
  if (target) transform().SetPosition(target->transform().position());
}
