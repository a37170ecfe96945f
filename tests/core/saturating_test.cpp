// The int arithmetic of the formulas fed by saved and table numbers: results inside the range
// are the plain operation's, results beyond it stop at the limit on their side.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/saturating.h"

namespace {

// The rows come in pairs around each limit, the last result that fits and the first that doesn't,
// so a bound that is off by one shows up in one of the two.
TEST(Saturating, IntOperationsAreExactInsideTheRangeAndHoldAtItsEnds) {
  struct Case {
    const char* what;
    std::int32_t got, want;
  };
  // 30 * 71582788 = 2147483640 still fits, while one more in the second factor gives 2147483670
  // and is held at INT_MAX. INT_MIN has no positive counterpart, so negating it is held too.
  // MulDiv must keep the product wider than 32 bits: INT_MAX * 100 does not fit, yet dividing by
  // 100 gives INT_MAX back. Only the quotient is limited: 250 * 122 / 100 = 305.
  const Case cases[] = {
      {"sum just inside", Saturating::Add(INT_MAX - 1, 1), INT_MAX},
      {"sum just beyond", Saturating::Add(INT_MAX, 1), INT_MAX},
      {"sum far beyond", Saturating::Add(INT_MAX, INT_MAX), INT_MAX},
      {"negative sum just inside", Saturating::Add(INT_MIN + 1, -1), INT_MIN},
      {"negative sum beyond", Saturating::Add(INT_MIN, -1), INT_MIN},
      {"opposite signs stay inside", Saturating::Add(INT_MAX, INT_MIN), -1},
      {"difference just inside", Saturating::Sub(INT_MIN + 1, 1), INT_MIN},
      {"difference beyond", Saturating::Sub(INT_MIN, 1), INT_MIN},
      {"0 minus the minimum", Saturating::Sub(0, INT_MIN), INT_MAX},
      {"difference beyond the top", Saturating::Sub(INT_MAX, -1), INT_MAX},
      {"product just inside", Saturating::Mul(30, 71582788), 2147483640},
      {"product just beyond", Saturating::Mul(30, 71582789), INT_MAX},
      {"negative product just inside", Saturating::Mul(-2, 1073741824), INT_MIN},
      {"negative product beyond", Saturating::Mul(-2, 1073741825), INT_MIN},
      {"the minimum negated", Saturating::Mul(INT_MIN, -1), INT_MAX},
      {"a plain product", Saturating::Mul(-7, 6), -42},
      {"product over 100 that fits before dividing", Saturating::MulDiv(21474836, 100, 100), 21474836},
      {"product over 100 that does not fit, quotient that does", Saturating::MulDiv(INT_MAX, 100, 100), INT_MAX},
      {"a raised maximum", Saturating::MulDiv(250, 122, 100), 305},
      {"the quotient beyond", Saturating::MulDiv(INT_MAX, 150, 100), INT_MAX},
      {"negative quotients truncate toward zero", Saturating::MulDiv(-250, 122, 100), -305},
      {"wide value above", Saturating::Narrow(std::int64_t{INT_MAX} + 1), INT_MAX},
      {"wide value below", Saturating::Narrow(std::int64_t{INT_MIN} - 1), INT_MIN},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

// Casting NaN or a float whose truncated value lies outside int is undefined in C++, so the range
// has to be tested before the cast. NaN has no side to stop at and gives 0.
TEST(Saturating, FloatsConvertTowardZeroAndHoldBeyondTheRange) {
  // Floats just below 2^31 are 128 apart, so INT_MAX itself has no float and rounds up to 2^31. A
  // bound written as a float INT_MAX must therefore refuse equality.
  const float kBelowTop = 2147483520.0f;  // the largest float below 2^31
  struct Case {
    const char* what;
    std::int32_t got, want;
  };
  // Doubles do hold fractions near the limits: 2147483647.9 truncates to INT_MAX without being
  // held. Floor and Trunc part below zero, -0.5 giving -1 and 0. Ties go to the even neighbour:
  // 2147483646.5 goes to 2147483646, while 2147483647.5 goes to 2147483648, which is beyond the
  // range and held.
  const Case cases[] = {
      {"float just below 2^31", Saturating::Trunc(kBelowTop), 2147483520},
      {"float 2^31", Saturating::Trunc(2147483648.0f), INT_MAX},
      {"float far above", Saturating::Trunc(1e30f), INT_MAX},
      {"infinity", Saturating::Trunc(std::numeric_limits<float>::infinity()), INT_MAX},
      {"float -2^31 is held exactly", Saturating::Trunc(-2147483648.0f), INT_MIN},
      {"float below -2^31", Saturating::Trunc(-2147483904.0f), INT_MIN},
      {"minus infinity", Saturating::Trunc(-std::numeric_limits<float>::infinity()), INT_MIN},
      {"not a number", Saturating::Trunc(std::numeric_limits<float>::quiet_NaN()), 0},
      {"toward zero above 0", Saturating::Trunc(12.9f), 12},
      {"toward zero below 0", Saturating::Trunc(-12.9f), -12},
      {"double just below 2^31", Saturating::Trunc(2147483647.9), INT_MAX},
      {"double 2^31", Saturating::Trunc(2147483648.0), INT_MAX},
      {"double just above -2^31 - 1", Saturating::Trunc(-2147483648.9), INT_MIN},
      {"double -2^31 - 1", Saturating::Trunc(-2147483649.0), INT_MIN},
      {"not a number in double", Saturating::Trunc(std::numeric_limits<double>::quiet_NaN()), 0},
      {"floor below 0", Saturating::Floor(-0.5f), -1},
      {"floor of a whole number", Saturating::Floor(12.0f), 12},
      {"floor beyond", Saturating::Floor(3e9f), INT_MAX},
      {"tie to even below", Saturating::RoundHalfEven(2.5), 2},
      {"tie to even above", Saturating::RoundHalfEven(3.5), 4},
      {"negative tie", Saturating::RoundHalfEven(-2.5), -2},
      {"rounds up to the top", Saturating::RoundHalfEven(2147483646.5), 2147483646},
      {"rounds past the top", Saturating::RoundHalfEven(2147483647.5), INT_MAX},
      {"rounds past the bottom", Saturating::RoundHalfEven(-2147483648.6), INT_MIN},
      {"a float product beyond", Saturating::RoundHalfEven(static_cast<double>(3.0e9f)), INT_MAX},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

}  // namespace
