// The engine's random numbers: one process-wide seedable generator (xoshiro128**).
#pragma once

#include <cstdint>

#include "platform/core/math.h"

namespace platform {

class Random {
 public:
  // Reseeds the generator; the same seed gives the same sequence.
  static void InitState(std::uint32_t seed);
  // An integer in [min, maxExclusive); min when the range is empty.
  static int Range(int min, int maxExclusive);
  // A float in [min, maxInclusive].
  static float Range(float min, float maxInclusive);
  // A float in [0, 1], both ends included.
  static float Value();
  // A point inside (or on) the unit circle.
  static Vec2 InsideUnitCircle();
  // The raw 32-bit output.
  static std::uint32_t NextUInt();
};

}  // namespace platform
