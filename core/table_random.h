// The random rolls the balance tables make (gacha draws, stage key rewards), behind one
// replaceable integer range so tests can script them. Until the engine random is wired in
// (SetIntRange with a call of platform::Random::Range(int, int)), a local generator answers.
#pragma once

#include <cstdint>
#include <functional>

class TableRandom {
 public:
  // A uniform integer with min <= r < maxExclusive.
  using IntRange = std::function<int32_t(int32_t min, int32_t maxExclusive)>;

  // A roll in [min, maxExclusive); min itself when the range is empty, as the engine does.
  static int32_t Range(int32_t min, int32_t maxExclusive);

  // Replaces the source of rolls; an empty function restores the local generator.
  static void SetIntRange(IntRange range);
  // Reset point for tests: back to the local generator.
  static void Reset();
};
