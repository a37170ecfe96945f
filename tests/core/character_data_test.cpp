/*
 * Checks the static hero table behind CharacterData: stats per level, gold and card prices,
 * weighted draws and shares per grade. The fixture writes a small CSV and builds the table from
 * it, and a test that needs other numbers writes a new one and builds again. Levels come either as
 * an argument or through a reader function that the test wires in, and draws use scripted rolls,
 * so results are exact. The last test runs without the fixture to see the state before a build.
 */
#include <gtest/gtest.h>

#include <climits>

#include "table_fixture.h"

namespace {

class CharacterDataTest : public TableFixture {
 protected:
  // The base SetUp runs first, then the file is written, then the table is built from it;
  // InitStaticData reads what Write left behind.
  void SetUp() override {
    TableFixture::SetUp();
    Write("CharacterData",
          "Number,PwrBasic,PwrUpgrade,HPBasic,HPUpgrade,GetChance,SpecialChance,GoldCost,Grade\n"
          "12001,10,1.5,100,12.5,3,0,100,1\n"
          "12002,20,0.1,200,10,2,0,150,2\n"
          "12003,30,2,300,10,5,0,200,2\n");
    ASSERT_TRUE(CharacterData::InitStaticData().ok());
  }
};

// A stat is basic + upgrade x (level - 1): power at level 5 is 10 + 1.5 x 4 = 16, HP at level 3 is
// 100 + 12.5 x 2 = 125. Level 0 gives 0, not the basic value. The comparison with 20.3f is exact,
// so doing the sum in another precision or order can fail here. An unknown number gives -1 or 0,
// depending on the getter.
TEST_F(CharacterDataTest, StatsGrowPerLevelInSinglePrecision) {
  EXPECT_EQ(CharacterData::GetAllNum(), (std::vector<int32_t>{12001, 12002, 12003}));
  EXPECT_EQ(CharacterData::GetPower(0, 12001), 0.0f);
  EXPECT_EQ(CharacterData::GetHp(0, 12001), 0.0f);
  EXPECT_EQ(CharacterData::GetPower(1, 12001), 10.0f);
  EXPECT_EQ(CharacterData::GetHp(1, 12001), 100.0f);
  EXPECT_EQ(CharacterData::GetPower(5, 12001), 16.0f);
  EXPECT_EQ(CharacterData::GetHp(3, 12001), 125.0f);
  EXPECT_EQ(CharacterData::GetPower(4, 12002), 20.3f);
  EXPECT_EQ(CharacterData::GetGrade(12002), 2);
  EXPECT_EQ(CharacterData::GetGrade(99999), -1);
  EXPECT_EQ(CharacterData::GetBasicPwr(99999), -1);
  EXPECT_EQ(CharacterData::GetUpgradeHp(99999), 0.0f);
}

// Gold is the base price x1 up to level 10, x2 up to 30, x4 up to 100 and x8 above. The card bands
// switch one level earlier, at 10, 30 and 100, so the two must not share their limits.
TEST_F(CharacterDataTest, GoldAndCardCostsFollowTheirBands) {
  struct Gold {
    int32_t level, gold;
  } gold[] = {{0, 100}, {10, 100}, {11, 200}, {30, 200}, {31, 400}, {100, 400}, {101, 800}};
  for (const auto& c : gold) EXPECT_EQ(CharacterData::GetGoldCost(12001, c.level), c.gold) << c.level;
  struct Cards {
    int32_t level, cards;
  } cards[] = {{-1, 1}, {0, 1}, {1, 2}, {2, 3}, {9, 3}, {10, 4}, {29, 4}, {30, 5}, {99, 5}, {100, 6}};
  for (const auto& c : cards) EXPECT_EQ(CharacterData::GetNextLvCardCost(c.level), c.cards) << c.level;
}

TEST_F(CharacterDataTest, SavedLevelQueriesReadTheWiredSaveState) {
  // The overloads without a level ask this reader for the hero's current level.
  CharacterData::SetSavedLevelReader([](int32_t num) { return num == 12001 ? 9 : 0; });
  EXPECT_EQ(CharacterData::GetGoldCost(12001), 100);
  EXPECT_EQ(CharacterData::GetGoldCostSum(12001, 3), 100 + 100 + 200);  // levels 9, 10, 11
  EXPECT_EQ(CharacterData::GetGoldCostSum(12001, 0), 0);
}

TEST_F(CharacterDataTest, LevelUpCountSpendsCardsBandByBandUpToTen) {
  struct Case {
    int32_t level, cards, levels, spent;
  } cases[] = {
      {1, 10, 3, 8},      // 2 + 3 + 3, two left and the next costs 3
      {1, 1000, 10, 30},  // capped at ten levels: 2 + 8 x 3 + 4
      {1, 1, 0, 0},
      {0, 1, 1, 1},
      {9, 7, 2, 7},       // 3 at level 9, then 4 at level 10
  };
  for (const auto& c : cases) {
    // Starts at -1 so that a call which buys nothing must still write 0 to the out parameter.
    int32_t spent = -1;
    EXPECT_EQ(CharacterData::GetLvUpCnt(c.level, c.cards, spent), c.levels) << c.level << "/" << c.cards;
    EXPECT_EQ(spent, c.spent) << c.level << "/" << c.cards;
  }
}

TEST_F(CharacterDataTest, CostsAtTheEndOfTheIntRangeHoldAtItsTop) {
  // 268435455 x 8 is the last eightfold price that fits; 1073741823 x 2 the last double one.
  Write("CharacterData",
        "Number,PwrBasic,PwrUpgrade,HPBasic,HPUpgrade,GetChance,SpecialChance,GoldCost,Grade\n"
        "12001,10,1,100,10,3,0,268435455,1\n"
        "12002,10,1,100,10,2,0,268435456,1\n"
        "12003,10,1,100,10,2,0,1073741823,1\n"
        "12004,10,1,100,10,2,0,1073741824,1\n");
  // Building again replaces the rows from SetUp; hero 12004 exists only in this second table.
  ASSERT_TRUE(CharacterData::InitStaticData().ok());
  struct Gold {
    int32_t hero, level, gold;
  } gold[] = {{12001, 101, 2147483640}, {12002, 101, INT_MAX}, {12002, 100, 1073741824},
              {12003, 11, 2147483646},  {12004, 11, INT_MAX},  {12004, 10, 1073741824}};
  for (const auto& c : gold) EXPECT_EQ(CharacterData::GetGoldCost(c.hero, c.level), c.gold) << c.hero << " at " << c.level;

  // Sums of levels that run past the top level or the top price hold there as well.
  int32_t saved = 0;
  // Captured by reference, so the loop below changes the saved level without wiring a new reader.
  CharacterData::SetSavedLevelReader([&saved](int32_t) { return saved; });
  struct Sum {
    // From level 99, two steps cost 1073741820 each and just fit. From level 100 the second step
    // costs 2147483640 and the sum holds at INT_MAX. The third case would step past INT_MAX as a
    // level too.
    int32_t level, hero, levels, gold;
  } sums[] = {{99, 12001, 2, 2147483640}, {100, 12001, 2, INT_MAX}, {INT_MAX - 1, 12001, 3, INT_MAX}};
  for (const auto& c : sums) {
    saved = c.level;
    EXPECT_EQ(CharacterData::GetGoldCostSum(c.hero, c.levels), c.gold) << c.levels << " levels from " << c.level;
  }

  // Level-ups from the top level: six cards each, up to ten.
  int32_t spent = -1;
  // 100 cards would pay for 16 levels at six each; the cap of ten stops at 60.
  EXPECT_EQ(CharacterData::GetLvUpCnt(INT_MAX, 100, spent), 10);
  EXPECT_EQ(spent, 60);
  EXPECT_EQ(CharacterData::GetLvUpCnt(INT_MAX - 1, INT_MAX, spent), 10);
  EXPECT_EQ(spent, 60);
}

// The row drawn is the first whose running weight is greater than the roll. The running weights
// are 3, 5 and 10, so rolls 1 and 2 give the first row, 3 and 4 the second, 5 to 9 the third.
TEST_F(CharacterDataTest, GachaRollsFromOneAndTheFirstRowHasOneChanceFewer) {
  // Weights 3, 2 and 5: every roll in [1, 10) and the row it lands on.
  const int32_t expected[] = {12001, 12001, 12002, 12002, 12003, 12003, 12003, 12003, 12003};
  for (int32_t r = 1; r <= 9; ++r) {
    ScriptRolls(r);
    EXPECT_EQ(CharacterData::GetSingleGacha(), expected[r - 1]) << r;
    EXPECT_EQ(lastMin_, 1);
    EXPECT_EQ(lastMax_, 10);
  }
}

TEST_F(CharacterDataTest, GradeSharesAreWholePercentsAndZeroWithoutWeights) {
  // Grade 1 holds 3 of the total weight 10, grade 2 holds 2 + 5.
  EXPECT_EQ(CharacterData::GetChanceRatePerGrade(1), 30);
  EXPECT_EQ(CharacterData::GetChanceRatePerGrade(2), 70);
  EXPECT_EQ(CharacterData::GetChanceRatePerGrade(5), 0);
  EXPECT_EQ(CharacterData::GetSpecialChanceRatePerGrade(2), 0);
  // All "SpecialChance" weights are 0: nothing to draw, and it says so instead of guessing.
  EXPECT_EQ(CharacterData::GetSpecialGacha(), -1);
  EXPECT_TRUE(log_->Contains(platform::LogLevel::Error, "SpecialChance"));
}

// With weights 1 and 1 the single possible roll is 1, which lands on the second row. The result
// must be that row's own number, 12005, not the first number plus an index, 12002.
TEST_F(CharacterDataTest, NumbersThatSkipStillDrawAnExistingHero) {
  Write("CharacterData",
        "Number,PwrBasic,PwrUpgrade,HPBasic,HPUpgrade,GetChance,SpecialChance,GoldCost,Grade\n"
        "12001,10,1,100,10,1,1,100,1\n"
        "12005,10,1,100,10,1,1,100,1\n");
  ASSERT_TRUE(CharacterData::InitStaticData().ok());
  ScriptRolls(1);
  EXPECT_EQ(CharacterData::GetSingleGacha(), 12005);
}

TEST(CharacterDataUnloaded, AnswersNothingBeforeItIsBuilt) {
  EXPECT_TRUE(CharacterData::GetAllNum().empty());
  EXPECT_FALSE(CharacterData::IsLoaded());
}

}  // namespace
