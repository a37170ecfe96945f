/*
 * Draws every random value from one shared generator that seeds itself from std::random_device on
 * first use. NextUInt and InitState take the mutex; the other methods build on NextUInt and must
 * not hold it, since std::mutex is not recursive.
 */
#include "platform/core/random.h"

#include <mutex>
#include <random>

namespace platform {

namespace {

struct Generator {
  std::uint32_t s[4];

  void Seed(std::uint32_t seed) {
    // splitmix32 spreads one seed over the whole state.
    std::uint32_t z = seed;
    for (auto& v : s) {
      z += 0x9E3779B9u;
      std::uint32_t t = z;
      t = (t ^ (t >> 16)) * 0x85EBCA6Bu;
      t = (t ^ (t >> 13)) * 0xC2B2AE35u;
      v = t ^ (t >> 16);
    }
    // From an all-zero state, Next would return 0 forever.
    if ((s[0] | s[1] | s[2] | s[3]) == 0) s[0] = 1;
  }

  static std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

  std::uint32_t Next() {
    std::uint32_t result = Rotl(s[1] * 5, 7) * 9;
    std::uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
  }
};

std::mutex g_mutex;

Generator& Gen() {
  static Generator g = [] {
    Generator gen{};
    gen.Seed(std::random_device{}());
    return gen;
  }();
  return g;
}

}  // namespace

void Random::InitState(std::uint32_t seed) {
  std::lock_guard lock(g_mutex);
  Gen().Seed(seed);
}

std::uint32_t Random::NextUInt() {
  std::lock_guard lock(g_mutex);
  return Gen().Next();
}

int Random::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  // Widened to 64 bits because the span of two ints can exceed an int. For Range(-5, 5) the span
  // is 10, and a draw of 0x80000000 scales to 5, giving 0.
  std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
  // Lemire's multiply-shift keeps the result unbiased enough for game rolls.
  std::uint64_t r = (static_cast<std::uint64_t>(NextUInt()) * span) >> 32;
  return static_cast<int>(min + static_cast<std::int64_t>(r));
}

// The shift leaves 23 bits, which a float holds exactly, so the largest draw, 8388607, gives
// exactly 1.
float Random::Value() { return static_cast<float>(NextUInt() >> 9) / 8388607.0f; }

float Random::Range(float min, float maxInclusive) { return min + (maxInclusive - min) * Value(); }

Vec2 Random::InsideUnitCircle() {
  for (;;) {
    float x = Range(-1.0f, 1.0f), y = Range(-1.0f, 1.0f);
    // Points in the corners of the square are thrown away, which keeps the spread even; the number
    // of draws used therefore varies.
    if (x * x + y * y <= 1.0f) return {x, y};
  }
}

}  // namespace platform
