// 32-bit integer arithmetic held at the limits of the type: the formulas fed by saved or table
// numbers use it, so a number at the edge of its range gives the nearest result an int can hold
// instead of an overflow. Inside the range every result is exactly the plain operation's.
// (Balances, levels and card counts are not formulas: their sums wrap, and nothing clamps them.)
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

struct Saturating {
  static constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  static constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

  // A wide value held at the int limits.
  static constexpr std::int32_t Narrow(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, kMin, kMax));
  }
  static constexpr std::int32_t Add(std::int32_t a, std::int32_t b) { return Narrow(std::int64_t{a} + b); }
  static constexpr std::int32_t Sub(std::int32_t a, std::int32_t b) { return Narrow(std::int64_t{a} - b); }
  static constexpr std::int32_t Mul(std::int32_t a, std::int32_t b) { return Narrow(std::int64_t{a} * b); }
  // a × b / d with the product taken whole and the quotient truncated toward zero, as the int
  // formula does whenever its product fits. d must not be 0.
  static constexpr std::int32_t MulDiv(std::int32_t a, std::int32_t b, std::int32_t d) {
    return Narrow(std::int64_t{a} * b / d);
  }

  // A float truncated toward zero (the plain conversion); not a number gives 0.
  static std::int32_t Trunc(float v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483648.0f) return kMax;
    if (v < -2147483648.0f) return kMin;
    return static_cast<std::int32_t>(v);
  }
  static std::int32_t Trunc(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483648.0) return kMax;
    if (v <= -2147483649.0) return kMin;
    return static_cast<std::int32_t>(v);
  }
  // Rounded down to the integer below.
  static std::int32_t Floor(float v) { return Trunc(std::floor(v)); }
  // Rounded to the nearest integer, ties to the even neighbour (the default rounding mode).
  static std::int32_t RoundHalfEven(double v) { return Trunc(std::nearbyint(v)); }
};
