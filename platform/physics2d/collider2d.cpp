/*
 * Keeps a collider's fixtures in the Box2D world. Join picks the host, either the Body2D's body or
 * a static body of its own, and builds the fixtures; Leave undoes both. Body2D calls the same pair
 * to move colliders when its body appears or goes. Shape changes go through Rebuild, while
 * friction, restitution and density are set on the existing fixtures.
 */
#include "platform/physics2d/collider2d.h"

#include <box2d/box2d.h>

#include <numbers>

#include "platform/core/object.h"
#include "platform/physics2d/body2d.h"
#include "platform/physics2d/world2d.h"

namespace platform {

using physics2d_detail::PlanarAngle;
using physics2d_detail::World;

namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
}

void Collider2D::VisitFields(FieldVisitor& v) {
  v.Field("offset", offset_);
  v.Field("friction", friction_);
  v.Field("restitution", restitution_);
  v.Field("density", density_);
}

std::int32_t Collider2D::layer() const { return object() ? object()->layer() : 0; }

void Collider2D::OnEnable() {
  // Separate from host_: Body2D takes a collider out for a moment and uses this flag to decide
  // whether it goes back in.
  wanted_ = true;
  Join();
}

void Collider2D::OnDisable() {
  wanted_ = false;
  if (!host_) return;
  Leave();
  World::Get().DropIfEmpty();
}

void Collider2D::Join() {
  World& w = World::Get();
  const Vec3 p = transform().position();
  const float angle = PlanarAngle(transform().rotation());
  Body2D* body = object()->GetComponent<Body2D>();
  // A Body2D that is not enabled has no body, and the collider then becomes static.
  if (body && body->body_) {
    host_ = body->body_;
    attached_.Reset(body);
  } else {
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position.Set(p.x, p.y);
    def.angle = angle * kDegToRad;
    ownStatic_ = w.sim().CreateBody(&def);
    host_ = ownStatic_;
    attached_.Reset();
  }
  if (sequence_ == 0) sequence_ = w.NextSequence();
  pulledPosition_ = p.xy();
  pulledAngle_ = angle;
  BuildFixtures();
  w.AddCollider(this);
}

void Collider2D::Leave() {
  World& w = World::Get();
  w.RemoveCollider(this);
  if (ownStatic_) {
    // Destroying the static body frees its fixtures too. A shared body lives on, so there only
    // this collider's fixtures are removed.
    w.sim().DestroyBody(ownStatic_);
  } else if (host_) {
    for (b2Fixture* f : fixtures_) host_->DestroyFixture(f);
  }
  fixtures_.clear();
  host_ = nullptr;
  ownStatic_ = nullptr;
  attached_.Reset();
}

void Collider2D::BuildFixtures() {
  const Vec3 s = transform().lossyScale();
  // Remembered so that PullPose can tell when the object's scale has changed and the shape must be
  // rebuilt.
  builtScale_ = {s.x, s.y};
  b2FixtureDef def;
  // Negative settings count as 0 here while the field keeps the value as set; the setters do the
  // same.
  def.friction = friction_ < 0 ? 0 : friction_;
  def.restitution = restitution_ < 0 ? 0 : restitution_;
  def.density = density_ < 0 ? 0 : density_;
  def.userData.pointer = reinterpret_cast<std::uintptr_t>(this);
  AddShapes(*host_, def, builtScale_, fixtures_);
}

void Collider2D::Rebuild() {
  if (!host_ || World::Get().locked()) return;
  for (b2Fixture* f : fixtures_) host_->DestroyFixture(f);
  fixtures_.clear();
  BuildFixtures();
  // A sleeping body would otherwise not react to its new shape.
  host_->SetAwake(true);
}

void Collider2D::PullPose() {
  if (!host_) return;
  const Vec3 s = transform().lossyScale();
  if (s.x != builtScale_.x || s.y != builtScale_.y) Rebuild();
  // On a shared host the Body2D moves the body, so only a static collider follows the position
  // itself.
  if (!ownStatic_) return;
  const Vec3 p = transform().position();
  const float angle = PlanarAngle(transform().rotation());
  // An unmoved wall returns here, so it does not keep waking the bodies that rest on it.
  if (p.x == pulledPosition_.x && p.y == pulledPosition_.y && angle == pulledAngle_) return;
  ownStatic_->SetTransform(b2Vec2(p.x, p.y), angle * kDegToRad);
  pulledPosition_ = p.xy();
  pulledAngle_ = angle;
  // Bodies resting on a moved wall must notice it.
  for (b2ContactEdge* e = ownStatic_->GetContactList(); e; e = e->next) e->other->SetAwake(true);
}

bool Collider2D::ContainsPoint(Vec2 world) const {
  for (b2Fixture* f : fixtures_)
    if (f->TestPoint(b2Vec2(world.x, world.y))) return true;
  return false;
}

void Collider2D::SetOffset(Vec2 offset) {
  offset_ = offset;
  Rebuild();
}

void Collider2D::SetFriction(float friction) {
  friction_ = friction;
  for (b2Fixture* f : fixtures_) f->SetFriction(friction < 0 ? 0 : friction);
}

void Collider2D::SetRestitution(float restitution) {
  restitution_ = restitution;
  for (b2Fixture* f : fixtures_) f->SetRestitution(restitution < 0 ? 0 : restitution);
}

void Collider2D::SetDensity(float density) {
  density_ = density;
  for (b2Fixture* f : fixtures_) f->SetDensity(density < 0 ? 0 : density);
  // Box2D does not update a body's mass when a fixture's density changes, so it is recomputed from
  // all fixtures here.
  if (host_) host_->ResetMassData();
}

}  // namespace platform
