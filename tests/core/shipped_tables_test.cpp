// The designers' tables under assets/Datas: they load, and their numbers make a playable game.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "core/table_text.h"
#include "table_fixture.h"
#include "tests/support/log_capture.h"

namespace {

// Loads the real asset tables for each test and holds them mostly to orderings and lower bounds,
// so single values can be retuned freely. The row numbers are fixed: adding or removing a hero,
// skill, buff or quest means updating the matching Run(...) call.
class ShippedTables : public testing::Test {
 protected:
  void SetUp() override {
    platform::Resources::SetRoot(LINKBATTLE_SOURCE_DIR "/assets");
    // The sink goes in before the first load so that a fault logged while loading reaches
    // TearDown. A failed ASSERT in SetUp skips the test body, but TearDown still runs and takes
    // the sink out.
    log_ = std::make_shared<testsupport::CaptureSink>();
    platform::Log::AddSink(log_);
    // The start-up order.
    ASSERT_TRUE(BuffData::InitStaticData().ok());
    auto skills = SkillData::InitStaticData();
    ASSERT_TRUE(skills.ok());
    skills_ = skills.value();
    auto heroes = CharacterData::InitStaticData();
    ASSERT_TRUE(heroes.ok());
    heroes_ = heroes.value();
    ASSERT_TRUE(StageRewardData::InitStaticData().ok());
    ASSERT_TRUE(QuestRewardData::InitStaticData().ok());
    ASSERT_TRUE(QuestListData::InitStaticData().ok());
  }
  // Runs after the test body, so an error logged by a lookup fails the test just as one from
  // loading does. SkillData, for instance, logs an error for a skill with no colour.
  void TearDown() override {
    EXPECT_FALSE(log_->Contains(platform::LogLevel::Error, "")) << "a shipped table logged a fault";
    platform::Log::RemoveSink(log_);
  }
  // Run(12001, 10) gives 12001 to 12010. Comparing with it pins the order and rules out gaps, as
  // well as fixing the count.
  static std::vector<int32_t> Run(int32_t first, int32_t count) {
    std::vector<int32_t> out;
    for (int32_t i = 0; i < count; ++i) out.push_back(first + i);
    return out;
  }
  // Draws with every possible roll of [1, total) and collects what comes out.
  template <class Draw>
  static std::set<int32_t> EveryDraw(int32_t total, Draw draw) {
    std::set<int32_t> drawn;
    for (int32_t r = 1; r < total; ++r) {
      // The replacement ignores the range it is asked for and returns r, so each draw lands on a
      // known roll. It is static state that outlives the loop, hence the reset before returning.
      TableRandom::SetIntRange([r](int32_t, int32_t) { return r; });
      drawn.insert(draw());
    }
    TableRandom::ResetStatics();
    return drawn;
  }
  std::shared_ptr<testsupport::CaptureSink> log_;
  const CharacterData* heroes_ = nullptr;
  const SkillData* skills_ = nullptr;
};

TEST_F(ShippedTables, HeroesSpanSeveralGradesAndEachCanBeDrawn) {
  const auto& heroes = CharacterData::GetAllNum();
  EXPECT_EQ(heroes, Run(12001, 10));
  std::set<int32_t> grades;
  for (int32_t n : heroes) {
    grades.insert(CharacterData::GetGrade(n));
    EXPECT_GT(CharacterData::GetPower(1, n), 0.0f);
    EXPECT_GT(CharacterData::GetUpgradeHp(n), 0.0f);
    EXPECT_LT(CharacterData::GetGoldCost(n, 10), CharacterData::GetGoldCost(n, 11));
    EXPECT_LT(CharacterData::GetGoldCost(n, 30), CharacterData::GetGoldCost(n, 31));
  }
  EXPECT_GE(grades.size(), 3u);
  for (int32_t grade : grades) EXPECT_GT(CharacterData::GetChanceRatePerGrade(grade), 0) << grade;
  EXPECT_EQ(CharacterData::GetSpecialChanceRatePerGrade(1), 0);  // gems never buy the lowest grade
  // As many distinct heroes as the table holds means that none has a weight too small to own a
  // roll.
  EXPECT_EQ(EveryDraw(heroes_->chanceSum(), [] { return CharacterData::GetSingleGacha(); }).size(), heroes.size());
  // The special pool has its own weight sum, and 12001 to 12004 must never come out of it.
  EXPECT_EQ(EveryDraw(heroes_->specialChanceSum(), [] { return CharacterData::GetSpecialGacha(); }),
            (std::set<int32_t>{12005, 12006, 12007, 12008, 12009, 12010}));
}

TEST_F(ShippedTables, SkillsCoverEveryColourAndCostMoreAsTheyLevel) {
  EXPECT_EQ(SkillData::GetAllNum(), Run(11001, 14));
  EXPECT_EQ(SkillData::GetPropColor(11001), PropColor::Red);
  EXPECT_EQ(SkillData::GetPropColor(11002), PropColor::Blu);
  EXPECT_EQ(SkillData::GetPropColor(11003), PropColor::Yel);
  EXPECT_EQ(SkillData::GetAllColor(), (std::vector<PropColor>{PropColor::Red, PropColor::Blu, PropColor::Yel}));
  std::map<PropColor, std::set<int32_t>> gradesByColour;
  for (int32_t n : SkillData::GetAllNum()) {
    gradesByColour[SkillData::GetPropColor(n)].insert(SkillData::GetGrade(n));
    EXPECT_FALSE(SkillData::GetIcon(n).empty());
    EXPECT_GT(SkillData::GetPower(40, n), SkillData::GetPower(1, n));
  }
  for (const auto& [colour, grades] : gradesByColour) EXPECT_EQ(grades.size(), 3u) << static_cast<int>(colour);
  // Cost tiers start at levels 1, 10 and 30 and grow.
  EXPECT_LT(SkillData::GetNextLvCost(10), SkillData::GetNextLvCost(11));
  EXPECT_LT(SkillData::GetNextLvCost(30), SkillData::GetNextLvCost(31));
  EXPECT_EQ(EveryDraw(skills_->chanceSum(), [] { return SkillData::GetSingleGacha(); }).size(), 14u);
}

TEST_F(ShippedTables, EveryBuffCanBeOfferedAndReadAtEveryLevel) {
  const auto& buffs = BuffData::GetAllNum();
  EXPECT_EQ(buffs, Run(13001, 25));  // the icons are found by number from 13001
  int32_t earlyOffers = 0;
  for (int32_t n : buffs) {
    const int32_t maxLv = BuffData::GetMaxLv(n);
    // With a maximum of 0 the level loop below would run no rounds and pass, so this stops the
    // test first.
    ASSERT_GE(maxLv, 1) << n;
    EXPECT_LE(BuffData::GetTypeNum(n), 39) << n;  // offered at least from stage 31
    if (BuffData::GetTypeNum(n) <= 29) ++earlyOffers;
    EXPECT_GT(BuffData::GetChanceNum(n, 0), 0) << n;
    for (int32_t lv = 1; lv <= maxLv; ++lv) EXPECT_GE(BuffData::GetEffectNum(n, lv), 0.0f) << n;
    for (int32_t excluded : BuffData::GetDuplicateNum(n))
      EXPECT_TRUE(std::count(buffs.begin(), buffs.end(), excluded)) << n << " excludes " << excluded;
    EXPECT_FALSE(BuffData::GetName(n).empty());
    EXPECT_FALSE(BuffData::GetDesc(n).empty());
  }
  EXPECT_GE(earlyOffers, 3);
  // The revive is used once: it is read at level 2 afterwards.
  EXPECT_EQ(BuffData::GetMaxLv(13013), 1);
  EXPECT_GT(BuffData::GetEffectNum(13013, 2), 0.0f);
}

TEST_F(ShippedTables, StageRewardsGrowWithTheStage) {
  EXPECT_EQ(StageRewardData::GetCurrentRewardNum(1), StageRewardData::GetCurrentRewardNum(10));
  EXPECT_NE(StageRewardData::GetCurrentRewardNum(10), StageRewardData::GetCurrentRewardNum(11));
  EXPECT_NE(StageRewardData::GetCurrentRewardNum(30), StageRewardData::GetCurrentRewardNum(31));
  // Gold of the previous stage. Equal neighbours are allowed because a band's divisor rounds down,
  // so some stages add nothing.
  int32_t gold = 0;
  for (int32_t stage = 1; stage <= 120; ++stage) {
    EXPECT_GE(StageRewardData::GetStageRewardGold(stage), gold) << stage;
    gold = StageRewardData::GetStageRewardGold(stage);
    EXPECT_GE(StageRewardData::GetStageRewardKey(stage), 1) << stage;
  }
  // Stages 5, 15 and 35 stand for the three bands: no boss keys, then some, then more for the same
  // grade.
  for (int32_t grade = 1; grade <= 3; ++grade) {
    EXPECT_EQ(StageRewardData::GetBossBonusKey01(5, grade), 0);
    EXPECT_GT(StageRewardData::GetBossBonusKey01(15, grade), 0);
    EXPECT_GT(StageRewardData::GetBossBonusKey01(35, grade), StageRewardData::GetBossBonusKey01(15, grade));
  }
}

TEST_F(ShippedTables, DailyQuestsCanReachTheLastRewardTier) {
  EXPECT_EQ(QuestListData::GetAllNums(), Run(14001, 7));
  int32_t reachable = 0;
  for (int32_t q : QuestListData::GetAllNums()) {
    EXPECT_GT(QuestListData::GetCount(q), 0);
    EXPECT_FALSE(QuestListData::GetDesc(q).empty());
    if (q != 14003) reachable += QuestListData::GetPoint(q);  // "clear top" is never reported
  }
  const auto tiers = QuestRewardData::GetRowNumbersSortedByGrade();
  ASSERT_EQ(tiers.size(), 5u);
  int32_t need = 0;
  for (int32_t row : tiers) {
    // Strictly rising from above 0, so after the loop need holds the last and highest threshold.
    EXPECT_GT(QuestRewardData::GetPointSum(row), need);
    need = QuestRewardData::GetPointSum(row);
    for (int32_t type = 0; type < 3; ++type) {
      // A reward is a kind and an amount: "gem|5" splits into "gem" and "5". The size check guards
      // the indexing below it, and an amount that does not parse becomes 0 and fails.
      const auto parts = TableText::Split(QuestRewardData::GetRewardTypeString(row, type), '|');
      ASSERT_EQ(parts.size(), 2u);
      EXPECT_TRUE(parts[0] == "gold" || parts[0] == "gem" || parts[0] == "key01") << parts[0];
      EXPECT_GT(TableText::ParseInt(parts[1]).value_or(0), 0);
    }
  }
  EXPECT_GE(reachable, need);
}

TEST_F(ShippedTables, ANewHeroOutlastsTheFirstStage) {
  // The first stage's five enemies (stats as the enemy side builds them) against the starting
  // hero at level 1 making three-hit links with no skill: it must win with HP to spare.
  float enemyHp = 0, enemyHits = 0;
  // Enemy HP runs from 230 at w = 1 to 254 at w = 5. Turns round up because a partly needed turn
  // still costs a hit: 230 HP against 60 damage a turn is 3.83, so 4 hits.
  for (int w = 1; w <= 5; ++w) {
    const float hp = (0.2f * w + 0.8f) * 30.0f + 200.0f;
    const float power = (0.02f * w + 0.95f) * 0.7f + 35.0f;
    const float turns = std::ceil(hp / (3.0f * CharacterData::GetPower(1, 12001)));
    enemyHp += hp;
    enemyHits += turns * power;
  }
  EXPECT_GT(enemyHp, 0.0f);
  // The damage of all five fights is added up with no healing in between, and a fifth of the HP
  // must remain.
  EXPECT_LT(enemyHits, 0.8f * CharacterData::GetHp(1, 12001));
}

}  // namespace
