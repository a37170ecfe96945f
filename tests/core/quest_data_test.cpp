/*
 * Checks the static quest and reward lookups against small tables written through the fixture's
 * Write. A test that wants data calls WriteQuests first and then InitStaticData on the table it
 * reads, since lookups made before that log an error and give -1 or an empty result.
 */
#include <gtest/gtest.h>

#include "table_fixture.h"

namespace {

class QuestDataTest : public TableFixture {
 protected:
  // Rows are comma separated under a header line, and a reward cell joins a kind and a number with
  // a bar. The grades run 3, 1, 2 down the rows so that row order and grade order differ.
  void WriteQuests() {
    Write("QuestListData", "Number,Point,Count,Desc\n14001,20,30,Defeat enemies\n14002,15,3,Clear stages\n");
    Write("QuestRewardData",
          "Number,Grade,PointSum,Type1,Type2,Type3\n"
          "1,3,60,gold|300,gem|15,key01|5\n"
          "2,1,20,gold|100,gem|5,key01|2\n"
          "3,2,40,gold|200,gem|10,key01|3\n");
  }
};

TEST_F(QuestDataTest, QueriesBeforeTheTablesAreBuiltSaySo) {
  EXPECT_FALSE(QuestListData::IsLoaded());
  EXPECT_EQ(QuestListData::GetPoint(14001), -1);
  EXPECT_TRUE(log_->Contains(platform::LogLevel::Error,
                             "QuestListData is not loaded. Call QuestListData.InitStaticData() (e.g. from "
                             "GameController.LoadBalanceData) before using quest APIs."));
  EXPECT_TRUE(QuestRewardData::GetRowNumbersSortedByGrade().empty());
  EXPECT_TRUE(log_->Contains(platform::LogLevel::Error,
                             "QuestRewardData is not loaded. Call QuestRewardData.InitStaticData() before use."));
}

TEST_F(QuestDataTest, QuestsAnswerByNumber) {
  WriteQuests();
  ASSERT_TRUE(QuestListData::InitStaticData().ok());
  EXPECT_EQ(QuestListData::GetAllNums(), (std::vector<int32_t>{14001, 14002}));
  EXPECT_EQ(QuestListData::GetPoint(14002), 15);
  EXPECT_EQ(QuestListData::GetCount(14001), 30);
  EXPECT_EQ(QuestListData::GetCount(14007), -1);
  EXPECT_EQ(QuestListData::GetDesc(14001), "Defeat enemies");
}

TEST_F(QuestDataTest, RewardTiersSortByGradeAndVariantsWrapAround) {
  WriteQuests();
  ASSERT_TRUE(QuestRewardData::InitStaticData().ok());
  EXPECT_EQ(QuestRewardData::GetRowNumbersSortedByGrade(), (std::vector<int32_t>{2, 3, 1}));
  EXPECT_EQ(QuestRewardData::GetPointSum(3), 40);
  EXPECT_EQ(QuestRewardData::GetGrade(9), -1);
  struct Case {
    int32_t typeIndex;
    const char* cell;
  } cases[] = {{0, "gold|100"}, {1, "gem|5"}, {2, "key01|2"}, {4, "gem|5"}, {-1, "key01|2"}, {-2, "gem|5"}, {-3, "gold|100"}};
  // Indexes wrap over the three type cells of row 2: 4 lands on cell 1, and so does -2, where a
  // bare C++ remainder would stay at -2.
  for (const auto& c : cases) EXPECT_EQ(QuestRewardData::GetRewardTypeString(2, c.typeIndex), c.cell) << c.typeIndex;
  EXPECT_EQ(QuestRewardData::GetRewardTypeString(9, 0), "");
}

}  // namespace
