/*
 * Checks how a CSV table kept by columns is looked up by its Number column. A text is parsed and
 * wrapped, the needed columns are converted to int or float, and only then are typed values read,
 * while text lookups use the cells as parsed. Faults in building or converting a table come back
 * as an error status. Lookups instead return a not-found value, and a column that is missing or
 * too short is also logged as an error.
 */
#include <gtest/gtest.h>

#include "core/data_wrapper.h"
#include "table_fixture.h"

namespace {

// Uses EXPECT because gtest's ASSERT can only return from a void function. Texts that are meant to
// be refused must call Create directly, since the value is taken here in any case.
DataWrapper Wrap(std::string_view text) {
  auto w = DataWrapper::Create("Datas/Test", CSVReader::ParseCSV(text));
  EXPECT_TRUE(w.ok()) << (w.ok() ? "" : w.error().Text());
  return std::move(w.value());
}

using Ints = DataWrapper::IntList;
using Texts = DataWrapper::TextList;

class DataWrapperTest : public TableFixture {};

TEST_F(DataWrapperTest, RepeatedNumbersAnswerFirstOrLastRowAsEachLookupSays) {
  // Number 5 stands in rows 1 and 3. The int lookup and GetValueByNumber answer from the first of
  // them, the float lookup and GetStringValueByNumber from the last, so swapping one for another
  // changes results wherever numbers repeat.
  DataWrapper w = Wrap("Number,I,F,T\n5,10,1.5,first\n6,20,2.5,middle\n5,30,3.5,last\n");
  ASSERT_TRUE(w.ValuesToInt("I").ok());
  ASSERT_TRUE(w.ValuesToFloat("F").ok());
  EXPECT_EQ(w.GetIntValueByNumber("I", 5), 10);
  EXPECT_EQ(w.GetFloatValueByNumber("F", 5), 3.5f);
  EXPECT_EQ(w.GetValueByNumber("T", 5), "first");
  EXPECT_EQ(w.GetStringValueByNumber("T", 5), "last");
  EXPECT_EQ(w.GetAllNumbers(), (Ints{5, 6, 5}));
  EXPECT_FALSE(w.RequireUniqueNumbers().ok());
}

TEST_F(DataWrapperTest, MissingNumbersReadTheNotFoundValues) {
  DataWrapper w = Wrap("Number,I,F,T\n1,10,1.5,x\n");
  ASSERT_TRUE(w.ValuesToInt("I").ok());
  ASSERT_TRUE(w.ValuesToFloat("F").ok());
  EXPECT_EQ(w.GetIntValueByNumber("I", 99), -1);
  EXPECT_EQ(w.GetFloatValueByNumber("F", 99), 0.0f);
  EXPECT_EQ(w.GetValueByNumber("T", 99), "");
  EXPECT_EQ(w.GetStringValueByNumber("T", 99), "");
  // An unknown number is an ordinary miss and logs no error, unlike the unknown column below. The
  // returned -1 or 0 cannot be told from a real cell with that value.
  EXPECT_FALSE(log_->Contains(platform::LogLevel::Error, "Datas/Test"));
  // A column the table lacks is a fault: logged, and read as not found.
  EXPECT_EQ(w.GetIntValueByNumber("Nope", 1), -1);
  EXPECT_TRUE(log_->Contains(platform::LogLevel::Error, "\"Nope\""));
}

TEST_F(DataWrapperTest, SpacedCellsParseAsNumbersButStayAsText) {
  // The header is matched with its spaces removed, and numbers are parsed past theirs, but a text
  // lookup returns the cell with its spaces.
  DataWrapper w = Wrap(" Number ,V\n 7 , 7 \n");
  ASSERT_TRUE(w.ValuesToInt("V").ok());
  EXPECT_EQ(w.GetAllNumbers(), (Ints{7}));
  EXPECT_EQ(w.GetIntValueByNumber("V", 7), 7);
  EXPECT_EQ(w.GetValueByNumber("V", 7), " 7 ");
}

TEST_F(DataWrapperTest, ConversionFaultsNameTheColumnAndRow) {
  struct Case {
    const char* text;
    const char* column;
    bool asFloat;
    const char* expected;
  } cases[] = {
      {"Number,V\n1,3\n2,x\n", "V", false, "Datas/Test: column \"V\", row 2: cannot read \"x\" as an integer"},
      {"Number,V\n1,\n", "V", false, "column \"V\", row 1"},
      {"Number,V\n1,1.5\n2,1;5\n", "V", true, "column \"V\", row 2: cannot read \"1;5\" as a number"},
      {"Number,V\n1,3\n", "W", false, "column \"W\": the column is missing"},
      {"Number,A,V\n1,a,3\n2,b\n", "V", false, "column \"V\", row 2: the column has 1 cells for 2 rows"},
  };
  for (const auto& c : cases) {
    DataWrapper w = Wrap(c.text);
    const TableStatus s = c.asFloat ? w.ValuesToFloat(c.column) : w.ValuesToInt(c.column);
    ASSERT_FALSE(s.ok()) << c.text;
    EXPECT_NE(s.error().Text().find(c.expected), std::string::npos) << s.error().Text();
  }
}

TEST_F(DataWrapperTest, TheNumberColumnMustExistAndParse) {
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {"Number,V", "no \"Number\" column"},
      {"Id,V\n1,2\n", "no \"Number\" column"},
      {"Number,V\n1,2\nx,3\n", "column \"Number\", row 2"},
  };
  for (const auto& c : cases) {
    auto w = DataWrapper::Create("Datas/Test", CSVReader::ParseCSV(c.text));
    ASSERT_FALSE(w.ok()) << c.text;
    EXPECT_NE(w.error().Text().find(c.expected), std::string::npos) << w.error().Text();
  }
}

