// A circle collider. Its world radius is `radius` times the larger of the object's world x and y
// scales, so an object scaled to 0.8 with radius 0.5 is a circle 0.8 across.
#pragma once

#include "platform/core/component_types.h"
#include "platform/physics2d/collider2d.h"

namespace platform {

class CircleCollider2D : public Collider2D {
  PLATFORM_COMPONENT(CircleCollider2D)

 public:
  void VisitFields(FieldVisitor& v) override;

  float radius() const { return radius_; }
  void SetRadius(float radius);
  // The radius in world units at the object's current scale.
  float worldRadius() const;

 protected:
  void AddShapes(b2Body& body, const b2FixtureDef& def, Vec2 scale, std::vector<b2Fixture*>& out) override;

 private:
  float radius_ = 0.5f;  // in local units; negative values are taken as 0
};

}  // namespace platform
