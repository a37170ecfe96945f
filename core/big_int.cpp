#include "core/big_int.h"

#include <cmath>
#include <cstdlib>

namespace {

// Characters first..last of a text, counted from 1; what lies outside the text is left out.
std::string Chars(const std::string& s, std::size_t first, std::size_t last) {
  if (first > s.size()) return {};
  return s.substr(first - 1, std::min(last, s.size()) - (first - 1));
}

}  // namespace

BigInt::BigInt(std::int32_t i) : num(i) { resizeNum(); }

BigInt BigInt::FromParts(std::int64_t mantissa, std::int32_t power) {
  // Bring a wide mantissa into range before it is stored, as the normalisation would.
  while (std::llabs(mantissa) > 99999) {
    mantissa /= 10;
    ++power;
  }
  BigInt r;
  r.num = static_cast<std::int32_t>(mantissa);
  r.sizeNum = power;
  r.resizeNum();
  return r;
}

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

BigInt operator+(const BigInt& a, const BigInt& b) {
  const std::int64_t gap = static_cast<std::int64_t>(a.sizeNum) - b.sizeNum;
  if (gap >= 5) return a;
  if (gap <= -5) return b;
  // The operand with the larger exponent (b's when equal) keeps its mantissa.
  const BigInt& big = gap > 0 ? a : b;
  const BigInt& small = gap > 0 ? b : a;
  std::int64_t shifted = small.num;
  for (std::int32_t i = small.sizeNum; i < big.sizeNum; ++i) shifted /= 10;
  return BigInt::FromParts(big.num + shifted, big.sizeNum);
}

BigInt operator*(const BigInt& a, const BigInt& b) {
  if (a.num == 0 || b.num == 0) return BigInt();
  if (std::abs(a.num) > 10000 && std::abs(b.num) > 10000) {
    return BigInt::FromParts(static_cast<std::int64_t>(a.num / 10) * (b.num / 10), a.sizeNum + b.sizeNum + 2);
  }
  return BigInt::FromParts(static_cast<std::int64_t>(a.num) * b.num, a.sizeNum + b.sizeNum);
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
