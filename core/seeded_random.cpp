/*
 * Expands a seed into a table of 55 numbers and makes draws by subtracting one entry from another.
 * The constructor fills and mixes the table, InternalSample moves two cursors through it and
 * writes the draw back, and Next scales a draw to a range. Results therefore depend on the number
 * and order of earlier draws.
 */
#include "core/seeded_random.h"

#include <climits>
#include <cstdlib>

namespace {
constexpr std::int32_t M = 2147483647;

// 32-bit arithmetic that wraps as the runtime's does (a seed near the integer limits makes the
// intermediate values leave the range).
std::int32_t Sub(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
std::int32_t Add(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

}  // namespace

SeededRandom::SeededRandom(std::int32_t seed) {
  const std::int32_t a = seed == INT32_MIN ? M : std::abs(seed);
  std::int32_t mj = Sub(161803398, a);
  seedArray_[55] = mj;
  std::int32_t mk = 1;
  for (int i = 1; i < 55; ++i) {
    // 21 and 55 share no factor, so i from 1 to 54 reaches each slot from 1 to 54 once; slot 0
    // stays unused.
    const int ii = (21 * i) % 55;
    seedArray_[ii] = mk;
    mk = Sub(mj, mk);
    if (mk < 0) mk = Add(mk, M);
    mj = seedArray_[ii];
  }
  for (int k = 1; k < 5; ++k) {
    for (int i = 1; i < 56; ++i) {
      seedArray_[i] = Sub(seedArray_[i], seedArray_[1 + (i + 30) % 55]);
      if (seedArray_[i] < 0) seedArray_[i] = Add(seedArray_[i], M);
    }
  }
  inext_ = 0;
  inextp_ = 21;
}

std::int32_t SeededRandom::InternalSample() {
  if (++inext_ >= 56) inext_ = 1;
  if (++inextp_ >= 56) inextp_ = 1;
  std::int32_t r = Sub(seedArray_[inext_], seedArray_[inextp_]);
  if (r == M) --r;
  if (r < 0) r = Add(r, M);
  seedArray_[inext_] = r;
  return r;
}

std::int32_t SeededRandom::Next(std::int32_t min, std::int32_t max) {
  // An empty range returns without taking a draw, so it does not shift later results.
  if (max <= min) return min;
  const std::int64_t range = static_cast<std::int64_t>(max) - min;
  return static_cast<std::int32_t>(static_cast<std::int64_t>(Sample() * static_cast<double>(range)) + min);
}
