/*
 * Ties the component to a Box2D body that exists from OnEnable to OnDisable. Setters store the
 * field and, while there is a body, change it too; velocities set without one wait in the pending
 * members. PullPose carries the object's pose to the body and PushPose the reverse, and each
 * updates the remembered poses of both directions so that its own write is not taken for a new
 * change. Colliders are moved over by Leave and Join as the body comes and goes.
 */
#include "platform/physics2d/body2d.h"

#include <box2d/box2d.h>

#include <numbers>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/physics2d/collider2d.h"
#include "platform/physics2d/world2d.h"

namespace platform {

PLATFORM_REGISTER_COMPONENT(Body2D)

using physics2d_detail::PlanarAngle;
using physics2d_detail::World;

namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;

b2BodyType ToBox2D(BodyType2D t) { return t == BodyType2D::Kinematic ? b2_kinematicBody : b2_dynamicBody; }
}  // namespace

void Body2D::VisitFields(FieldVisitor& v) {
  v.Field("bodyType", bodyType_);
  v.Field("fixedRotation", fixedRotation_);
  v.Field("gravityScale", gravityScale_);
}

void Body2D::OnEnable() {
  World& w = World::Get();
  // SetBodyType stores any value it gets, and the enum's integer can hold more than the two named
  // ones.
  if (bodyType_ != BodyType2D::Dynamic && bodyType_ != BodyType2D::Kinematic) {
    Log::Warning("Body2D on '{}': unknown body type {}; using dynamic", object()->name(), static_cast<int>(bodyType_));
    bodyType_ = BodyType2D::Dynamic;
  }
  const Vec3 p = transform().position();
  const float angle = PlanarAngle(transform().rotation());
  b2BodyDef def;
  def.type = ToBox2D(bodyType_);
  def.position.Set(p.x, p.y);
  def.angle = angle * kDegToRad;
  def.fixedRotation = fixedRotation_;
  def.gravityScale = gravityScale_;
  def.linearVelocity.Set(pendingVelocity_.x, pendingVelocity_.y);
  def.angularVelocity = pendingAngularVelocity_ * kDegToRad;
  // Lets code that gets the Box2D body find this component; OnDisable destroys the body before the
  // pointer can go stale.
  def.userData.pointer = reinterpret_cast<std::uintptr_t>(this);
  body_ = w.sim().CreateBody(&def);
  // Drawn once, so the number survives disabling and enabling again.
  if (sequence_ == 0) sequence_ = w.NextSequence();
  pulledPosition_ = p.xy();
  pulledAngle_ = angle;
  // Read back from the body because PushPose compares exactly; a fresh body then counts as
  // unmoved.
  pushedX_ = body_->GetPosition().x;
  pushedY_ = body_->GetPosition().y;
  pushedAngle_ = body_->GetAngle();
  w.AddBody(this);
  // Needs body_ to be set: colliders that joined earlier sit on static bodies of their own, and
  // Join now finds this one.
  RebindColliders();
}

void Body2D::OnDisable() {
  if (!body_) return;
  World& w = World::Get();
  auto colliders = object()->GetComponents<Collider2D>();
  // Colliders must leave while the body lives, since destroying it frees their fixtures and would
  // leave them with dangling pointers.
  for (Collider2D* c : colliders)
    if (c->host_ == body_) c->Leave();
  w.RemoveBody(this);
  w.sim().DestroyBody(body_);
  // Cleared before the colliders join again, otherwise Join would attach them to the destroyed
  // body.
  body_ = nullptr;
  pendingVelocity_ = {};
  pendingAngularVelocity_ = 0;
  typeSwitchPending_ = false;
  // Colliders left behind on an active object stay in the world as static shapes.
  if (object()->activeInHierarchy() && !object()->IsBeingDestroyed())
    for (Collider2D* c : colliders)
      if (c->wanted_ && !c->host_) c->Join();
  w.DropIfEmpty();
}

void Body2D::RebindColliders() {
  for (Collider2D* c : object()->GetComponents<Collider2D>()) {
    if (!c->host_) continue;
    c->Leave();
    c->Join();
  }
}

