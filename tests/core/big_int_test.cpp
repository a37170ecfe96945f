/*
 * Pins the arithmetic and texts of a number kept as num times ten to the power sizeNum, with at
 * most five digits in num. Tables of cases feed operands to one operator at a time and compare
 * with expected values built by Parts, which sets both fields directly. The common thread is that
 * surplus digits are cut toward zero, never rounded, and that results come back in one normal
 * form, so equality can compare them. Compile-time checks keep floats out of the integer
 * operators, and the last test captures the log for inputs with no usable result.
 */
#include "core/big_int.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/core/log.h"
#include "tests/support/log_capture.h"

namespace {

// Fills the fields without going through the normalising constructor, so an expected value cannot
// inherit an error from the code under test. Callers must pass a pair already in normal form, such
// as 12345 and 1 for 123450.
BigInt Parts(std::int32_t num, std::int32_t size) {
  BigInt b;
  b.num = num;
  b.sizeNum = size;
  return b;
}

// 123456 has six digits, so the last is dropped and the exponent becomes 1. The negative case
// shows the cut goes toward zero: -1234567 becomes -12345 with exponent 2.
TEST(BigInt, IntegersAreCutToFiveSignificantDigits) {
  EXPECT_EQ(BigInt(123456), Parts(12345, 1));
  EXPECT_EQ(BigInt(0) + 123456, Parts(12345, 1));
  EXPECT_EQ(BigInt(-1234567), Parts(-12345, 2));
  EXPECT_EQ(BigInt(99999), Parts(99999, 0));
}

// The smaller operand is cut to the larger exponent first. At exponent 4, 99999 counts as 9, so
// 12345 becomes 12354; at exponent 5 it counts as 0 and the sum is unchanged. A sum of 100000 is
// then shortened to 10000 with exponent 1.
TEST(BigInt, AdditionAlignsExponentsAndTruncates) {
  struct Case { BigInt a; BigInt b; BigInt sum; };
  const Case cases[] = {
      {BigInt(99999), BigInt(1), Parts(10000, 1)},
      {BigInt(99999), BigInt(2), Parts(10000, 1)},
      {Parts(12345, 4), BigInt(99999), Parts(12354, 4)},
      {Parts(12345, 5), BigInt(99999), Parts(12345, 5)},
      {BigInt(99999), Parts(12345, 5), Parts(12345, 5)},
      {BigInt(20), BigInt(22), BigInt(42)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.a + c.b, c.sum) << c.a.num << "e" << c.a.sizeNum << " + " << c.b.num << "e" << c.b.sizeNum;
  }
  const BigInt a = BigInt(99999);
  EXPECT_EQ(a + 1, Parts(10000, 1));
  EXPECT_EQ(a, Parts(99999, 0)) << "operands are left as they were";
}

// 20000 x 30000 is 600,000,000, held as 60000 with exponent 4. A zero product must come back with
// exponent 0 to equal BigInt().
TEST(BigInt, MultiplicationAndDoubling) {
  EXPECT_EQ(Parts(50000, 0) * 2, Parts(10000, 1));
  EXPECT_EQ(BigInt(20000) * BigInt(30000), Parts(60000, 4));
  EXPECT_EQ((BigInt(20000) * BigInt(30000)).ToInt(), 600000000);
  EXPECT_EQ(BigInt(0) * 5, BigInt());
  EXPECT_EQ(BigInt(7) * 6, BigInt(42));
}

TEST(BigInt, ToInt) {
  EXPECT_EQ(Parts(12345, 2).ToInt(), 1234500);
  EXPECT_EQ(BigInt(77).ToInt(), 77);
  // The largest five-digit mantissa that fits at exponent 5: 21475 would give 2,147,500,000, above
  // the int32 maximum of 2,147,483,647.
  EXPECT_EQ(Parts(21474, 5).ToInt(), 2147400000);
}

// Both limits are inclusive: 1000 has no comma yet, and 10000 has no letter yet. Above that each
// letter stands for another factor of 1000, and four digits are shown, cut and not rounded. 12345
// with exponent 2 is 1,234,500 and stays "1,234a"; one more zero moves it on to "12.34b".
TEST(BigInt, DisplayTexts) {
  struct Case { BigInt value; const char* text; };
  const Case cases[] = {
      {BigInt(0), "0"},           {BigInt(999), "999"},          {BigInt(1000), "1000"},
      {BigInt(1001), "1,001"},    {BigInt(1234), "1,234"},       {BigInt(10000), "10,000"},
      {BigInt(10001), "10.00a"},  {BigInt(12345), "12.34a"},     {BigInt(99999), "99.99a"},
      {Parts(10000, 1), "100.0a"}, {Parts(12345, 1), "123.4a"},  {Parts(12345, 2), "1,234a"},
      {Parts(12345, 3), "12.34b"}, {Parts(10000, 3), "10.00b"},  {Parts(12345, 5), "1,234b"},
      {Parts(12345, 6), "12.34c"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.value.ToString(), c.text) << c.value.num << "e" << c.value.sizeNum;
}

// 26 single letters plus 26 x 26 pairs make 702. In the pairs the first letter runs fastest, so
// index 27 is "ba" and "ab" comes only at 26 + 26 = 52.
TEST(BigInt, SuffixList) {
  const auto& t = BigInt::tails();
  ASSERT_EQ(t.size(), 702u);
  EXPECT_EQ(t[0], "a");
  EXPECT_EQ(t[25], "z");
  EXPECT_EQ(t[26], "aa");
  EXPECT_EQ(t[27], "ba");
  EXPECT_EQ(t[52], "ab");
  EXPECT_EQ(t[701], "zz");
}

std::string Text(const BigInt& v) { return std::to_string(v.num) + "e" + std::to_string(v.sizeNum); }

// A float never reaches an integer form cut to an integer: these do not compile.
template <class T>
concept AddsTo = requires(BigInt b, T t) { b + t; };
template <class T>
concept SubtractsFrom = requires(BigInt b, T t) { b - t; };
template <class T>
concept MultipliesFromTheLeft = requires(BigInt b, T t) { t * b; };
static_assert(!AddsTo<float> && !SubtractsFrom<float> && !MultipliesFromTheLeft<float>);
// Blocks the indirect route: with an implicit conversion, a float operand could turn into a BigInt
// and lose its fraction without a word.
static_assert(!std::is_convertible_v<float, BigInt> && !std::is_convertible_v<double, BigInt>);
// The positive check keeps the negated ones meaningful, since a concept that rejected every type
// would pass those too.
static_assert(AddsTo<std::int32_t> && MultipliesFromTheLeft<std::int32_t>);

// Normal form uses the smallest exponent that five digits allow. 5 with exponent 3 becomes plain
// 5000, 1234 with exponent 2 becomes 12340 with exponent 1, and zero drops its exponent.
TEST(BigInt, AMantissaAndAnExponentAreNormalised) {
  struct Case { std::int32_t num, size; BigInt value; };
  const Case cases[] = {
      {12345, 2, Parts(12345, 2)}, {123456, 0, Parts(12345, 1)}, {5, 3, Parts(5000, 0)},
      {1234, 2, Parts(12340, 1)},  {-123456, 1, Parts(-12345, 2)}, {0, 4, BigInt()},
  };
  for (const Case& c : cases) EXPECT_EQ(BigInt(c.num, c.size), c.value) << c.num << "e" << c.size;
}

TEST(BigInt, TheIntegerMayComeFirst) {
  EXPECT_EQ(5 + BigInt(37), BigInt(42));
  EXPECT_EQ(123456 + BigInt(0), Parts(12345, 1));
  EXPECT_EQ(6 * BigInt(7), BigInt(42));
  EXPECT_EQ(2 * Parts(50000, 0), Parts(10000, 1));
}

// In the fourth case 99990 becomes 9999 at exponent 1; 10000 - 9999 leaves 1 at that exponent,
// which is normalised to 10 with exponent 0.
TEST(BigInt, SubtractionAlignsExponentsAndTruncatesAsTheSumDoes) {
  struct Case { BigInt a; BigInt b; BigInt difference; };
  const Case cases[] = {
      {BigInt(42), BigInt(20), BigInt(22)},
      {BigInt(20), BigInt(42), BigInt(-22)},
      {Parts(10000, 1), BigInt(1), Parts(10000, 1)},         // the 1 is below the kept digits
      {Parts(10000, 1), BigInt(99990), BigInt(10)},          // 100000 - 99990, normalised down
      {Parts(12345, 5), BigInt(99999), Parts(12345, 5)},     // five places apart: dropped
      {BigInt(99999), Parts(12345, 5), Parts(-12345, 5)},
  };
  for (const Case& c : cases) EXPECT_EQ(c.a - c.b, c.difference) << Text(c.a) << " - " << Text(c.b);
  const BigInt a(42);
  EXPECT_EQ(a - 2, BigInt(40));
  EXPECT_EQ(a, BigInt(42)) << "operands are left as they were";
}

// The cut comes after the exponent is applied. 12345 x 0.5 is 6172.5, but with exponent 3 the half
// is worth 500 and survives in 61725 with exponent 2.
TEST(BigInt, MultiplyingByAFloatKeepsItsFraction) {
  struct Case { BigInt a; float b; BigInt product; };
  const Case cases[] = {
      {BigInt(10), 1.5f, BigInt(15)},
      {BigInt(99999), 1.5f, Parts(14999, 1)},       // 149998.5
      {Parts(12345, 3), 0.5f, Parts(61725, 2)},     // 6172500
      {BigInt(3), 0.5f, BigInt(1)},                 // 1.5, truncated
      {BigInt(7), -1.5f, BigInt(-10)},              // -10.5, toward zero
      {BigInt(5), 0.0f, BigInt()},
      {BigInt(2), 1e30f, Parts(20000, 26)},         // 2 x 1.0000000150e30
  };
  for (const Case& c : cases) EXPECT_EQ(c.a * c.b, c.product) << Text(c.a) << " x " << c.b;
}

// The quotient keeps five digits of the true result. Dividing the mantissas alone, 12345 / 7,
// would give just 1763 and lose a digit.
TEST(BigInt, DivisionTruncatesToAnInteger) {
  struct Case { BigInt a; BigInt b; BigInt quotient; };
  const Case cases[] = {
      {BigInt(42), BigInt(5), BigInt(8)},
      {BigInt(-42), BigInt(5), BigInt(-8)},
      {Parts(60000, 4), BigInt(30000), BigInt(20000)},
      {Parts(12345, 5), BigInt(7), Parts(17635, 4)},  // 176,357,142.8
      {BigInt(7), Parts(12345, 5), BigInt()},
      {BigInt(99999), Parts(10000, 1), BigInt()},
      {Parts(10000, 1), BigInt(99999), BigInt(1)},
  };
  for (const Case& c : cases) EXPECT_EQ(c.a / c.b, c.quotient) << Text(c.a) << " / " << Text(c.b);
}

// A negative power is the truncated reciprocal: ten to the -1 is 0.1, so 0, while one stays 1. Two
// to the 20th is 1048576 and is cut to 10485 with exponent 2.
TEST(BigInt, APowerIsRepeatedMultiplication) {
  struct Case { BigInt a; std::int32_t n; BigInt power; };
  const Case cases[] = {
      {BigInt(10), 3, BigInt(1000)},  {BigInt(2), 10, BigInt(1024)}, {BigInt(2), 20, Parts(10485, 2)},
      {BigInt(-2), 3, BigInt(-8)},    {BigInt(7), 0, BigInt(1)},     {BigInt(0), 0, BigInt(1)},
      {BigInt(1), -5, BigInt(1)},     {BigInt(10), -1, BigInt()},
      {BigInt(12345), 2, BigInt(12345) * BigInt(12345)},  // truncated as the product is
  };
  for (const Case& c : cases) EXPECT_EQ(BigInt::Pow(c.a, c.n), c.power) << Text(c.a) << " ^ " << c.n;
}

// The cases include pairs where the mantissas alone mislead: 99999 is below 10000 with exponent 1,
// and for negatives the larger exponent is the smaller value.
TEST(BigInt, ComparisonsOrderTheValues) {
  struct Case { BigInt a; BigInt b; };  // a < b
  const Case cases[] = {
      {BigInt(1), BigInt(2)},          {BigInt(-5), BigInt(3)},          {BigInt(), BigInt(1)},
      {BigInt(99999), Parts(10000, 1)}, {Parts(10000, 1), Parts(10001, 1)}, {Parts(99999, 4), Parts(12345, 5)},
      {Parts(-10000, 1), BigInt(-99999)}, {BigInt(-1), BigInt()},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(c.a < c.b) << Text(c.a) << " < " << Text(c.b);
    EXPECT_TRUE(c.b > c.a) << Text(c.b) << " > " << Text(c.a);
    EXPECT_FALSE(c.b < c.a) << Text(c.b) << " < " << Text(c.a);
    EXPECT_FALSE(c.a > c.b) << Text(c.a) << " > " << Text(c.b);
  }
  EXPECT_FALSE(BigInt(7) < BigInt(7));
  EXPECT_FALSE(BigInt(7) > BigInt(7));
}

TEST(BigInt, DivisionByZeroAndAMultiplierThatIsNoNumberGiveZeroWithALogLine) {
  auto log = std::make_shared<testsupport::CaptureSink>();
  platform::Log::AddSink(log);
  EXPECT_EQ(BigInt(5) / BigInt(), BigInt());
  EXPECT_EQ(BigInt(5) * std::nanf(""), BigInt());
  EXPECT_EQ(BigInt(5) * INFINITY, BigInt());
  // The sink is detached before the checks, so the shared log no longer feeds it when the test
  // ends.
  platform::Log::RemoveSink(log);
  EXPECT_TRUE(log->Contains(platform::LogLevel::Error, "BigInt: division by 0"));
  // Counted twice because NaN and infinity must each leave a line.
  EXPECT_EQ(log->Count("is not a number to multiply by"), 2);
}

}  // namespace
