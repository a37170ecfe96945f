// An edge collider: a chain of line segments through its points, for walls and floors. Edges have
// no inside, so the point query never finds them, and they are best left static.
#pragma once

#include <vector>

#include "platform/core/component_types.h"
#include "platform/physics2d/collider2d.h"

namespace platform {

class EdgeCollider2D : public Collider2D {
  PLATFORM_COMPONENT(EdgeCollider2D)

 public:
  void VisitFields(FieldVisitor& v) override;

  const std::vector<Vec2>& points() const { return points_; }
  void SetPoints(std::vector<Vec2> points);

 protected:
  void AddShapes(b2Body& body, const b2FixtureDef& def, Vec2 scale, std::vector<b2Fixture*>& out) override;

 private:
  std::vector<Vec2> points_{{-1, 0}, {1, 0}};  // in local units; segments join consecutive points
};

}  // namespace platform
