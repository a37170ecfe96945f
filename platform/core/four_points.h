// Four points side by side, one per lane, for the drawing paths that move every corner of
// every shape each frame. Every operation acts on each lane as the scalar one does, so each
// point gets the bits it would get alone.
#pragma once

#include <cstddef>
#include <cstring>

#include "platform/core/math.h"

namespace platform {

using Lanes = float __attribute__((vector_size(16)));
using LaneMask = int __attribute__((vector_size(16)));

struct FourPoints {
  Lanes x, y, z;
};

static_assert(sizeof(Vec3) == 3 * sizeof(float), "four points are read as twelve floats");

// Reads four points in a row. Shuffled in registers: writing the lanes one float at a time
// and reading them back whole stalls on every group.
inline FourPoints LoadFour(const Vec3* p) {
  Lanes a, b, c;  // x0 y0 z0 x1 | y1 z1 x2 y2 | z2 x3 y3 z3
  std::memcpy(&a, reinterpret_cast<const float*>(p), sizeof a);
  std::memcpy(&b, reinterpret_cast<const float*>(p) + 4, sizeof b);
  std::memcpy(&c, reinterpret_cast<const float*>(p) + 8, sizeof c);
  const Lanes x = __builtin_shufflevector(__builtin_shufflevector(a, b, 0, 3, 6, 7), c, 0, 1, 2, 5);
  const Lanes y = __builtin_shufflevector(__builtin_shufflevector(a, b, 1, 4, 7, 0), c, 0, 1, 2, 6);
  const Lanes z = __builtin_shufflevector(__builtin_shufflevector(a, b, 2, 5, 0, 0), c, 0, 1, 4, 7);
  return {x, y, z};
}

// Writes four points in a row.
inline void StoreFour(const FourPoints& f, Vec3* p) {
  const Lanes a = __builtin_shufflevector(__builtin_shufflevector(f.x, f.y, 0, 4, 0, 1), f.z, 0, 1, 4, 3);
  const Lanes b = __builtin_shufflevector(__builtin_shufflevector(f.y, f.z, 1, 5, 0, 2), f.x, 0, 1, 6, 3);
  const Lanes c = __builtin_shufflevector(__builtin_shufflevector(f.z, f.x, 2, 7, 0, 3), f.y, 0, 1, 7, 3);
  std::memcpy(reinterpret_cast<float*>(p), &a, sizeof a);
  std::memcpy(reinterpret_cast<float*>(p) + 4, &b, sizeof b);
  std::memcpy(reinterpret_cast<float*>(p) + 8, &c, sizeof c);
}

// Up to four points (`n`), the spare lanes holding zeros.
inline FourPoints LoadSome(const Vec3* p, std::size_t n) {
  if (n == 4) return LoadFour(p);
  Vec3 padded[4];
  for (std::size_t i = 0; i < n; ++i) padded[i] = p[i];
  return LoadFour(padded);
}

inline void StoreSome(const FourPoints& f, Vec3* p, std::size_t n) {
  if (n == 4) return StoreFour(f, p);
  Vec3 padded[4];
  StoreFour(f, padded);
  for (std::size_t i = 0; i < n; ++i) p[i] = padded[i];
}

}  // namespace platform
