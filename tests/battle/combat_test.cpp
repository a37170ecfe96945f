/*
 * Checks the fight rules at two levels. The CombatRules tests call static functions of
 * CharController with plain numbers; the Combat tests run a hero and an enemy in the world that
 * FightWorld builds, start attacks, step the clock and read HP, turn state and the log of clip
 * events. Timings and damage rest on the short clips and the buff table of that world, so a change
 * there moves the numbers here. Loops over cases in a running fight reset it between cases, so
 * that one result does not leak into the next.
 */
#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "battle/buff_manager.h"
#include "battle/health_bar_controller.h"
#include "battle/text_anim_player.h"
#include "core/save_data_object.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "tests/battle/fight_world.h"

using namespace battletest;

namespace {

TEST(CombatRules, ComboWaitsShrinkFromThreeTenthsToNineHundredths) {
  // Each attack takes 0.02625 s off the wait up to index 8: 0.3 - 8 x 0.02625 = 0.09. The last two
  // entries check that the wait stays at that floor.
  const float expected[] = {0.3f, 0.27375f, 0.2475f, 0.22125f, 0.195f, 0.16875f, 0.1425f, 0.11625f, 0.09f, 0.09f, 0.09f};
  for (int i = 0; i < 11; ++i) EXPECT_FLOAT_EQ(CharController::ComboWait(i), expected[i]) << "attack " << i;
}

TEST(CombatRules, HitDamageIsTheShareOfThePowerRoundedHalfToEven) {
  struct Case {
    float m;
    std::int32_t attPer;
    bool critical;
    std::int32_t power;
    float share;
    std::int32_t damage;
  };
  // A critical hit doubles attPer before the shares are taken: 100 x 260 / 100 x 10 / 100 = 26.
  // Floats just below 2^31 lie 128 apart, which decides the cases at the top: 2147483583 is
  // nearest to 2147483520 and stays in range, while 2147483584 is halfway and goes up to 2^31, so
  // the result is held at INT_MAX. In the last case the doubled percentage is held at INT_MAX too,
  // and 2147483647 / 100 gives 21474836.
  const Case cases[] = {
      {1, 100, false, 100, 30, 30},   // a basic hit
      {1, 100, false, 25, 50, 12},    // 12.5 goes down to the even 12
      {1, 100, false, 27, 50, 14},    // 13.5 goes up to the even 14
      {1, 130, true, 100, 10, 26},    // a critical hit doubles the attack percentage
      {3.0f, 100, false, 40, 100, 120},
      {1.2f, 100, false, 40, 30, 14},  // 14.4
      {0, 100, false, 40, 100, 0},     // a skill that is not owned
      // At the ends of the int range: the last power whose damage fits, the first beyond it.
      {1, 100, false, 2147483583, 100, 2147483392},
      {1, 100, false, 2147483584, 100, INT_MAX},
      {3.0f, 100, false, INT_MAX, 100, INT_MAX},
      {-1, 100, false, INT_MAX, 100, INT_MIN},  // exactly -2^31
      {-2, 100, false, INT_MAX, 100, INT_MIN},
      {1, INT_MAX, true, 1, 100, 21474836},  // the doubled percentage holds at the top
  };
  for (const Case& c : cases)
    EXPECT_EQ(CharController::HitDamage(c.m, c.attPer, c.critical, c.power, c.share), c.damage)
        << "power " << c.power << " share " << c.share;
}

TEST(CombatRules, OnlySomeSkillsMoveTheWholeCombatant) {
  std::set<int> moving;
  // The range runs past both ends of the expected set, so that neither -1, the value skillNum has
  // before a special starts, nor 17 can slip in.
  for (int s = -1; s <= 17; ++s)
    if (CharController::IsAttackPosMove(s)) moving.insert(s);
  EXPECT_EQ(moving, (std::set<int>{3, 10, 12, 13, 14, 15, 16}));
}

class Combat : public FightWorld {
 protected:
  // The hero attacks with a link of `count` in `color`, as the board hands it over.
  void Attack(std::int32_t count, PropColor color) {
    // The state leaves PlayerInput before the link is handed over. The timing test relies on it
    // reading PlayerAction until the turn flips.
    StageController::SetPlayerAction();
    stage->CircleSelectAttack(count, color);
  }
  // `arg` is the clip's argument without the attack point, as ClipLog stores it: "30|NR" for a
  // normal hit, "100|DS" for the special. The name check matters because both models log to the
  // same list.
  std::vector<ClipCall> HeroHits(const std::string& arg) const {
    std::vector<ClipCall> out;
    for (const auto& c : Calls("Hit"))
      if (c.who == heroModel->object()->name() && c.arg == arg) out.push_back(c);
    return out;
  }
};

TEST_F(Combat, MaxHpOfAHugeBaseHoldsAtTheIntTop) {
  struct Case {
    std::int32_t base;
    std::int32_t max;
  };
  // 21474836 x 100 is the last product that fits before the division; above it the maximum
  // is still the base, up to the int top.
  for (const Case c : {Case{21474836, 21474836}, {21474837, 21474837}, {INT_MAX, INT_MAX}}) {
    hero->InitChar(40, c.base, PropColor::none);
    EXPECT_EQ(hero->MaxHP(), c.max) << c.base;
  }
  Collect(13015);  // 12.5: a raised maximum beyond the top holds there
  EXPECT_EQ(hero->MaxHP(), INT_MAX);
  // 2000000000 x 112 / 100 is 2240000000, above the int top of 2147483647, so here the buff alone
  // causes the overflow. The base of 1000 below gives 1120, with 12.5 cut to 12.
  hero->InitChar(40, 2000000000, PropColor::none);
  EXPECT_EQ(hero->MaxHP(), INT_MAX);
  hero->InitChar(40, 1000, PropColor::none);
  EXPECT_EQ(hero->MaxHP(), 1120);
}

TEST_F(Combat, MaxHpAddsTheTruncatedBuffSumAndLargeHpUsesLongerLines) {
  Collect(13015);  // 12.5
  Collect(13023);  // 10
  // 12.5 + 10 is 22.5, cut to 22 before it is applied. With the fraction kept the result would be
  // 306.
  hero->InitChar(40, 250, PropColor::none);
  EXPECT_EQ(hero->MaxHP(), 305);  // 250 x 122 / 100
  hero->SetHP(1000);
  EXPECT_EQ(hero->HP(), 305);

  struct Case {
    std::int32_t hp, line;
  };
  // The line size changes just above 10000 HP. Both buffs are still collected, so the check of
  // hpNow also shows that they leave the enemy's HP at its base.
  for (Case c : {Case{10000, 100}, Case{10001, 1000}}) {
    foe->InitChar(10, c.hp, PropColor::Red);
    EXPECT_EQ(foe->hpBar->hpPerLine, c.line) << c.hp;
    EXPECT_EQ(foe->hpNow, c.hp);
  }
}

TEST_F(Combat, RunsAndComboKeepTheirTimings) {
  // Frames of a millisecond keep the rounding of waits to whole frames far below the times
  // checked.
  step = 0.001;
  StartStage();
  double t0 = platform::Time::timeAsDouble();
  Attack(3, PropColor::Red);
  // -1 means not arrived yet. If 300 frames pass without an arrival it stays -1, and the lower
  // bound below fails.
  double arrived = -1;
  for (int f = 0; f < 300 && arrived < 0; ++f) {
    StepSeconds(step);
    if (hero->transform().position().x == 0 && !hero->onMoving) arrived = platform::Time::timeAsDouble() - t0;
  }
  EXPECT_GE(arrived, 0.1);
  EXPECT_LE(arrived, 0.1 + 3 * step);
  EXPECT_EQ(hero->transform().position(), (platform::Vec3{0, 0, 0}));

  StepSeconds(2);
  auto normal = HeroHits("30|NR");
  auto special = HeroHits("100|DS");
  ASSERT_EQ(normal.size(), 3u);
  ASSERT_EQ(special.size(), 1u);
  const double tolerance = 2 * step;
  // From t0 the three normal hits are due at 0.2, 0.5 and 0.77375 s, and the special's hit at
  // 0.77375 + 0.2475 + 0.45 = 1.47125 s, well within the time stepped so far.
  EXPECT_NEAR(normal[0].time - t0, 0.2, tolerance);
  for (int i = 1; i < 3; ++i)
    EXPECT_NEAR(normal[i].time - normal[i - 1].time, CharController::ComboWait(i - 1), tolerance) << "attack " << i;
  // The special attack's hit lands 0.05 s into its clip, 0.4 s after the last wait.
  EXPECT_NEAR(special[0].time - normal[2].time, CharController::ComboWait(2) + 0.4 + 0.05, tolerance);

  // The end of the attack: the enemy home 0.4 s later (already there), the hero 0.28 s after
  // that runs home for 0.1 s, stands 0.5 s, reports, and 0.1 s later the turn flips.
  auto ends = Calls("EndHit");
  ASSERT_FALSE(ends.empty());
  double end = ends.front().time;
  double now = platform::Time::timeAsDouble();
  // The delays after EndHit add up to 0.4 + 0.28 + 0.1 + 0.5 + 0.1 = 1.38 s. Checks at 1.375 s and
  // 0.02 s later put the flip between them. The current time is subtracted because the clock has
  // already run past EndHit.
  StepSeconds(end + 1.375 - now);
  EXPECT_TRUE(StageController::IsPlayerAction());
  StepSeconds(0.02);
  EXPECT_TRUE(StageController::IsEnemyTurn());
  EXPECT_EQ(hero->transform().position(), hero->charInitPos);
}

TEST_F(Combat, AComboOfNHitsDealsWhatTheFormulasGive) {
  // Hero power 100; normal hits 30 % each, the special attack one hit of 100 % with the
  // equipped red skill at 120 %.
  struct Case {
    const char* what;
    std::int32_t count;
    PropColor attack;
    std::vector<std::int32_t> buffs;
    std::int32_t damage;
  };
  // The attack buffs are cut one by one: 10.7 and 20.9 give 10 + 20 = 30, so the special deals 120
  // x 1.3 = 156. Cutting their sum of 31.6 to 31 would give 157. Skill power raises the special
  // alone, 120 x 1.2 = 144, and leaves the normal hits at 30.
  const Case cases[] = {
      {"plain", 2, PropColor::Red, {}, 2 * 30 + 120},
      {"the enemy's own colour doubles", 2, PropColor::Blu, {}, 2 * 60 + 240},
      {"critical", 2, PropColor::Red, {13016}, 2 * 60 + 240},
      {"attack buffs truncated", 2, PropColor::Red, {13014, 13020}, 2 * 39 + 156},
      {"skill power", 2, PropColor::Red, {13025}, 2 * 30 + 144},
      {"the wave's own attack buff", 2, PropColor::Red, {13012}, 2 * 36 + 144},
      {"no normal attack", 0, PropColor::Red, {}, 120},
  };
  SaveDataObject::data->selectedSkill.Set(PropColor::Blu, 11001);  // the same skill for blue
  StartStage();
  for (const Case& c : cases) {
    // Settle empties the collected buffs, so it has to come before Collect; without it a case
    // would also carry the buffs of the cases before.
    Settle(GameState::PlayerInput);
    for (std::int32_t b : c.buffs) Collect(b);
    // The wave is recorded in every case, also where 13012 is not collected. Those cases show that
    // the record alone adds no damage.
    BuffManager::bf->singleWaveBuff.Set(13012, StageController::GetWaveNow());
    hero->InitChar(100, 1000, PropColor::none);
    foe->InitChar(10, 100000, PropColor::Blu);
    Attack(c.count, c.attack);
    StepSeconds(3);
    EXPECT_EQ(100000 - foe->hpNow, c.damage) << c.what;
    EXPECT_EQ(hero->hitCnt, 0) << c.what << ": the skill hit ends the combo count";
  }
}

TEST_F(Combat, TheHeroTakesLessWithDamageCutAndNothingWhenItDodges) {
  struct Case {
    std::vector<std::int32_t> buffs;
    std::int32_t loss;
    const char* number;
  };
  // Guard cuts 99 by a quarter to 74.25, which is taken and shown as 74. With Dodge at a chance of
  // 100 the hit costs nothing even beside Guard, and the word replaces the number.
  const Case cases[] = {
      {{}, 99, "99"}, {{13017}, 74, "74"}, {{13017, 13024}, 0, "DODGE"}, {{13016}, 198, "198"}};  // enemies crit too
  StartStage();
  for (const Case& c : cases) {
    Settle(GameState::EnemyTurn);
    for (std::int32_t b : c.buffs) Collect(b);
    hero->InitChar(40, 1000, PropColor::none);
    foe->InitChar(198, 1000, PropColor::Red);  // its down-attack hits for 50 %: 99
    // Taken before the turn, so that hits from earlier cases do not enter the difference.
    std::int32_t before = foe->hitCnt;
    enemySide->StartTurn();
    StepSeconds(0.6);
    EXPECT_EQ(1000 - hero->hpNow, c.loss) << c.number;
    // ShownNumber gives null for two numbers as well as for none, so this also requires the
    // previous case's number to be gone.
    ASSERT_NE(ShownNumber(), nullptr);
    EXPECT_EQ(ShownNumber()->textUI->text, c.number);
    EXPECT_EQ(foe->hitCnt - before, c.loss > 0 ? 1 : 0) << "a dodged hit is not counted";
  }
}

TEST_F(Combat, AForcedEndOfTurnReportsItselfThenTheOpponentASecondLater) {
  StartStage();
  Settle(GameState::EnemyTurn);
  foe->hpNow = 0;
  foe->ForceEndTurn();
  // At 0.25 s the enemy's own report is the single entry. At 1.25 s the turn still stands, and by
  // 1.35 s it has gone to the player.
  StepSeconds(0.25);
  ASSERT_EQ(stage->endTurnList.size(), 1u);
  EXPECT_EQ(stage->endTurnList.front().get(), foe);
  StepSeconds(1);
  EXPECT_TRUE(StageController::IsEnemyTurn());
  StepSeconds(0.1);
  EXPECT_TRUE(StageController::IsPlayerInput());
}

TEST_F(Combat, ConsecutiveNormalAttacksNeverRepeatAnActionIndex) {
  std::set<std::int32_t> seen;
  for (std::uint32_t seed : {1u, 7u, 99u, 2024u}) {
    platform::Random::InitState(seed);
    // The log grows across seeds; without this the count of 40 below would include the hits of
    // earlier runs.
    clipCalls.clear();
    Settle(GameState::PlayerInput);
    hero->InitChar(1, 1000, PropColor::none);
    foe->InitChar(1, 100000, PropColor::Blu);
    Attack(40, PropColor::Red);
    // The 40 hits need 0.2 s, then eight waits that add up to 1.665 s and 31 waits of 0.09 s:
    // about 4.66 s before rounding to frames.
    StepSeconds(6);
    auto hits = HeroHits("30|NR");
    ASSERT_EQ(hits.size(), 40u) << "seed " << seed;
    for (std::size_t i = 0; i < hits.size(); ++i) {
      EXPECT_GE(hits[i].actIdx, 0);
      EXPECT_LE(hits[i].actIdx, 5);
      if (i > 0) {
        EXPECT_NE(hits[i].actIdx, hits[i - 1].actIdx) << "seed " << seed << " attack " << i;
      }
      seen.insert(hits[i].actIdx);
    }
  }
  // Switching between two indices would also avoid repeats; the set gathered over the four seeds
  // shows that all six are used.
  EXPECT_EQ(seen.size(), 6u);
}

TEST_F(Combat, AComboAboveFifteenCountsTheComboQuestOnce) {
  struct Case {
    std::int32_t count, quest;
  };
  StartStage();
  for (Case c : {Case{15, 0}, Case{16, 1}}) {
    std::int32_t before = SaveDataObject::GetDailyQuestCount(14006);
    StageController::SetPlayerAction();
    // No frame is stepped before the check, so the quest has to be counted within this call.
    hero->AttackEnemy(c.count, PropColor::Red);
    EXPECT_EQ(SaveDataObject::GetDailyQuestCount(14006) - before, c.quest) << c.count;
    // The call has started an attack that would run on into the next case; this drops it.
    hero->StopAllRoutines();
    hero->ResetAnim();
  }
}

TEST_F(Combat, TheSpecialAttackUsesTheSkillEquippedForTheColour) {
  struct Case {
    std::int32_t skill;
    bool posMove;
  };
  StartStage();
  // 11005 runs first, while posIdx is still 0. After 11003 the position animator could still hold
  // 3.
  for (Case c : {Case{11005, false}, Case{11003, true}}) {
    Settle(GameState::PlayerInput);
    SaveDataObject::data->selectedSkill.Set(PropColor::Yel, c.skill);
    hero->InitChar(1, 1000, PropColor::none);
    foe->InitChar(1, 100000, PropColor::Red);
    Attack(0, PropColor::Yel);
    // With a count of 0 the special starts between 0.55 and 0.65 s after the link; until then
    // skillNum reads -1.
    StepSeconds(0.55);
    EXPECT_EQ(hero->skillNum, -1);
    StepSeconds(0.1);
    EXPECT_EQ(hero->skillNum, c.skill - 11000);
    EXPECT_EQ(heroModel->GetInteger("actIdx"), c.skill - 11000);
    EXPECT_EQ(hero->posAnim->GetInteger("posIdx"), c.posMove ? c.skill - 11000 : 0) << c.skill;
  }
}

}  // namespace
