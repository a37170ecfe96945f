/*
 * Checks what StageRewardData works out from a stage number: its band, gold, key roll and boss
 * bonus. A band begins at its "Stage" value and runs up to the next row's. Gold adds up across the
 * bands passed so far, while keys and boss bonus come from the current band alone. Tests that
 * write their own table load it again before looking anything up.
 */
#include <gtest/gtest.h>

#include <climits>

#include "table_fixture.h"

namespace {

class StageRewardDataTest : public TableFixture {
 protected:
  void SetUp() override {
    TableFixture::SetUp();
    Write("StageRewardData",
          "Number,Stage,KEYMIN,KEYMAX,GoldDivNum,Boss1,Boss2\n"
          "1,1,3,3,1,0,0\n"
          "2,11,2,4,2,1,-5\n"
          "3,31,5,9,4,2,6\n");
    ASSERT_TRUE(StageRewardData::InitStaticData().ok());
  }
};

TEST_F(StageRewardDataTest, GoldGrowsBandByBand) {
  // Gold starts at 10 and each band adds its stages divided by "GoldDivNum", rounded down: stage
  // 40 is 10 + 10/1 + 20/2 + 10/4 = 32. Stages below 1 stay at 10.
  struct Case {
    int32_t stage, gold;
  } cases[] = {{0, 10}, {1, 11}, {5, 15}, {10, 20}, {11, 20}, {12, 21}, {30, 30}, {31, 30}, {40, 32},
               {INT_MAX, 536870934}, {INT_MIN, 10}};
  for (const auto& c : cases) EXPECT_EQ(StageRewardData::GetStageRewardGold(c.stage), c.gold) << c.stage;
}

TEST_F(StageRewardDataTest, GoldBeyondTheIntTopHoldsThere) {
  // With one band and divisor 1, gold is stage + 10, so INT_MAX - 10 is the last stage whose sum
  // fits.
  Write("StageRewardData", "Number,Stage,KEYMIN,KEYMAX,GoldDivNum\n1,1,1,1,1\n");
  ASSERT_TRUE(StageRewardData::InitStaticData().ok());
  struct Case {
    int32_t stage, gold;
  } cases[] = {{INT_MAX - 11, INT_MAX - 1}, {INT_MAX - 10, INT_MAX}, {INT_MAX, INT_MAX}};
  for (const auto& c : cases) EXPECT_EQ(StageRewardData::GetStageRewardGold(c.stage), c.gold) << c.stage;
}

TEST_F(StageRewardDataTest, AZeroDivisorAddsNothingForItsBand) {
  Write("StageRewardData",
        "Number,Stage,KEYMIN,KEYMAX,GoldDivNum\n"
        "1,1,1,1,1\n"
        "2,11,1,1,0\n"
        "3,31,1,1,0\n");
  ASSERT_TRUE(StageRewardData::InitStaticData().ok());
  // Both stages keep the 10 + 10 reached at stage 10.
  EXPECT_EQ(StageRewardData::GetStageRewardGold(25), 20);
  EXPECT_EQ(StageRewardData::GetStageRewardGold(80), 20);
}

TEST_F(StageRewardDataTest, BandsAndKeyRolls) {
  EXPECT_EQ(StageRewardData::GetCurrentRewardNum(0), 0);
  EXPECT_EQ(StageRewardData::GetCurrentRewardNum(10), 1);
  EXPECT_EQ(StageRewardData::GetCurrentRewardNum(11), 2);
  EXPECT_EQ(StageRewardData::GetCurrentRewardNum(500), 3);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(StageRewardData::GetStageRewardKey(4), 3);  // KEYMIN = KEYMAX = 3
  ScriptRolls(4);
  EXPECT_EQ(StageRewardData::GetStageRewardKey(20), 4);
  EXPECT_EQ(lastMin_, 2);
  EXPECT_EQ(lastMax_, 5);  // KEYMAX included
  // Real rolls from here on, so the 50 draws test the bounds 5 and 9 themselves.
  TableRandom::ResetStatics();
  for (int i = 0; i < 50; ++i) {
    const int32_t keys = StageRewardData::GetStageRewardKey(31);
    EXPECT_GE(keys, 5);
    EXPECT_LE(keys, 9);
  }
  EXPECT_EQ(StageRewardData::GetStageRewardKey(0), -1);  // before the first band
}

TEST_F(StageRewardDataTest, BossBonusReadsItsColumnAndNeverGoesBelowZero) {
  EXPECT_EQ(StageRewardData::GetBossBonusKey01(15, 0), 0);
  EXPECT_EQ(StageRewardData::GetBossBonusKey01(15, 1), 1);
  EXPECT_EQ(StageRewardData::GetBossBonusKey01(15, 2), 0);  // -5 in the table
  EXPECT_EQ(StageRewardData::GetBossBonusKey01(35, 2), 6);
  EXPECT_EQ(StageRewardData::GetBossBonusKey01(35, 3), 0);  // no "Boss3" column
  EXPECT_EQ(StageRewardData::GetBossBonusKey01(0, 1), 0);   // no band
  EXPECT_FALSE(log_->Contains(platform::LogLevel::Error, "Boss3"));
}

TEST_F(StageRewardDataTest, AnUnreadableBossCellStopsTheLoad) {
  // An absent boss column reads as 0, but a column that is present with an empty cell fails the
  // load.
  Write("StageRewardData", "Number,Stage,KEYMIN,KEYMAX,GoldDivNum,Boss1,Boss2\n1,1,1,1,1,0,\n");
  auto result = StageRewardData::InitStaticData();
  ASSERT_FALSE(result.ok());
  EXPECT_TRUE(log_->Contains(platform::LogLevel::Error, "Cannot load Datas/StageRewardData: column \"Boss2\", row 1"));
}

}  // namespace
