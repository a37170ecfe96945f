#include "core/big_int.h"

#include <gtest/gtest.h>

namespace {

BigInt Parts(std::int32_t num, std::int32_t size) {
  BigInt b;
  b.num = num;
  b.sizeNum = size;
  return b;
}

TEST(BigInt, IntegersAreCutToFiveSignificantDigits) {
  EXPECT_EQ(BigInt(123456), Parts(12345, 1));
  EXPECT_EQ(BigInt(0) + 123456, Parts(12345, 1));
  EXPECT_EQ(BigInt(-1234567), Parts(-12345, 2));
  EXPECT_EQ(BigInt(99999), Parts(99999, 0));
}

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
  EXPECT_EQ(Parts(21474, 5).ToInt(), 2147400000);
}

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

}  // namespace
