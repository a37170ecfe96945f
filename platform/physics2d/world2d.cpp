/*
 * Runs one Box2D simulation and trades poses between it and the scene. Bodies and colliders join
 * and leave a single World, and the first to join installs its Physics-phase callback. RunFrame
 * adds up frame time and, once a step is due, pulls in changed poses, takes fixed steps and pushes
 * the results back. A remembered transform version tells a sync whether there is anything to pull.
 * The Physics2D functions are a thin static front over the same World.
 */
#include "platform/physics2d/world2d.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/reset_hooks.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics2d/body2d.h"
#include "platform/physics2d/collider2d.h"
#include "platform/physics2d/physics2d.h"

namespace platform::physics2d_detail {

// An x axis turned to (0, 1) gives 90; results lie between -180 and 180.
float PlanarAngle(Quat q) {
  Vec3 x = q * Vec3{1, 0, 0};
  return std::atan2(x.y, x.x) * (180.0f / std::numbers::pi_v<float>);
}

World& World::Get() {
  static World* world = new World();  // never destroyed: components may outlive static teardown
  return *world;
}

World::World() = default;
World::~World() = default;

b2World& World::sim() {
  if (!sim_) {
    sim_ = std::make_unique<b2World>(b2Vec2(gravity.x, gravity.y));
    // No recorded version is expected to match this value, so the next sync pulls every pose into
    // the new simulation.
    syncedVersion_ = ~0ull;
  }
  return *sim_;
}

bool World::locked() const { return stepping_ || (sim_ && sim_->IsLocked()); }

void World::EnsureSystem() {
  static const bool installed = [] {
    Engine::Get().AddSystem(Phase::Physics, [] { World::Get().RunFrame(); });
    return true;
  }();
  (void)installed;
}

void World::AddBody(Body2D* body) {
  EnsureSystem();
  bodies_.push_back(body);
  syncedVersion_ = ~0ull;
}

void World::RemoveBody(Body2D* body) {
  std::erase(bodies_, body);
  // A body that leaves with a type switch still pending must go from this list too, or Step would
  // call ApplyType through a stale pointer.
  std::erase(deferredTypes_, body);
}

void World::AddCollider(Collider2D* collider) {
  EnsureSystem();
  // Kept in first-join order, so a collider that rejoins goes back to its place.
  auto at = std::upper_bound(colliders_.begin(), colliders_.end(), collider,
                             [](const Collider2D* a, const Collider2D* b) { return a->sequence_ < b->sequence_; });
  colliders_.insert(at, collider);
  syncedVersion_ = ~0ull;
}

void World::RemoveCollider(Collider2D* collider) { std::erase(colliders_, collider); }

void World::DropIfEmpty() {
  if (sim_ && sim_->GetBodyCount() == 0 && !stepping_) {
    sim_.reset();
    // Leftover time must not carry over, or a scene built afresh would take its first step early.
    accumulator = 0;
  }
}

void World::DeferTypeSwitch(Body2D* body) {
  if (std::find(deferredTypes_.begin(), deferredTypes_.end(), body) == deferredTypes_.end())
    deferredTypes_.push_back(body);
}

void World::SyncTransforms() {
  if (!sim_ || locked()) return;
  // With no transform changed since the last sync, repeated queries skip the walk over all bodies
  // and colliders.
  if (Transform::GlobalVersion() == syncedVersion_) return;
  for (Body2D* b : bodies_) b->PullPose();
  for (Collider2D* c : colliders_) c->PullPose();
  syncedVersion_ = Transform::GlobalVersion();
}

void World::RunFrame() {
  if (!sim_) {
    accumulator = 0;
    return;
  }
  accumulator += Time::deltaTime();
  // A frame delta that should hold a whole number of steps may fall short by rounding.
  const double step = fixedTimeStep;
  // With a step of 0.02 the slack is 0.000002, so an accumulated 0.019999 still counts as a full
  // step.
  const double slack = step * 1e-4;
  if (accumulator + slack < step) return;
  SyncTransforms();
  int steps = 0;
  while (accumulator + slack >= step && steps < Physics2D::kMaxStepsPerFrame) {
    Step();
    accumulator -= step;
    ++steps;
  }
  // Still a step behind means the cap was hit. A 1 s delta at 0.02 is worth 50 steps: 16 run and
  // the remaining 0.68 s is dropped.
  if (accumulator + slack >= step) accumulator = 0;
  // A step taken on slack can leave a tiny negative remainder.
  if (accumulator < 0) accumulator = 0;
  PushPoses();
}

void World::Step() {
  stepping_ = true;
  sim_->Step(fixedTimeStep, velocityIterations, positionIterations);
  stepping_ = false;
  ++stepsTaken;
  // Type switches asked for during the step take effect between steps.
  auto pending = std::move(deferredTypes_);
  // The loop walks its own list, so an ApplyType that defers again adds to the member without
  // upsetting the iteration.
  deferredTypes_.clear();
  for (Body2D* b : pending) b->ApplyType();
}

void World::PushPoses() {
  for (Body2D* b : bodies_) b->PushPose();
  // Taken after the push, so the next sync does not mistake the simulation's own writes for poses
  // set in code.
  syncedVersion_ = Transform::GlobalVersion();
}

void World::ResetSettings() {
  gravity = {0, -9.81f};
  fixedTimeStep = 0.02f;
  velocityIterations = 8;
  positionIterations = 3;
  accumulator = 0;
  if (sim_) sim_->SetGravity(b2Vec2(gravity.x, gravity.y));
}

}  // namespace platform::physics2d_detail

namespace platform {

using physics2d_detail::World;

Vec2 Physics2D::gravity() { return World::Get().gravity; }

void Physics2D::SetGravity(Vec2 gravity) {
  World& w = World::Get();
  w.gravity = gravity;
  if (w.exists()) {
    w.sim().SetGravity(b2Vec2(gravity.x, gravity.y));
    // Resting bodies would otherwise sleep through the change.
    for (b2Body* b = w.sim().GetBodyList(); b; b = b->GetNext())
      if (b->GetType() == b2_dynamicBody) b->SetAwake(true);
  }
}

float Physics2D::fixedTimeStep() { return World::Get().fixedTimeStep; }

void Physics2D::SetFixedTimeStep(float seconds) {
  // The negated comparison also catches NaN, which fails every ordering test; isfinite catches
  // infinity.
  if (!(seconds > 0) || !std::isfinite(seconds)) {
    Log::Warning("Physics2D: fixed time step {} refused; keeping {}", seconds, World::Get().fixedTimeStep);
    return;
  }
  World::Get().fixedTimeStep = seconds;
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vec2 point) {
  World& w = World::Get();
  std::vector<Collider2D*> out;
  // Checked first because sim() would create a simulation just to answer a query.
  if (!w.exists()) return out;
  w.SyncTransforms();
  for (Collider2D* c : w.colliders())
    if (c->ContainsPoint(point)) out.push_back(c);
  return out;
}

void Physics2D::SyncTransforms() { World::Get().SyncTransforms(); }

std::int64_t Physics2D::stepsTaken() { return World::Get().stepsTaken; }

void Physics2D::Reset() { World::Get().ResetSettings(); }

}  // namespace platform

PLATFORM_RESET_HOOK(platform::Physics2D::Reset);
