// A 2D collider: a shape on the object's named layer that bodies collide with and the point query
// finds. It moves with the Body2D on the same object; without one it is a static wall. Sizes are
// in the object's local units and follow its world scale, whenever that scale is set.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

class b2Body;
class b2Fixture;
struct b2FixtureDef;

namespace platform {

namespace physics2d_detail {
class World;
}
class Body2D;

class Collider2D : public Component {
 public:
  void VisitFields(FieldVisitor& v) override;

  // --- designer fields, applied at once when set in code
  Vec2 offset() const { return offset_; }
  void SetOffset(Vec2 offset);
  float friction() const { return friction_; }
  void SetFriction(float friction);
  float restitution() const { return restitution_; }
  void SetRestitution(float restitution);
  float density() const { return density_; }
  void SetDensity(float density);

  // The object's layer (Layers names it).
  std::int32_t layer() const;
  // The body this collider moves with, or nullptr for a static collider.
  Body2D* attachedBody() const { return attached_.get(); }
  bool inSimulation() const { return host_ != nullptr; }
  // True when the world point lies inside the shape (edges contain no point).
  bool ContainsPoint(Vec2 world) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  // Adds the shape's fixtures to `body` (whose frame is the object's), for the object's world
  // scale, appending each to `out`.
  virtual void AddShapes(b2Body& body, const b2FixtureDef& def, Vec2 scale, std::vector<b2Fixture*>& out) = 0;
  // Rebuilds the shape after a size field changed.
  void Rebuild();

 private:
  friend class physics2d_detail::World;
  friend class Body2D;

  void Join();   // into the simulation, on its object's body or a static one
  void Leave();
  void BuildFixtures();
  void PullPose();  // static colliders follow their object; every shape follows its scale

  Vec2 offset_{};             // the shape's centre relative to the object, in local units
  float friction_ = 0.4f;     // 0: slides freely; combined with the other shape's by geometric mean
  float restitution_ = 0.0f;  // 0: no bounce; 1: bounces back at full speed
  float density_ = 1.0f;      // mass per area; with the shape's size it gives the body's mass

  bool wanted_ = false;       // enabled in an active object
  b2Body* host_ = nullptr;    // the body the fixtures sit on
  b2Body* ownStatic_ = nullptr;  // the static body made for a collider without a Body2D
  Handle<Body2D> attached_;
  std::vector<b2Fixture*> fixtures_;
  Vec2 builtScale_{1, 1};
  Vec2 pulledPosition_{};
  float pulledAngle_ = 0;
  std::uint64_t sequence_ = 0;
};

}  // namespace platform
