#include "core/big_int.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>

#include "platform/core/log.h"

namespace {

// Characters first..last of a text, counted from 1; what lies outside the text is left out.
std::string Chars(const std::string& s, std::size_t first, std::size_t last) {
  if (first > s.size()) return {};
  return s.substr(first - 1, std::min(last, s.size()) - (first - 1));
}

// A wide mantissa and power brought into range as the normalisation would; a power beyond the
// 32-bit range (only absurd powers reach it) stays at its end.
BigInt Make(std::int64_t mantissa, std::int64_t power) {
  while (std::llabs(mantissa) > 99999) {
    mantissa /= 10;
    ++power;
  }
  constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
  constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
  return BigInt(static_cast<std::int32_t>(mantissa), static_cast<std::int32_t>(std::clamp(power, kMin, kMax)));
}

// The sum of an * 10^ap and bn * 10^bp, aligned and truncated as the game adds.
BigInt Sum(std::int64_t an, std::int32_t ap, std::int64_t bn, std::int32_t bp) {
  const std::int64_t gap = static_cast<std::int64_t>(ap) - bp;
  if (gap >= 5) return Make(an, ap);
  if (gap <= -5) return Make(bn, bp);
  // The operand with the larger exponent (b's when equal) keeps its mantissa.
  if (gap > 0) {
    std::swap(an, bn);
    std::swap(ap, bp);
  }
  for (std::int32_t i = ap; i < bp; ++i) an /= 10;
  return Make(bn + an, bp);
}

int DigitCount(std::int64_t magnitude) {
  int digits = 0;
  for (; magnitude > 0; magnitude /= 10) ++digits;
  return digits;
}

}  // namespace

BigInt::BigInt(std::int32_t i) : num(i) { resizeNum(); }

BigInt::BigInt(std::int32_t num, std::int32_t sizeNum) : num(num), sizeNum(sizeNum) { resizeNum(); }

BigInt BigInt::FromParts(std::int64_t mantissa, std::int32_t power) { return Make(mantissa, power); }

void BigInt::resizeNum() {
  std::int64_t n = num;
  while (std::llabs(n) > 99999) {
    n /= 10;
    ++sizeNum;
  }
  while (std::llabs(n) <= 9999 && sizeNum > 0) {
    n *= 10;
    --sizeNum;
  }
  num = static_cast<std::int32_t>(n);
}

BigInt operator+(const BigInt& a, const BigInt& b) { return Sum(a.num, a.sizeNum, b.num, b.sizeNum); }

BigInt operator-(const BigInt& a, const BigInt& b) {
  return Sum(a.num, a.sizeNum, -static_cast<std::int64_t>(b.num), b.sizeNum);
}

BigInt operator*(const BigInt& a, const BigInt& b) {
  if (a.num == 0 || b.num == 0) return BigInt();
  const std::int64_t power = static_cast<std::int64_t>(a.sizeNum) + b.sizeNum;
  if (std::abs(a.num) > 10000 && std::abs(b.num) > 10000) {
    return Make(static_cast<std::int64_t>(a.num / 10) * (b.num / 10), power + 2);
  }
  return Make(static_cast<std::int64_t>(a.num) * b.num, power);
}

BigInt operator*(const BigInt& a, float b) {
  if (!std::isfinite(b)) {
    platform::Log::Error("BigInt: {} is not a number to multiply by; the product is 0", b);
    return BigInt();
  }
  // A 32-bit integer times a float is exact in extended precision (55 of 64 bits). Its digits
  // below the units are kept while the exponent allows, then the value is truncated.
  long double product = static_cast<long double>(a.num) * static_cast<long double>(b);
  std::int64_t power = a.sizeNum;
  while (std::fabs(product) >= 1e18L) {
    product /= 10;
    ++power;
  }
  while (product != 0 && std::fabs(product) < 1e17L && power > 0) {
    product *= 10;
    --power;
  }
  return Make(static_cast<std::int64_t>(std::trunc(product)), power);
}

BigInt operator/(const BigInt& a, const BigInt& b) {
  if (b.num == 0) {
    platform::Log::Error("BigInt: division by 0; the quotient is 0");
    return BigInt();
  }
  // Widen the dividend to 18 digits so that the quotient keeps well over five of them.
  const int shift = 18 - DigitCount(std::llabs(a.num));
  std::int64_t dividend = a.num;
  for (int i = 0; i < shift; ++i) dividend *= 10;
  std::int64_t quotient = dividend / b.num;
  std::int64_t power = static_cast<std::int64_t>(a.sizeNum) - b.sizeNum - shift;
  // Below the units the quotient is cut off: the value is an integer.
  for (; power < 0 && quotient != 0; ++power) quotient /= 10;
  return Make(quotient, power < 0 ? 0 : power);
}

BigInt BigInt::Pow(const BigInt& a, std::int32_t n) {
  std::int64_t e = n < 0 ? -static_cast<std::int64_t>(n) : n;
  BigInt result(1);
  BigInt base = a;
  while (e > 0) {
    if (e & 1) result = result * base;
    e >>= 1;
    if (e > 0) base = base * base;
  }
  return n < 0 ? BigInt(1) / result : result;
}

bool operator<(const BigInt& a, const BigInt& b) {
  const int signA = (a.num > 0) - (a.num < 0);
  const int signB = (b.num > 0) - (b.num < 0);
  if (signA != signB) return signA < signB;
  if (signA == 0) return false;
  // Magnitudes: the place of the leading digit first, then the digits from there.
  auto key = [](const BigInt& v) {
    std::int64_t digits = std::llabs(v.num);
    const int count = DigitCount(digits);
    for (int i = count; i < 10; ++i) digits *= 10;
    return std::pair{static_cast<std::int64_t>(v.sizeNum) + count, digits};
  };
  return signA > 0 ? key(a) < key(b) : key(b) < key(a);
}

std::int32_t BigInt::ToInt() const {
  // The power is taken in single precision and converted to an integer, as the game does; a
  // power beyond the 32-bit range converts to the integer minimum, as the phone's CPUs do.
  const float p = std::pow(10.0f, static_cast<float>(sizeNum));
  const std::int32_t power = p >= 2147483648.0f ? INT32_MIN : static_cast<std::int32_t>(p);
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(num) * static_cast<std::uint32_t>(power));
}

std::string BigInt::GetPresentNum() const {
  const std::string text = std::to_string(num);
  if (sizeNum == 0) {
    if (num <= 1000) return text;
    if (num <= 10000) return std::to_string(num / 1000) + "," + Chars(text, 2, 4);
    return std::to_string(num / 1000) + "." + Chars(text, 3, 4) + "a";
  }
  const std::vector<std::string>& t = tails();
  const std::size_t k = static_cast<std::size_t>(sizeNum / 3);
  const std::string suffix = k < t.size() ? t[k] : std::string();
  switch (sizeNum % 3) {
    case 0: return std::to_string(num / 1000) + "." + Chars(text, 3, 4) + suffix;
    case 1: return std::to_string(num / 100) + "." + Chars(text, 4, 4) + suffix;
    default: return std::to_string(num / 10000) + "," + Chars(text, 2, 4) + suffix;
  }
}

const std::vector<std::string>& BigInt::tails() {
  static const std::vector<std::string> list = [] {
    std::vector<std::string> l;
    l.reserve(702);
    for (char c = 'a'; c <= 'z'; ++c) l.emplace_back(1, c);
    for (char second = 'a'; second <= 'z'; ++second) {
      for (char first = 'a'; first <= 'z'; ++first) l.push_back(std::string{first, second});
    }
    return l;
  }();
  return list;
}
