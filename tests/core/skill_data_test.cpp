/*
 * Checks SkillData's power curve, card costs, weighted draw, colours and load errors against two
 * small tables written by the fixture. The tables work together: CostData gives the levels at
 * which tiers begin and the card price of each, and the tier also picks the entry of a skill's
 * "UpPwr" list. InitStaticData reads what Write last stored, so a test that replaces a table must
 * load again before it looks anything up.
 */
#include <gtest/gtest.h>

#include <climits>

#include "table_fixture.h"

namespace {

// 11004 has a colour letter that is not accepted and a single "UpPwr" entry; 11005 repeats red.
// Both weigh 0, so the draw is shared by the first three skills alone.
const char* kSkills =
    "Number,BasicPwr,GetChance,Grade,UpPwr,Property,Icon\n"
    "11001,100,4,1,5/10/20,R,01\n"
    "11002,150,3,2,5/10/20,B,02\n"
    "11003,200,3,3,5/10/20,Y,03\n"
    "11004,100,0,1,5,G,04\n"
    "11005,100,0,1,5/10/20,R,05\n";
const char* kCosts = "Number,Level,Cost\n1,1,2\n2,10,4\n3,30,8\n";

class SkillDataTest : public TableFixture {
 protected:
  void SetUp() override {
    TableFixture::SetUp();
    Write("SkillData", kSkills);
    Write("CostData", kCosts);
    ASSERT_TRUE(SkillData::InitStaticData().ok());
  }
};

TEST_F(SkillDataTest, PowerGrowsByTheTierOfEachLevel) {
  // Level 10 is 100 + 9 * 5 = 145, level 30 adds 20 * 10 for 345, and level 40 adds 10 * 20 for
  // 545. Levels 10 and 30 still use the tier below, so the larger rise first shows at 11 and 31.
  struct Case {
    int32_t level, power;
  } cases[] = {{-1, 0}, {0, 0}, {1, 100}, {2, 105}, {10, 145}, {11, 155}, {30, 345}, {31, 365}, {40, 545}};
  for (const auto& c : cases) EXPECT_EQ(SkillData::GetPower(c.level, 11001), c.power) << c.level;
}

TEST_F(SkillDataTest, CardCostFollowsTheTierAndLevelsSpendEveryCardThatPays) {
  struct Cost {
    int32_t level, cards;
  } costs[] = {{0, 2}, {1, 2}, {10, 2}, {11, 4}, {30, 4}, {31, 8}, {500, 8}};
  for (const auto& c : costs) EXPECT_EQ(SkillData::GetNextLvCost(c.level), c.cards) << c.level;

  // Starting at -1 shows that the leftover is written even when no level is bought.
  int32_t left = -1;
  EXPECT_EQ(SkillData::GetUpgradeLvCnt(1, 1, left), 0);
  EXPECT_EQ(left, 1);
  EXPECT_EQ(SkillData::GetUpgradeLvCnt(1, 7, left), 3);
  EXPECT_EQ(left, 1);
  EXPECT_EQ(SkillData::GetUpgradeLvCnt(9, 10, left), 3);  // 2 at level 9 and 10, then 4 at 11
  EXPECT_EQ(left, 2);
  EXPECT_EQ(SkillData::GetUpgradeLvCnt(1, 100), 30);  // ten levels of 2, then twenty of 4: no cap
}

TEST_F(SkillDataTest, PowerAndLevelCountsAtTheEndOfTheIntRange) {
  // 345 at level 30, then 20 a level: level 107374195 is the last whose power fits.
  struct Case {
    int32_t level, power;
  } cases[] = {{107374195, 2147483645}, {107374196, INT_MAX}, {INT_MAX, INT_MAX}};
  for (const auto& c : cases) EXPECT_EQ(SkillData::GetPower(c.level, 11001), c.power) << c.level;

  // Every card that pays is spent, however many: ten levels of 2 and twenty of 4 from level 1,
  // then 8 a level; from near the top level the count goes past it.
  struct Count {
    int32_t level, cards, levels, left;
  } counts[] = {{1, INT_MAX, 268435473, 3}, {INT_MAX - 5, 100, 12, 4}, {INT_MIN, INT_MAX, 1073741823, 1}};
  // In the first case 100 cards buy 30 levels and the other 2147483547 buy 268435443 more at 8
  // each, with 3 left.
  for (const auto& c : counts) {
    int32_t left = -1;
    EXPECT_EQ(SkillData::GetUpgradeLvCnt(c.level, c.cards, left), c.levels) << c.level << "/" << c.cards;
    EXPECT_EQ(left, c.left) << c.level << "/" << c.cards;
  }
}

TEST_F(SkillDataTest, AFreeCostTableGrantsNoLevelsAtAll) {
  Write("CostData", "Number,Level,Cost\n1,1,0\n");
  ASSERT_TRUE(SkillData::InitStaticData().ok());
  int32_t left = 0;
  // A price of 0 gives nothing to divide the cards by, so the answer is no levels and all 50 cards
  // come back.
  EXPECT_EQ(SkillData::GetUpgradeLvCnt(1, 50, left), 0);
  EXPECT_EQ(left, 50);
}

TEST_F(SkillDataTest, ColoursComeFromRBYOnly) {
  EXPECT_EQ(SkillData::GetPropColor(11001), PropColor::Red);
  EXPECT_EQ(SkillData::GetPropColor(11003), PropColor::Yel);
  // 11005 is red again and 11004 has no colour, yet the list holds just the three colours, once
  // each.
  EXPECT_EQ(SkillData::GetAllColor(), (std::vector<PropColor>{PropColor::Red, PropColor::Blu, PropColor::Yel}));
  EXPECT_EQ(SkillData::GetPropColor(11004), PropColor::none);
  EXPECT_TRUE(log_->Contains(platform::LogLevel::Error, "skill 11004 has no colour"));
}

TEST_F(SkillDataTest, LookupsAndTheGacha) {
  EXPECT_EQ(SkillData::GetIcon(11002), "02");
  EXPECT_EQ(SkillData::GetIcon(1), "");
  EXPECT_EQ(SkillData::GetGrade(11003), 3);
  EXPECT_EQ(SkillData::GetBasicPwr(1), -1);
  ScriptRolls(4);  // weights 4, 3, 3: rolls 1-3, 4-6, 7-9
  EXPECT_EQ(SkillData::GetSingleGacha(), 11002);
  EXPECT_EQ(lastMax_, 10);
  // A skill with fewer "UpPwr" entries than its level reaches: the missing tiers add nothing.
  EXPECT_EQ(SkillData::GetPower(12, 11004), 100 + 9 * 5);
  EXPECT_TRUE(log_->Contains(platform::LogLevel::Error, "11004 has no \"UpPwr\" entry"));
}

TEST_F(SkillDataTest, BadSkillTablesFailWhereTheFaultIs) {
  struct Case {
    const char* skills;
    const char* costs;
    const char* expected;
  } cases[] = {
      {"Number,BasicPwr,GetChance,Grade,UpPwr,Property,Icon\n11001,1,1,1,5//20,R,a\n", kCosts,
       "Datas/SkillData: column \"UpPwr\", row 1: empty piece in \"5//20\""},
      {"Number,BasicPwr,GetChance,Grade,UpPwr,Property,Icon\n11001,1,1,1,5,R,a\n11001,1,1,1,5,B,b\n", kCosts,
       "Datas/SkillData: column \"Number\", row 2"},
      {"Number,BasicPwr,GetChance,Grade,UpPwr,Property\n11001,1,1,1,5,R\n", kCosts,
       "Datas/SkillData: column \"Icon\": the column is missing"},
      {"Number,BasicPwr,GetChance,Grade,UpPwr,Property,Icon\n11001,1,-1,1,5,R,a\n", kCosts,
       "column \"GetChance\", row 1: negative weight"},
      {kSkills, "Number,Level,Cost\n1,1,x\n", "Datas/CostData: column \"Cost\", row 1"},
  };
  // Both tables are written for every case, so a bad one does not carry over into the next. The
  // fault must be named both in the returned error and in the log.
  for (const auto& c : cases) {
    Write("SkillData", c.skills);
    Write("CostData", c.costs);
    auto result = SkillData::InitStaticData();
    ASSERT_FALSE(result.ok()) << c.expected;
    EXPECT_NE(result.error().Text().find(c.expected), std::string::npos) << result.error().Text();
    EXPECT_TRUE(log_->Contains(platform::LogLevel::Error, c.expected));
  }
}

}  // namespace
