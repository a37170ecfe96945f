// Puts its object on a target's world position once, when it starts.
#pragma once

#include "platform/core/component_types.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"

class TargetChaser : public platform::Component {
  PLATFORM_COMPONENT(TargetChaser)

 public:
  platform::Handle<platform::Object> target;  // where to stand (designer)

  void VisitFields(platform::FieldVisitor& v) override;

 protected:
  void OnStart() override;
};