void Body2D::SetBodyType(BodyType2D type) {
  bodyType_ = type;
  if (!body_) return;
  // Box2D does not allow a type change during a step. The field changes now and ApplyType reads it
  // later, so the last of several calls wins.
  if (World::Get().locked()) {
    typeSwitchPending_ = true;
    World::Get().DeferTypeSwitch(this);
    return;
  }
  ApplyType();
}

void Body2D::ApplyType() {
  typeSwitchPending_ = false;
  // The body may have been destroyed between the deferral and this call.
  if (!body_) return;
  if (body_->GetType() != ToBox2D(bodyType_)) body_->SetType(ToBox2D(bodyType_));
}

void Body2D::SetFixedRotation(bool fixed) {
  fixedRotation_ = fixed;
  if (body_) body_->SetFixedRotation(fixed);
}

void Body2D::SetGravityScale(float scale) {
  gravityScale_ = scale;
  if (!body_) return;
  body_->SetGravityScale(scale);
  // A sleeping body is not integrated, so without waking it would hang where it is under the new
  // gravity.
  body_->SetAwake(true);
}

Vec2 Body2D::velocity() const {
  if (!body_) return pendingVelocity_;
  b2Vec2 v = body_->GetLinearVelocity();
  return {v.x, v.y};
}

void Body2D::SetVelocity(Vec2 v) {
  if (!body_) {
    pendingVelocity_ = v;
    return;
  }
  body_->SetLinearVelocity(b2Vec2(v.x, v.y));
}

float Body2D::angularVelocity() const {
  if (!body_) return pendingAngularVelocity_;
  return body_->GetAngularVelocity() * kRadToDeg;
}

void Body2D::SetAngularVelocity(float degreesPerSecond) {
  if (!body_) {
    pendingAngularVelocity_ = degreesPerSecond;
    return;
  }
  body_->SetAngularVelocity(degreesPerSecond * kDegToRad);
}

Vec2 Body2D::position() const {
  if (!body_) return transform().position().xy();
  // A pose just set on the transform is not in the body yet, so a sync comes before the read.
  World::Get().SyncTransforms();
  return {body_->GetPosition().x, body_->GetPosition().y};
}

float Body2D::rotation() const {
  if (!body_) return PlanarAngle(transform().rotation());
  World::Get().SyncTransforms();
  return body_->GetAngle() * kRadToDeg;
}

bool Body2D::awake() const { return body_ && body_->IsAwake(); }

void Body2D::PullPose() {
  if (!body_) return;
  const Vec3 p = transform().position();
  const float angle = PlanarAngle(transform().rotation());
  // The exact comparison lets an untouched object return early; otherwise each pull would wake the
  // body and it could never sleep.
  if (p.x == pulledPosition_.x && p.y == pulledPosition_.y && angle == pulledAngle_) return;
  body_->SetTransform(b2Vec2(p.x, p.y), angle * kDegToRad);
  body_->SetAwake(true);
  pulledPosition_ = p.xy();
  pulledAngle_ = angle;
  pushedX_ = body_->GetPosition().x;
  pushedY_ = body_->GetPosition().y;
  pushedAngle_ = body_->GetAngle();
}

// Writes position and rotation separately, so a body that only slides leaves the object's rotation
// alone. The object keeps its z, while a turn replaces the whole rotation with one about z.
void Body2D::PushPose() {
  if (!body_) return;
  const b2Vec2 p = body_->GetPosition();
  const float a = body_->GetAngle();
  const bool moved = p.x != pushedX_ || p.y != pushedY_;
  const bool turned = a != pushedAngle_;
  if (!moved && !turned) return;
  Transform& t = transform();
  if (moved) t.SetPosition({p.x, p.y, t.position().z});
  if (turned) t.SetRotation(Quat::AngleAxis(a * kRadToDeg, {0, 0, 1}));
  pushedX_ = p.x;
  pushedY_ = p.y;
  pushedAngle_ = a;
  // Read back from the transform, because the trip through a quaternion may round the angle and
  // PullPose would then see a change nobody made.
  pulledPosition_ = t.position().xy();
  pulledAngle_ = PlanarAngle(t.rotation());
}

}  // namespace platform
