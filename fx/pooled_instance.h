// Rides on every pooled copy: remembers the copy's template and, when the template sets a
// lifetime, gives the copy back to the pool by itself that long after each take.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/assets/template.h"
#include "platform/core/component_types.h"

class ObjectPoolController;

class PooledInstance : public platform::Component {
  PLATFORM_COMPONENT(PooledInstance)

 public:
  std::shared_ptr<platform::Template> prefabKey;  // the template this is a copy of; set by the pool
  float lifeTime = 0;  // seconds of game time out of the pool; 0 = until its user gives it back

  // True while it waits in one of the pool's stacks.
  bool isParked() const { return parkedIn_ != 0; }

  void VisitFields(platform::FieldVisitor& v) override;

 protected:
  void OnEnable() override;

 private:
  friend class ObjectPoolController;
  platform::Routine ManageLifeTime();

  std::uint64_t parkedIn_ = 0;  // the id of the stack that holds it; 0 when out
};
