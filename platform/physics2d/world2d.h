// The one simulation behind Physics2D and the body and collider components. Internal to
// platform/physics2d: game code uses Physics2D, Body2D and the colliders.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/math.h"

class b2World;

namespace platform {

class Body2D;
class Collider2D;

namespace physics2d_detail {

class World {
 public:
  static World& Get();

  // The simulation, made on first use with the current gravity; dropped again when its last body
  // leaves, so that a scene built afresh simulates exactly as the first time.
  b2World& sim();
  bool exists() const { return sim_ != nullptr; }
  // True while a step runs: body types must not change then.
  bool locked() const;

  void AddBody(Body2D* body);
  void RemoveBody(Body2D* body);
  void AddCollider(Collider2D* collider);
  void RemoveCollider(Collider2D* collider);
  // Drops the simulation once nothing is left in it.
  void DropIfEmpty();
  void DeferTypeSwitch(Body2D* body);

  // Poses and scales set in code reach the bodies and shapes.
  void SyncTransforms();
  // The Physics phase of one frame: fixed steps on scaled time.
  void RunFrame();

  // Settings (Physics2D's).
  Vec2 gravity{0, -9.81f};
  float fixedTimeStep = 0.02f;
  std::int32_t velocityIterations = 8;
  std::int32_t positionIterations = 3;
  double accumulator = 0;
  std::int64_t stepsTaken = 0;

  std::uint64_t NextSequence() { return ++sequence_; }
  const std::vector<Collider2D*>& colliders() const { return colliders_; }

  // Settings back to defaults; the simulation itself goes when its objects do.
  void ResetSettings();
  void EnsureSystem();

 private:
  World();
  ~World();
  void Step();
  void PushPoses();

  std::unique_ptr<b2World> sim_;
  std::vector<Body2D*> bodies_;         // in the order they joined
  std::vector<Collider2D*> colliders_;  // in the order they joined
  std::vector<Body2D*> deferredTypes_;
  std::uint64_t sequence_ = 0;
  std::uint64_t syncedVersion_ = ~0ull;
  bool stepping_ = false;
};

// The z rotation of a world rotation, in degrees (the angle of its rotated x axis).
float PlanarAngle(Quat q);

}  // namespace physics2d_detail
}  // namespace platform
