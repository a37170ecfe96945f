/*
 * Turns a size and offset in local units into one Box2D polygon, which the base class requests
 * whenever it builds the fixtures.
 */
#include "platform/physics2d/box_collider2d.h"

#include <box2d/box2d.h>

#include <cmath>

namespace platform {

PLATFORM_REGISTER_COMPONENT(BoxCollider2D)

void BoxCollider2D::VisitFields(FieldVisitor& v) {
  Collider2D::VisitFields(v);
  v.Field("size", size_);
}

void BoxCollider2D::SetSize(Vec2 size) {
  size_ = size;
  Rebuild();
}

void BoxCollider2D::AddShapes(b2Body& body, const b2FixtureDef& def, Vec2 scale, std::vector<b2Fixture*>& out) {
  // Half extents, kept positive under a mirrored scale: size 2 at scale -3 gives 3.
  const float hx = std::fabs(size_.x * scale.x) * 0.5f;
  const float hy = std::fabs(size_.y * scale.y) * 0.5f;
  // Box2D needs a polygon wider than its contact tolerance.
  if (!(hx > b2_linearSlop) || !(hy > b2_linearSlop) || !std::isfinite(hx) || !std::isfinite(hy)) return;
  b2PolygonShape shape;
  shape.SetAsBox(hx, hy, b2Vec2(offset().x * scale.x, offset().y * scale.y), 0.0f);
  // A copy takes the shape pointer; CreateFixture clones the shape, so a local one is enough.
  b2FixtureDef d = def;
  d.shape = &shape;
  out.push_back(body.CreateFixture(&d));
}

}  // namespace platform
