// A box collider, axis-aligned in its object's frame: walls, floors and platforms.
#pragma once

#include "platform/core/component_types.h"
#include "platform/physics2d/collider2d.h"

namespace platform {

class BoxCollider2D : public Collider2D {
  PLATFORM_COMPONENT(BoxCollider2D)

 public:
  void VisitFields(FieldVisitor& v) override;

  Vec2 size() const { return size_; }
  void SetSize(Vec2 size);

 protected:
  void AddShapes(b2Body& body, const b2FixtureDef& def, Vec2 scale, std::vector<b2Fixture*>& out) override;

 private:
  Vec2 size_{1, 1};  // full width and height in local units; a zero side makes no shape
};

}  // namespace platform
