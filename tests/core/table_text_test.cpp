/*
 * Pins down how table cells become numbers, trimmed text and split pieces. The two number tests
 * walk a list of texts with expected optionals, where an empty optional means the whole text is
 * refused rather than read up to the bad character. A mismatch prints the text in quotes, so blank
 * cells can still be told apart. Only the float test touches process-wide state, the C locale, and
 * it puts that back before it ends.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <optional>

#include "core/table_text.h"

namespace {

// A sign must be followed directly by a digit, so "- 1" and "+-1" give no value. The range is
// exactly int32_t: 2147483647 is read, while 2147483648 is refused instead of wrapping.
TEST(TableText, IntegersReadLikeTheGameReadsThem) {
  struct Case {
    const char* text;
    std::optional<int32_t> value;
  } cases[] = {
      {"7", 7},           {" 7 ", 7},       {"\t-3\r", -3},    {"+2", 2},          {"-0", 0},
      {"2147483647", 2147483647},           {"-2147483648", INT32_MIN},            {"007", 7},
      {"2147483648", std::nullopt},         {"", std::nullopt},                   {" ", std::nullopt},
      {"-", std::nullopt},                  {"+-1", std::nullopt},                {"- 1", std::nullopt},
      {"1.0", std::nullopt},                {"1,000", std::nullopt},              {"1 2", std::nullopt},
      {"\"5\"", std::nullopt},              {"0x10", std::nullopt},               {"5a", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(TableText::ParseInt(c.text), c.value) << '"' << c.text << '"';
}

TEST(TableText, FloatsReadInTheInvariantFormWhateverTheLocale) {
  // A comma-decimal locale must change nothing (it is set only when the machine has it).
  const char* old = std::setlocale(LC_ALL, nullptr);
  // The name is copied because a later setlocale call may overwrite the storage that the returned
  // pointer refers to.
  const std::string saved = old ? old : "C";
  std::setlocale(LC_ALL, "de_DE.UTF-8");
  struct Case {
    const char* text;
    std::optional<float> value;
  } cases[] = {
      {"0.5", 0.5f},       {" 1.5 ", 1.5f},     {"-2", -2.0f},      {"+2.25", 2.25f},  {".5", 0.5f},
      {"5.", 5.0f},        {"1e3", 1000.0f},    {"2.5E-1", 0.25f},  {"\xC2\xA0" "3", 3.0f},
      {"0.1", 0.1f},       {"", std::nullopt},  {" ", std::nullopt}, {"1,5", std::nullopt},
      {".", std::nullopt}, {"1e", std::nullopt}, {"inf", std::nullopt}, {"nan", std::nullopt},
      {"1.2.3", std::nullopt}, {"1e99", std::nullopt}, {"--1", std::nullopt}, {"+-1", std::nullopt}, {"+", std::nullopt},
  };
  // EXPECT lets the loop run on after a mismatch, so the locale is still restored below.
  for (const auto& c : cases) EXPECT_EQ(TableText::ParseFloat(c.text), c.value) << '"' << c.text << '"';
  std::setlocale(LC_ALL, saved.c_str());
}

TEST(TableText, TrimDropsUnicodeSpaceOnlyAtTheEnds) {
  EXPECT_EQ(TableText::Trim("  Number\t"), "Number");
  EXPECT_EQ(TableText::Trim("\xE3\x80\x80" "Name" "\xC2\xA0"), "Name");  // ideographic and no-break space
  EXPECT_EQ(TableText::Trim("a b"), "a b");
  EXPECT_EQ(TableText::Trim(" \r\n "), "");
  EXPECT_EQ(TableText::Trim("\xED\x95\x9C"), "\xED\x95\x9C");  // a letter is kept whole
}

TEST(TableText, SplitKeepsEmptyPieces) {
  using V = std::vector<std::string_view>;
  EXPECT_EQ(TableText::Split("10/5/2", '/'), (V{"10", "5", "2"}));
  // Two separators always make three pieces, so a piece keeps its position even when a neighbour
  // is empty.
  EXPECT_EQ(TableText::Split("1//2", '/'), (V{"1", "", "2"}));
  EXPECT_EQ(TableText::Split("", '/'), (V{""}));
}

}  // namespace