TEST_F(DataWrapperTest, ConvertingTwiceFailsButTheOptionalFormDoesNothing) {
  DataWrapper w = Wrap("Number,V\n1,3\n");
  EXPECT_TRUE(w.TryValuesToInt("V").ok());
  EXPECT_TRUE(w.HasIntColumn("V"));
  EXPECT_TRUE(w.TryValuesToInt("V").ok());
  EXPECT_TRUE(w.TryValuesToInt("Absent").ok());
  EXPECT_FALSE(w.HasIntColumn("Absent"));
  // A second plain conversion is an error, and Number counts as converted from the moment the
  // table is created.
  EXPECT_FALSE(w.ValuesToInt("V").ok());
  EXPECT_FALSE(w.ValuesToInt("Number").ok());
}

TEST_F(DataWrapperTest, ScansByValueKeepFileOrder) {
  DataWrapper w = Wrap(
      "Number,Kind,Lv,F,Tag\n"
      "1,fire,3,0.5,red-hot\n"
      "2,ice,5,2.5,blue\n"
      "3,fire,7,1.5,hot\n"
      "4,wind,5,0.25,light\n");
  ASSERT_TRUE(w.ValuesToInt("Lv").ok());
  ASSERT_TRUE(w.ValuesToFloat("F").ok());
  // The numbers act as a set: {4, 1, 1} gives row 1's 3 and then row 4's 5, in file order and
  // without a repeat.
  EXPECT_EQ(w.GetIntValuesByNumbers("Lv", {4, 1, 1}), (Ints{3, 5}));
  EXPECT_EQ(w.GetStringValuesByNumbers("Kind", {3, 2}), (Texts{"ice", "fire"}));
  EXPECT_EQ(w.GetFloatValuesByNumbers("F", {2, 4}), (DataWrapper::FloatList{2.5f, 0.25f}));
  EXPECT_EQ(w.GetNumbersFromKeyValue("Lv", 5), (Ints{2, 4}));
  EXPECT_EQ(w.GetNumbersFromKeyValue("Kind", "fire"), (Ints{1, 3}));
  EXPECT_EQ(w.GetNumbersFromKeyValue("Kind", "Fire"), Ints{});
  EXPECT_EQ(w.GetNumbersFromKeyValueContainString("Tag", "hot"), (Ints{1, 3}));
  EXPECT_EQ(w.GetValuesByKeyValue("Kind", "fire", "Tag"), (Texts{"red-hot", "hot"}));
  EXPECT_EQ(w.GetValuesByKeyValue("Lv", 5, "Kind"), (Texts{"ice", "wind"}));
  EXPECT_EQ(w.GetIntByKeyValue("Lv", 5, "Number"), (Ints{2, 4}));
  // The bounds may come in either order; 6 and 4 select the values from 4 to 6.
  EXPECT_EQ(w.GetIntBetween("Lv", 6, 4), (Ints{5, 5}));
  EXPECT_EQ(w.GetNumbersByValues("Kind", Texts{"wind", "ice"}), (Ints{2, 4}));
  EXPECT_EQ(w.GetNumbersByValues("Lv", Ints{7, 3}), (Ints{1, 3}));
  EXPECT_EQ(w.GetMaxIntValue("Lv"), 7);
  EXPECT_EQ(w.GetMaxFloatValue("F"), 2.5f);
  EXPECT_EQ(w.GetValuesNotDuplicated("Kind"), (Texts{"fire", "ice", "wind"}));
  EXPECT_EQ(w.GetIntValuesNotDuplicated("Lv"), (Ints{3, 5, 7}));
  EXPECT_EQ(w.GetFullStringData("Kind").size(), 4u);
  EXPECT_EQ(w.GetFullIntData("Lv"), (Ints{3, 5, 7, 5}));
}

TEST_F(DataWrapperTest, OrderedListPicksAreGuarded) {
  Ints values{30, 10, 20};
  // An index past the end returns before the sort, so the list stays as it was. A valid index
  // sorts the caller's list in place, which is why the same list then reads 10, 20, 30.
  EXPECT_EQ(DataWrapper::GetIdxValueFromOrderedList(values, 5), 20);  // past the end: last, unsorted
  EXPECT_EQ(values, (Ints{30, 10, 20}));
  EXPECT_EQ(DataWrapper::GetIdxValueFromOrderedList(values, 0), 10);
  EXPECT_EQ(values, (Ints{10, 20, 30}));
  Ints empty;
  EXPECT_EQ(DataWrapper::GetIdxValueFromOrderedList(empty, 0), -1);
  EXPECT_EQ(DataWrapper::GetIdxValueFromOrderedList(values, -1), -1);
  DataWrapper::FloatList floats{2.5f, 0.5f};
  EXPECT_EQ(DataWrapper::GetIdxValueFromOrderedList(floats, 1), 2.5f);
  // For floats an index past the end gives 0, not the last value as for ints.
  EXPECT_EQ(DataWrapper::GetIdxValueFromOrderedList(floats, 2), 0.0f);
  EXPECT_TRUE(log_->Contains(platform::LogLevel::Error, "GetIdxValueFromOrderedList"));
}

TEST_F(DataWrapperTest, ShortColumnsAreCaughtBeforeLookupsRunPastThem) {
  // Row 2 has no T cell. RequireColumn reports that up front; a lookup that still reaches the row
  // gives an empty text and logs it.
  DataWrapper w = Wrap("Number,A,T\n1,x,p\n2,y\n");
  EXPECT_FALSE(w.RequireColumn("T").ok());
  EXPECT_EQ(w.GetValueByNumber("T", 2), "");
  EXPECT_TRUE(log_->Contains(platform::LogLevel::Error, "no cell for row 2"));
}

}  // namespace
