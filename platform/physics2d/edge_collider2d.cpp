/*
 * Builds Box2D edge fixtures from a list of local points. SetPoints stores a new list and calls
 * the base class's Rebuild; AddShapes creates the fixtures on the body it is given and appends
 * them to the caller's list.
 */
#include "platform/physics2d/edge_collider2d.h"

#include <box2d/box2d.h>

#include <cmath>

namespace platform {

PLATFORM_REGISTER_COMPONENT(EdgeCollider2D)

void EdgeCollider2D::VisitFields(FieldVisitor& v) {
  Collider2D::VisitFields(v);
  v.Field("points", points_);
}

void EdgeCollider2D::SetPoints(std::vector<Vec2> points) {
  points_ = std::move(points);
  Rebuild();
}

void EdgeCollider2D::AddShapes(b2Body& body, const b2FixtureDef& def, Vec2 scale, std::vector<b2Fixture*>& out) {
  // Starting at 1 lets an empty or one-point list add nothing.
  for (size_t i = 1; i < points_.size(); ++i) {
    // The offset is scaled too: x 1, offset 0.5, scale 2 give 3.
    const b2Vec2 a(points_[i - 1].x * scale.x + offset().x * scale.x, points_[i - 1].y * scale.y + offset().y * scale.y);
    const b2Vec2 b(points_[i].x * scale.x + offset().x * scale.x, points_[i].y * scale.y + offset().y * scale.y);
    // A segment shorter than the contact tolerance would only jitter.
    if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y) ||
        b2DistanceSquared(a, b) <= b2_linearSlop * b2_linearSlop)
      continue;
    b2EdgeShape shape;
    shape.SetTwoSided(a, b);
    b2FixtureDef d = def;
    // CreateFixture clones the shape, so a local one is enough.
    d.shape = &shape;
    out.push_back(body.CreateFixture(&d));
  }
}

}  // namespace platform
