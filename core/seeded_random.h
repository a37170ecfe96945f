// The seeded subtractive generator (Knuth's, in the runtime's exact form) behind the date-seeded
// daily picks: the same seed gives the same draws on every device.
#pragma once

#include <cstdint>

class SeededRandom {
 public:
  explicit SeededRandom(std::int32_t seed);
  // The next raw draw, 0 to 2147483646.
  std::int32_t InternalSample();
  // The next draw as a fraction in [0, 1).
  double Sample() { return InternalSample() * (1.0 / 2147483647); }
  // An integer in [min, max) for max > min; min when max <= min.
  std::int32_t Next(std::int32_t min, std::int32_t max);

 private:
  std::int32_t seedArray_[56] = {};
  int inext_ = 0;
  int inextp_ = 21;
};
