// The random rolls the balance tables make (gacha draws, stage key rewards), behind one
// replaceable integer range: the start-up controller sets the engine's random numbers
// (platform::Random::Range); while none is set, a local generator answers.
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
  // Back to the local generator.
  static void ResetStatics();
};
