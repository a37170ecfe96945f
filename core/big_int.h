// A large number as a mantissa of at most five significant digits times a power of ten, shown
// with thousands letter suffixes (12,345 shows as "12.34a"). Every operation truncates.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class BigInt {
 public:
  // The mantissa; |num| <= 99999, and >= 10000 whenever sizeNum > 0.
  std::int32_t num = 0;
  // The power of ten: the value is num * 10^sizeNum. Never negative.
  std::int32_t sizeNum = 0;

  BigInt() = default;
  BigInt(std::int32_t i);  // NOLINT: an integer converts implicitly, as the game's sums expect
  // A value from a mantissa and a power of ten, normalised.
  static BigInt FromParts(std::int64_t mantissa, std::int32_t power);

  friend BigInt operator+(const BigInt& a, const BigInt& b);
  friend BigInt operator+(const BigInt& a, std::int32_t b) { return a + BigInt(b); }
  friend BigInt operator*(const BigInt& a, const BigInt& b);
  friend BigInt operator*(const BigInt& a, std::int32_t b) { return a * BigInt(b); }
  friend bool operator==(const BigInt&, const BigInt&) = default;

  // The value as a 32-bit integer; exact up to 2,147,483,647.
  std::int32_t ToInt() const;
  // The display text (GetPresentNum).
  std::string ToString() const { return GetPresentNum(); }
  std::string GetPresentNum() const;

  // The unit suffixes: "a".."z", then "aa", "ba", ..., "zz" (first letter fastest). Entry k
  // stands for 1000^(k+1).
  static const std::vector<std::string>& tails();

 private:
  void resizeNum();
};
