/*
 * Supplies the base class with one circle fixture, using the same radius rule for the shape and
 * for worldRadius.
 */
#include "platform/physics2d/circle_collider2d.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "platform/core/transform.h"

namespace platform {

PLATFORM_REGISTER_COMPONENT(CircleCollider2D)

namespace {
// A circle cannot stretch, so the larger absolute scale wins: radius 0.5 at scale (-2, 1) gives 1.
float RadiusAt(float radius, Vec2 scale) { return std::max(radius, 0.0f) * std::max(std::fabs(scale.x), std::fabs(scale.y)); }
}  // namespace

void CircleCollider2D::VisitFields(FieldVisitor& v) {
  Collider2D::VisitFields(v);
  v.Field("radius", radius_);
}

void CircleCollider2D::SetRadius(float radius) {
  radius_ = radius;
  Rebuild();
}

float CircleCollider2D::worldRadius() const {
  const Vec3 s = transform().lossyScale();
  return RadiusAt(radius_, {s.x, s.y});
}

void CircleCollider2D::AddShapes(b2Body& body, const b2FixtureDef& def, Vec2 scale, std::vector<b2Fixture*>& out) {
  const float r = RadiusAt(radius_, scale);
  // Written as a negation so that NaN is refused along with zero.
  if (!(r > 0) || !std::isfinite(r)) return;
  b2CircleShape shape;
  shape.m_radius = r;
  shape.m_p.Set(offset().x * scale.x, offset().y * scale.y);
  b2FixtureDef d = def;
  d.shape = &shape;
  out.push_back(body.CreateFixture(&d));
}

}  // namespace platform
