// What a buff offer may hold and how it is drawn: the stage's pool, the weights by held level,
// the exclusions, and three draws that each walk the weights in pool order.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "battle/stage_controller.h"
#include "core/buff_data.h"
#include "platform/core/random.h"
#include "tests/battle/buff_world.h"

namespace bufftest {
namespace {

using platform::Random;
using Weights = BuffManager::BuffWeights;

class BuffDraws : public BuffWorld {
 protected:
  // Clearing first makes the list the whole held set, so nothing taken in an earlier case or seed
  // leaks into the next one.
  void Hold(const std::vector<std::pair<std::int32_t, std::int32_t>>& held) {
    auto map = BuffManager::GetCollectedBuffs();
    map->clear();
    for (auto [n, level] : held) map->Set(n, level);
  }
  bool Contains(const std::vector<std::int32_t>& list, std::int32_t n) { return std::find(list.begin(), list.end(), n) != list.end(); }
};

// The second column decides from which stage a buff may appear. The rows sit on both sides of each
// limit: 29 is in the pool at stage 1 while 30 waits for stage 31, and 39 is in at stage 31 while
// 40 stays out even at stage 200.
TEST_F(BuffDraws, ThePoolTakesTheClassesItsStageAllows) {
  UseTable(Table({"13001,10,A,,1,1, ", "13002,29,B,,1,1, ", "13003,30,C,,1,1, ", "13004,39,D,,1,1, ",
                  "13005,40,E,,1,1, "}));
  Begin();
  struct Case {
    std::int32_t stage;
    std::vector<std::int32_t> pool;
  };
  const Case cases[] = {{1, {13001, 13002}},
                        {30, {13001, 13002}},
                        {31, {13001, 13002, 13003, 13004}},
                        {200, {13001, 13002, 13003, 13004}}};
  for (const auto& c : cases) {
    SetStage(c.stage);
    // The pool is worked out from the stage number here, so this has to follow SetStage. Stage 30
    // expecting the same two buffs as stage 1 also shows that a second call does not add to the
    // old pool.
    BuffManager::GetReady();
    EXPECT_EQ(buffs->buffSets, c.pool) << "stage " << c.stage;
  }
}

// The held level is the index into a buff's weight list. 13001 has 30/20/10, so it weighs 30 when
// not held, 10 at level 2, and is left out at level 3, where the list has ended.
TEST_F(BuffDraws, WeightsFollowTheHeldLevelInPoolOrderWithoutWhatIsExcluded) {
  UseTable(Table({
      "13001,10,Three Levels,,1/2/3,30/20/10, ",
      "13002,10,Red Focus,,1,5,13005",       // the main colour's buff on stages 1, 4, 7...
      "13003,10,Blue Focus,,1,6,13006",      // ... on stages 2, 5, 8...
      "13004,10,Yellow Focus,,1,7, ",        // ... on stages 3, 6, 9...
      "13005,10,Two Levels,,1/2,8/4, ",
      "13006,10,Once Only,,1/2,9/9,13006",   // lists itself: offered until first taken
      "13007,10,Excluder,,1,3,13001/13004",  // once held, neither 13001 nor 13004 is offered
  }));
  Begin();
  struct Case {
    const char* what;
    std::int32_t stage;
    std::vector<std::pair<std::int32_t, std::int32_t>> held;
    Weights weights;
  };
  // Most cases use stage 3 because its colour buff, 13004, has an empty list, so what goes missing
  // there comes from the held buffs alone. On stages 1 and 5 the colour buff's list applies
  // although the buff is not held: 13002 takes out 13005, and 13003 takes out 13006.
  const Case cases[] = {
      {"nothing held, nothing excluded", 3, {},
       {{13001, 30}, {13002, 5}, {13003, 6}, {13004, 7}, {13005, 8}, {13006, 9}, {13007, 3}}},
      {"the red stage's exclusions", 1, {},
       {{13001, 30}, {13002, 5}, {13003, 6}, {13004, 7}, {13006, 9}, {13007, 3}}},
      {"the blue stage's exclusions", 5, {},
       {{13001, 30}, {13002, 5}, {13003, 6}, {13004, 7}, {13005, 8}, {13007, 3}}},
      {"held levels pick their weight", 3, {{13005, 1}, {13001, 2}},
       {{13001, 10}, {13002, 5}, {13003, 6}, {13004, 7}, {13005, 4}, {13006, 9}, {13007, 3}}},
      {"at its maximum level a buff is left out", 3, {{13001, 3}, {13005, 2}},
       {{13002, 5}, {13003, 6}, {13004, 7}, {13006, 9}, {13007, 3}}},
      {"past its maximum (a used revive) too", 3, {{13005, 5}},
       {{13001, 30}, {13002, 5}, {13003, 6}, {13004, 7}, {13006, 9}, {13007, 3}}},
      {"a buff listing itself goes once taken", 3, {{13006, 1}},
       {{13001, 30}, {13002, 5}, {13003, 6}, {13004, 7}, {13005, 8}, {13007, 3}}},
      {"a held buff's list goes", 3, {{13007, 1}}, {{13002, 5}, {13003, 6}, {13005, 8}, {13006, 9}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetStage(c.stage);
    BuffManager::GetReady();
    Hold(c.held);
    EXPECT_EQ(buffs->GetSelectableBuffs(), c.weights);
  }
  // The log is not cleared between the cases, so this one check covers them all, including 13005
  // held at level 5 with only two weights to read.
  EXPECT_EQ(Count(platform::LogLevel::Error, "BuffData"), 0) << "no level read past its list";
}

TEST_F(BuffDraws, EachDrawWalksTheWeightsInPoolOrderAndAZeroWeightIsNeverDrawn) {
  UseTable(Table({"13001,10,A,,1,5, ", "13002,10,B,,1,0, ", "13003,10,C,,1,5, "}));
  Begin();
  // The zero sits in the middle on purpose of the walk: it covers no roll, so a roll of 5 passes
  // A's 0 to 4 and has to land on C, not on B.
  const Weights weights{{13001, 5}, {13002, 0}, {13003, 5}};
  std::set<std::int32_t> rolls;
  for (std::uint32_t seed = 1; seed <= 60; ++seed) {
    // The generator is seeded twice with the same value, first to learn the roll and then to let
    // the draw repeat it. This holds only while the first random call in GetThreeBuffs is a range
    // over the weight total, here 10.
    Random::InitState(seed);
    const int r = Random::Range(0, 10);
    rolls.insert(r);
    Random::InitState(seed);
    const auto drawn = BuffManager::GetThreeBuffs(weights);
    // r 0 to 4 draws A, 5 to 9 draws C; then only the other one is left with any weight.
    const std::vector<std::int32_t> expected = r < 5 ? std::vector<std::int32_t>{13001, 13003} : std::vector<std::int32_t>{13003, 13001};
    EXPECT_EQ(drawn, expected) << "roll " << r;
  }
  EXPECT_EQ(rolls.size(), 10u) << "every roll was tried";
  // With no weight to draw from, the result is an empty list, not a buff of weight zero.
  EXPECT_TRUE(BuffManager::GetThreeBuffs({{13002, 0}}).empty());
  EXPECT_TRUE(BuffManager::GetThreeBuffs({}).empty());
}

// A and B weigh 50 each, C and D 1 each. If B stayed after A was drawn it would hold 50 of the
// remaining 52, so a missed exclusion would show at once. C and D are still there to fill the
// offer to three.
TEST_F(BuffDraws, ADrawnBuffTakesOutWhatItExcludesBeforeTheNextDraw) {
  UseTable(Table({"13001,10,A,,1,50,13002", "13002,10,B,,1,50, ", "13003,10,C,,1,1, ", "13004,10,D,,1,1, "}));
  Begin();
  int firstA = 0;
  for (std::uint32_t seed = 1; seed <= 200; ++seed) {
    Random::InitState(seed);
    const auto drawn = BuffManager::GetThreeBuffs(buffs->GetSelectableBuffs());
    ASSERT_EQ(drawn.size(), 3u);
    if (drawn[0] == 13001) {
      ++firstA;
      EXPECT_FALSE(Contains(drawn, 13002)) << "seed " << seed;
    }
  }
  // A comes first with a chance of 50 in 102, about 98 times in 200 seeds. The bound makes sure
  // that the check inside the branch really ran.
  EXPECT_GT(firstA, 50);
}

// The shipped table on many stages with many held sets: no offer ever breaks a rule.
TEST_F(BuffDraws, NoOfferOfTheShippedTableHoldsABuffTheRulesForbid) {
  Begin();
  for (std::uint32_t seed = 1; seed <= 300; ++seed) {
    // One seed fixes the stage, the held set and the draws that follow, so the seed in a failure's
    // trace is enough to repeat it.
    Random::InitState(seed * 7919u);
    SetStage(Random::Range(1, 41));
    BuffManager::GetReady();
    std::vector<std::pair<std::int32_t, std::int32_t>> held;
    // About one pool buff in four is held. The upper bound of Range is exclusive, so the + 1 lets
    // a buff be held at its maximum level, which the offer then has to leave out.
    for (std::int32_t n : buffs->buffSets)
      if (Random::Range(0, 4) == 0) held.emplace_back(n, Random::Range(1, BuffData::GetMaxLv(n) + 1));
    Hold(held);
    BuffManager::BuffSelectStart();
    const auto offered = Offered();
    SCOPED_TRACE("seed " + std::to_string(seed));
    // The forbidden set is built here straight from the table, not through GetSelectableBuffs, so
    // the two can disagree. A colour index of 0, 1 or 2 gives 13002, 13003 or 13004.
    std::vector<std::int32_t> excluded = BuffData::GetDuplicateNum(13002 + StageController::GetMainColorIdx());
    for (auto [n, level] : held)
      for (std::int32_t x : BuffData::GetDuplicateNum(n)) excluded.push_back(x);
    for (std::size_t i = 0; i < offered.size(); ++i) {
      const std::int32_t n = offered[i];
      EXPECT_TRUE(Contains(buffs->buffSets, n)) << n;
      EXPECT_LT(Level(n), BuffData::GetMaxLv(n)) << n;
      EXPECT_FALSE(Contains(excluded, n)) << n;
      // Exclusion is checked in draw order only: an earlier draw must not list a later one, while
      // a later draw may list one that is already in the offer.
      for (std::size_t j = 0; j < i; ++j) {
        EXPECT_NE(offered[j], n);
        EXPECT_FALSE(Contains(BuffData::GetDuplicateNum(offered[j]), n)) << offered[j] << " then " << n;
      }
    }
    EXPECT_LE(offered.size(), 3u);
  }
}

}  // namespace
}  // namespace bufftest
