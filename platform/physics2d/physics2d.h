// The 2D physics world: settings, the fixed-step simulation and the point query.
//
// The world steps in the engine's Physics phase, in fixed steps of `fixedTimeStep` seconds of
// scaled time (frame deltas accumulate; a time scale of 0 holds it). Before each frame's steps and
// before each query, poses and scales set in code reach the bodies; after the steps, the
// simulation writes the dynamic and kinematic bodies' poses to their objects. The same scene with
// the same inputs simulates the same way, bit for bit.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/math.h"

namespace platform {

class Collider2D;

class Physics2D {
 public:
  // --- settings
  static Vec2 gravity();
  static void SetGravity(Vec2 gravity);
  static float fixedTimeStep();
  // Must be above 0; other values are refused with a log line.
  static void SetFixedTimeStep(float seconds);

  // --- queries
  // Every collider whose shape contains the world point, in the order the colliders first
  // entered the simulation. Colliders of inactive objects are never found. Callers filter by
  // layer. The pointers are good until the next object is destroyed or deactivated.
  static std::vector<Collider2D*> OverlapPointAll(Vec2 point);

  // Poses and scales set in code reach the simulation now (queries and steps do this already).
  static void SyncTransforms();

  // Fixed steps taken since start-up (tests and benchmarks).
  static std::int64_t stepsTaken();
  // Settings back to their defaults (gravity (0, -9.81), step 0.02 s) and no pending time; a
  // reset point for tests, after the engine reset removed every body.
  static void Reset();

  // At most this many steps per frame; time beyond them is dropped so a stall never snowballs.
  static constexpr int kMaxStepsPerFrame = 16;
};

}  // namespace platform
