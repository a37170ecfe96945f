// A large number as a mantissa of at most five significant digits times a power of ten, shown
// with thousands letter suffixes (12,345 shows as "12.34a"). Every operation truncates.
#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <vector>

// The integer operand of BigInt's mixed forms: exactly an int, so that a float never reaches them
// cut to an integer.
template <class I>
concept BigIntInteger = std::same_as<I, std::int32_t>;

class BigInt {
 public:
  // The mantissa; |num| <= 99999, and >= 10000 whenever sizeNum > 0.
  std::int32_t num = 0;
  // The power of ten: the value is num * 10^sizeNum. Never negative.
  std::int32_t sizeNum = 0;

  BigInt() = default;
  BigInt(std::int32_t i);  // NOLINT: an integer converts implicitly, as the game's sums expect
  // num x 10^sizeNum, normalised.
  BigInt(std::int32_t num, std::int32_t sizeNum);
  // A float is multiplied with (operator*), never made a BigInt by cutting it to an integer.
  template <std::floating_point F>
  BigInt(F) = delete;
  // A value from a mantissa and a power of ten, normalised.
  static BigInt FromParts(std::int64_t mantissa, std::int32_t power);

  // Every operation returns a new value and leaves its operands as they were; an integer
  // operand is made a BigInt (cut to five digits) first.
  friend BigInt operator+(const BigInt& a, const BigInt& b);
  template <BigIntInteger I>
  friend BigInt operator+(const BigInt& a, I b) { return a + BigInt(b); }
  template <BigIntInteger I>
  friend BigInt operator+(I a, const BigInt& b) { return BigInt(a) + b; }
  // a + (-b), aligned and truncated as the sum is.
  friend BigInt operator-(const BigInt& a, const BigInt& b);
  friend BigInt operator*(const BigInt& a, const BigInt& b);
  template <BigIntInteger I>
  friend BigInt operator*(const BigInt& a, I b) { return a * BigInt(b); }
  template <BigIntInteger I>
  friend BigInt operator*(I a, const BigInt& b) { return BigInt(a) * b; }
  // The product, truncated toward zero to five significant digits (and to an integer); a
  // multiplier that is not a finite number gives 0 with a log line.
  friend BigInt operator*(const BigInt& a, float b);
  // The quotient truncated toward zero (an integer), cut to five digits; dividing by 0 gives 0
  // with a log line.
  friend BigInt operator/(const BigInt& a, const BigInt& b);
  // a multiplied by itself n times (by repeated squaring, each product truncating); 1 for n = 0,
  // 1 / a^-n for n < 0.
  static BigInt Pow(const BigInt& a, std::int32_t n);

  friend bool operator==(const BigInt&, const BigInt&) = default;
  // Order of the values.
  friend bool operator<(const BigInt& a, const BigInt& b);
  friend bool operator>(const BigInt& a, const BigInt& b) { return b < a; }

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
