// A 2D physics body: makes its object move under the simulation. Dynamic bodies fall, collide and
// are pushed; kinematic bodies move only by their velocity, ignore gravity and push nothing of
// their own kind. The type can change at run time: a kinematic body with zero velocity stays
// exactly where it is. Colliders on the same object give it its shape and mass; without a body a
// collider is static.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/component_types.h"
#include "platform/core/fields.h"
#include "platform/core/math.h"

class b2Body;

namespace platform {

namespace physics2d_detail {
class World;
}
class Collider2D;

enum class BodyType2D : std::int32_t { Dynamic = 0, Kinematic = 1 };
constexpr std::string_view kBodyType2DNames[] = {"Dynamic", "Kinematic"};
constexpr std::span<const std::string_view> EnumNames(BodyType2D) { return kBodyType2DNames; }

class Body2D : public Component {
  PLATFORM_COMPONENT(Body2D)

 public:
  void VisitFields(FieldVisitor& v) override;

  // --- designer fields, applied at once when set in code
  BodyType2D bodyType() const { return bodyType_; }
  // Inside a simulation step the switch waits until the step ends.
  void SetBodyType(BodyType2D type);
  bool fixedRotation() const { return fixedRotation_; }
  void SetFixedRotation(bool fixed);
  // Multiplies the world gravity for this body (dynamic bodies only).
  float gravityScale() const { return gravityScale_; }
  void SetGravityScale(float scale);

  // --- motion, in world units per second and degrees per second (counter-clockwise)
  // Out of the simulation the values wait for the body to join; leaving it clears them.
  Vec2 velocity() const;
  void SetVelocity(Vec2 v);
  float angularVelocity() const;
  void SetAngularVelocity(float degreesPerSecond);

  // The body's pose in the simulation (the object's world pose after the latest sync).
  Vec2 position() const;
  float rotation() const;  // degrees
  bool inSimulation() const { return body_ != nullptr; }
  // False once the body has come to rest and the simulation stopped moving it.
  bool awake() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class physics2d_detail::World;
  friend class Collider2D;

  void ApplyType();
  void PullPose();  // a pose set in code moves the body
  void PushPose();  // the simulation moves the object
  void RebindColliders();

  BodyType2D bodyType_ = BodyType2D::Dynamic;  // what moves the body
  bool fixedRotation_ = false;                 // true: collisions never turn it
  float gravityScale_ = 1.0f;                  // 0: floats; 2: falls twice as fast

  b2Body* body_ = nullptr;  // owned by the world; live while enabled in an active object
  std::uint64_t sequence_ = 0;
  Vec2 pendingVelocity_{};
  float pendingAngularVelocity_ = 0;
  bool typeSwitchPending_ = false;
  Vec2 pulledPosition_{};  // the object's world pose the body last matched
  float pulledAngle_ = 0;
  float pushedX_ = 0, pushedY_ = 0, pushedAngle_ = 0;  // the body pose last written to the object
};

}  // namespace platform
