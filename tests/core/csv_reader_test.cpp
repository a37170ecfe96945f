/*
 * Checks the CSV reader in layers: splitting text into lines, splitting a line into cells,
 * gathering cells into columns by header, and finally reading a resource by path. Columns are
 * independent lists, so several cases fix what happens to row alignment when rows are short or
 * headers repeat. Just the resource test needs the table fixture.
 */
#include <gtest/gtest.h>

#include "core/csv_reader.h"
#include "table_fixture.h"

namespace {

using Cells = std::vector<std::string>;
using Views = std::vector<std::string_view>;

// Two different break characters in a row count as one break, in either order; two equal ones
// count as two. So "a\n\r\nb" is a pair followed by a single break, with an empty line between. A
// trailing break also yields an empty last line.
TEST(CSVReader, EveryKindOfLineBreakIsOneBreak) {
  struct Case {
    std::string text;
    Views lines;
  } cases[] = {
      {"a\r\nb", {"a", "b"}},     {"a\nb", {"a", "b"}},       {"a\rb", {"a", "b"}},
      {"a\n\rb", {"a", "b"}},     {"a\r\n\r\nb", {"a", "", "b"}}, {"a\n\r\nb", {"a", "", "b"}},
      {"a\r\rb", {"a", "", "b"}}, {"a\n", {"a", ""}},          {"a", {"a"}},
      {"", {""}},
  };
  for (const auto& c : cases) EXPECT_EQ(CSVReader::SplitLines(c.text), c.lines) << c.text;
}

// A comma splits when an even number of quotes follows it. In the last case one quote follows the
// first comma, which stays, and none follows the second, which splits.
TEST(CSVReader, CommasSplitOnlyOutsideQuotes) {
  struct Case {
    std::string line;
    Views cells;
  } cases[] = {
      {"1,\"a,b\",3", {"1", "\"a,b\"", "3"}},
      {"a,b,", {"a", "b", ""}},
      {",,", {"", "", ""}},
      {"", {""}},
      {"\"x\"\"y,z\",w", {"\"x\"\"y,z\"", "w"}},  // doubled quotes stay as written
      {"a,\"open,b", {"a,\"open", "b"}},           // an odd quote count protects what lies before it
  };
  for (const auto& c : cases) EXPECT_EQ(CSVReader::SplitCells(c.line), c.cells) << c.line;
}

// The break adds a second, empty line, and that is enough for the header to produce its columns,
// still without cells.
TEST(CSVReader, HeaderOnlyGivesNoColumnsUntilALineBreakFollows) {
  EXPECT_TRUE(CSVReader::ParseCSV("Number,Name").empty());
  const auto columns = CSVReader::ParseCSV("Number,Name\n");
  ASSERT_EQ(columns.size(), 2u);
  EXPECT_TRUE(columns.at("Number").empty());
  EXPECT_TRUE(columns.at("Name").empty());
}

TEST(CSVReader, CellsStayAsWrittenAndHeadersAreTrimmed) {
  const auto columns = CSVReader::ParseCSV(" Number ,Name,Value\r\n 7 ,\"a, b\",3\r\n");
  ASSERT_TRUE(columns.count("Number"));
  EXPECT_EQ(columns.at("Number"), (Cells{" 7 "}));
  EXPECT_EQ(columns.at("Name"), (Cells{"\"a, b\""}));
  EXPECT_EQ(columns.at("Value"), (Cells{"3"}));
}

// A line of blanks and tabs is skipped, but a line of commas is a row and adds an empty cell to
// each named column.
TEST(CSVReader, BlankLinesSkipAndShortRowsShiftTheirColumn) {
  const auto columns = CSVReader::ParseCSV("Number,A,,B\n1,x,skip,p\n\n \t\n2,y\n3,z,q,r\n,,,\n");
  EXPECT_EQ(columns.size(), 3u);  // the unnamed column takes no cells
  EXPECT_EQ(columns.at("Number"), (Cells{"1", "2", "3", ""}));
  EXPECT_EQ(columns.at("A"), (Cells{"x", "y", "z", ""}));
  // Row 2 had no cell for B, so row 3's cell moved up: every row needs every cell.
  EXPECT_EQ(columns.at("B"), (Cells{"p", "r", ""}));
}

// Each row feeds A twice, so its list is twice as long as Number's and no longer shares its
// indexes. The cell beyond the header is dropped.
TEST(CSVReader, ARepeatedHeaderIsOneColumnFedTwice) {
  const auto columns = CSVReader::ParseCSV("Number,A,A\n1,x,y\n2,z,w,extra\n");
  EXPECT_EQ(columns.at("A"), (Cells{"x", "y", "z", "w"}));
}

class CSVReaderResource : public TableFixture {};

TEST_F(CSVReaderResource, ReadsResourcesByPathAndReportsAMissingOne) {
  // The text opens with a UTF-8 byte order mark. Left in place, it would become part of the first
  // header and the lookup of "Number" would fail.
  Write("Small", "\xEF\xBB\xBFNumber,Name\n1,one\n");
  auto columns = CSVReader::ReadCSV("Datas/Small");
  ASSERT_TRUE(columns.ok());
  EXPECT_EQ(columns.value().at("Number"), (Cells{"1"}));

  auto missing = CSVReader::ReadCSV("Datas/Nothing");
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error().table, "Datas/Nothing");
}

}  // namespace
