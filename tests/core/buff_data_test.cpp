/*
 * Checks how the buff table is read from its CSV and how it answers lookups. The fixture writes a
 * small valid table and loads it before each test, so the lookup tests only query the static
 * BuffData. The failure tests then write broken or incomplete files over it, load again and check
 * the result, the log and what BuffData still answers.
 */
#include <gtest/gtest.h>

#include "table_fixture.h"

namespace {

// The spaces around list pieces are deliberate, since such pieces must still be read as numbers.
// The last cell of 13001 is empty and that of 13002 is a single space: both mean no exclusions.
const char* kBuffs =
    "Number,TypeNum,Name,Desc,EffectNum,Chance,DuplicateNum\n"
    "13001,10,More,More circles., 0.5 / 1.5/2,10/5/2,\n"
    "13002,20,Red,Red circles., 3 ,7, \n"
    "13003,30,Both,Excludes two.,1/2,4/4,13001/13002\n";

class BuffDataTest : public TableFixture {
 protected:
  void SetUp() override {
    TableFixture::SetUp();
    Write("BuffData", kBuffs);
    // A fatal failure in SetUp keeps the test body from running on a table that did not load.
    ASSERT_TRUE(BuffData::InitStaticData().ok());
  }
};

TEST_F(BuffDataTest, ChanceListSetsTheMaximumLevelAndTheWeightPerHeldLevel) {
  // The maximum level is the number of pieces in Chance: "10/5/2" gives 3. The weight is looked up
  // by the level already held, so 0 reads the first piece.
  EXPECT_EQ(BuffData::GetMaxLv(13001), 3);
  EXPECT_EQ(BuffData::GetChanceNum(13001, 0), 10);
  EXPECT_EQ(BuffData::GetChanceNum(13001, 1), 5);
  EXPECT_EQ(BuffData::GetChanceNum(13001, 2), 2);
  EXPECT_EQ(BuffData::GetMaxLv(13002), 1);
}

TEST_F(BuffDataTest, EffectValuesStartAtLevelOne) {
  // Effects count from level 1, so level 1 reads the first piece. These values are exact in
  // binary, which allows comparing floats for equality.
  EXPECT_EQ(BuffData::GetEffectNum(13001, 1), 0.5f);
  EXPECT_EQ(BuffData::GetEffectNum(13001, 2), 1.5f);
  EXPECT_EQ(BuffData::GetEffectNum(13001, 3), 2.0f);
  EXPECT_EQ(BuffData::GetEffectNum(13002, 1), 3.0f);
}

TEST_F(BuffDataTest, ExclusionListsAreEmptyForBlankCells) {
  EXPECT_TRUE(BuffData::GetDuplicateNum(13001).empty());
  EXPECT_TRUE(BuffData::GetDuplicateNum(13002).empty());
  EXPECT_EQ(BuffData::GetDuplicateNum(13003), (std::vector<int32_t>{13001, 13002}));
  // Neither number is in this table, so the list does not come from its rows.
  EXPECT_EQ(BuffData::immediateNum, (std::vector<int32_t>{13011, 13015}));
}

TEST_F(BuffDataTest, TextsAndClassesByNumber) {
  EXPECT_EQ(BuffData::GetAllNum(), (std::vector<int32_t>{13001, 13002, 13003}));
  EXPECT_EQ(BuffData::GetTypeNum(13003), 30);
  EXPECT_EQ(BuffData::GetTypeNum(13099), -1);
  EXPECT_EQ(BuffData::GetName(13002), "Red");
  EXPECT_EQ(BuffData::GetName(13099), "");
  // Without the translation service the table's own text answers.
  EXPECT_EQ(BuffData::GetDesc(13001), "More circles.");
}

TEST_F(BuffDataTest, LookupsPastTheListsAreLoggedAndReadAsNothing) {
  // Level 2 means entry 1, counted from 0, and 13002 has only entry 0. Level 0 lies before the
  // list and also reads as 0.
  EXPECT_EQ(BuffData::GetEffectNum(13002, 2), 0.0f);
  EXPECT_EQ(BuffData::GetChanceNum(13002, 1), 0);
  EXPECT_EQ(BuffData::GetEffectNum(13002, 0), 0.0f);
  EXPECT_EQ(BuffData::GetMaxLv(13099), 0);
  EXPECT_TRUE(BuffData::GetDuplicateNum(13099).empty());
  EXPECT_TRUE(log_->Contains(platform::LogLevel::Error, "buff 13002 has no \"EffectNum\" entry 1"));
  EXPECT_TRUE(log_->Contains(platform::LogLevel::Error, "no buff 13099"));
}

TEST_F(BuffDataTest, MalformedListsStopTheLoadAndKeepTheTableBuiltBefore) {
  struct Case {
    const char* row;
    const char* expected;
  } cases[] = {
      {"13009,10,X,Y,1,10//2,", "column \"Chance\", row 2: empty piece in \"10//2\""},
      {"13009,10,X,Y,,10,", "column \"EffectNum\", row 2: empty piece"},
      {"13009,10,X,Y,1,,", "column \"Chance\", row 2: empty piece"},
      {"13009,10,X,Y,1,1,  ", "column \"DuplicateNum\", row 2"},
      {"13009,10,X,Y,1,1,13001/x", "column \"DuplicateNum\", row 2: cannot read \"x\""},
      {"13009,10,X,Y,1.5.2,1,", "column \"EffectNum\", row 2: cannot read \"1.5.2\""},
      {"13009,ten,X,Y,1,1,", "column \"TypeNum\", row 2: cannot read \"ten\" as an integer"},
      {"13001,10,X,Y,1,1,", "column \"Number\", row 2: the number 13001 repeats row 1"},
      {"13009,10,X,Y,1", "column \"Chance\", row 2: the column has 1 cells for 2 rows"},
  };
  for (const auto& c : cases) {
    // Several cases expect similar messages, so one left from an earlier case must not satisfy the
    // check.
    log_->Clear();
    Write("BuffData", std::string("Number,TypeNum,Name,Desc,EffectNum,Chance,DuplicateNum\n") +
                          "13001,10,Old,Old.,9,9,\n" + c.row + "\n");
    auto result = BuffData::InitStaticData();
    ASSERT_FALSE(result.ok()) << c.row;
    const std::string line = "Cannot load Datas/BuffData: " + std::string(c.expected);
    EXPECT_TRUE(log_->Contains(platform::LogLevel::Error, line)) << result.error().Text();
    // Nothing of the broken file is visible: the earlier table still answers whole.
    EXPECT_EQ(BuffData::GetAllNum().size(), 3u);
    // The broken file names 13001 "Old", so "More" shows that not even its valid first row got
    // through.
    EXPECT_EQ(BuffData::GetName(13001), "More");
  }
}

TEST_F(BuffDataTest, AMissingResourceOrColumnFailsTheLoad) {
  // A failed load keeps the earlier table, so the one from SetUp has to be dropped for IsLoaded to
  // turn false.
  BuffData::ResetStatics();
  Write("BuffData", "Number,TypeNum,Name,Desc,EffectNum,Chance\n13001,10,A,B,1,1\n");
  auto result = BuffData::InitStaticData();
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error().column, "DuplicateNum");
  EXPECT_FALSE(BuffData::IsLoaded());
  std::filesystem::remove(root_ / "Datas" / "BuffData.csv");
  // Drops what was loaded before, so the next load has to look for the removed file.
  platform::Resources::UnloadAll();
  result = BuffData::InitStaticData();
  ASSERT_FALSE(result.ok());
  EXPECT_TRUE(log_->Contains(platform::LogLevel::Error, "Cannot load Datas/BuffData: the table resource is missing"));
  EXPECT_FALSE(BuffData::IsLoaded());
  EXPECT_EQ(BuffData::GetTypeNum(13001), -1);
}

}  // namespace
