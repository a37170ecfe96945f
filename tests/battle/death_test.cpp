/*
 * Checks what follows when a combatant's HP reaches zero: the revive, the loss, the win or the
 * next enemy's entry. Hits go straight through HitEnemy instead of being played by clips, so each
 * test picks the HP, the hit type and the moment itself. A finishing type such as DS settles a
 * dead enemy at once, while a normal one such as NR leaves it at 0 until a finishing hit or the
 * passing of the turn. Results are read from the stage state, quest counters, sent events and time
 * scale, and hits after the end must not change them.
 */
#include <gtest/gtest.h>

#include "battle/buff_manager.h"
#include "battle/health_bar_controller.h"
#include "battle/text_anim_player.h"
#include "core/save_data_object.h"
#include "platform/core/time.h"
#include "tests/battle/fight_world.h"

using namespace battletest;
using platform::Time;

namespace {

// Both combatants start with power 100, so the default share of 50 deals 50: enough to kill
// whoever a test has put at 10 HP.
class Death : public FightWorld {
 protected:
  void SetUp() override {
    FightWorld::SetUp();
    StartStage();
    hero->InitChar(100, 1000, PropColor::none);
    foe->InitChar(100, 1000, PropColor::Blu);
  }
  // A hit of the enemy on the hero, or of the hero on the enemy, as a clip deals it.
  void FoeHits(const std::string& type, float share = 50) { foe->HitEnemy(hero->MidlePos(), share, type); }
  void HeroHits(const std::string& type, float share = 50) { hero->HitEnemy(foe->MidlePos(), share, type); }
  static std::int32_t Quest(std::int32_t n) { return SaveDataObject::GetDailyQuestCount(n); }
};

TEST_F(Death, TheHeroRevivesOnceAtLevelOneAfterOneAndAHalfSecondsOfRealTime) {
  Collect(13013);
  // Slowed time tells the two clocks apart: a wait of 1.5 s in game time would take 7.5 real
  // seconds here.
  Time::SetTimeScale(0.2f);
  hero->hpNow = 10;
  FoeHits("DS");
  EXPECT_EQ(hero->hpNow, 0);
  EXPECT_TRUE(hero->revive);
  EXPECT_TRUE(log->Contains("CharController revive : True"));
  // Level 2 marks the revive as spent, which is why the second death further down is final.
  EXPECT_EQ(BuffManager::GetBuffLevel(13013), 2);
  EXPECT_FALSE(StageController::IsGameOver());

  StepSeconds(1.45);
  EXPECT_EQ(hero->hpNow, 0) << "still waiting in real time";
  StepSeconds(0.1);
  EXPECT_EQ(hero->hpNow, hero->MaxHP() / 2);
  EXPECT_EQ(hero->hpBar->hpNow, hero->MaxHP() / 2);
  StepSeconds(0.5);
  EXPECT_FALSE(hero->revive) << "cleared when the revive ends";

  hero->hpNow = 10;
  FoeHits("DS");
  EXPECT_TRUE(StageController::IsGameOver()) << "the revive was used";
  // The death that led to the revive sent no event; this one is the first.
  EXPECT_EQ(CountSent("player_death"), 1);
}

// The revive is taken as soon as the hero falls, but the HP comes back 1.5 s later. A hit at 0.5 s
// still finds 0 HP and a spent buff, so the stage is lost.
TEST_F(Death, ASecondHitInTheReviveWindowLosesTheStage) {
  Collect(13013);
  hero->hpNow = 10;
  FoeHits("DS");
  StepSeconds(0.5);
  FoeHits("DS");
  EXPECT_TRUE(StageController::IsGameOver());
  auto deaths = SentNamed("player_death");
  ASSERT_EQ(deaths.size(), 1u);
  EXPECT_EQ(IntParam(deaths[0], "stage_id"), 1);
  EXPECT_EQ(IntParam(deaths[0], "wave_num"), 1);
  EXPECT_EQ(CountSent("stage_fail"), 1);
}

TEST_F(Death, TheFirstEndOfHitAfterAReviveStartedIsAbsorbedAndAResetClearsTheFlag) {
  Collect(13013);
  hero->hpNow = 10;
  FoeHits("DS");
  // Stands for the end of the hit that felled the hero. It uses up the flag instead of ending the
  // turn, which would move the fight on under a hero about to rise.
  hero->HitEnd();
  EXPECT_FALSE(hero->revive);
  StepSeconds(1);
  EXPECT_TRUE(StageController::IsPlayerInput()) << "the absorbed end of hit sent nobody home";

  // Set by hand so that ResetCharacter alone is tested, without a revive in progress.
  hero->revive = true;
  player->ResetCharacter();
  EXPECT_FALSE(hero->revive);
}

// Unlike a win, a loss needs no finishing hit: the normal type N1 ends the stage just as DS does.
TEST_F(Death, ALossOfAnyHitTypeEndsTheStageOnScreenOnce) {
  for (const char* type : {"N1", "DS"}) {
    Settle(GameState::EnemyTurn);
    sent.clear();
    // The trigger set by the first case would otherwise still be there and satisfy the check in
    // the second.
    stage->startEndAnim->ResetTrigger("fail");
    hero->InitChar(100, 1000, PropColor::none);
    foe->InitChar(100, 1000, PropColor::Blu);
    std::int32_t unhurt = Quest(14007);
    hero->hpNow = 10;
    FoeHits(type);
    EXPECT_TRUE(StageController::IsGameOver()) << type;
    EXPECT_TRUE(PanelTriggered("fail")) << type;
    EXPECT_EQ(Time::timeScale(), 0.03f) << type << ": the final slow motion runs";
    // A further hit on the fallen hero must not send the death or the failure again.
    FoeHits("DS");
    EXPECT_EQ(CountSent("player_death"), 1) << type;
    EXPECT_EQ(CountSent("stage_fail"), 1) << type;
    EXPECT_EQ(Quest(14007), unhurt) << type << ": never on a loss";
  }
}

TEST_F(Death, AFinishingHitOnTheLastEnemyWinsOnceAndCountsTheKillOnce) {
  MakeLastEnemy();
  foe->hpNow = 10;
  // The 50 damage is cut off at the 10 HP left, and neither the win nor the kill is counted yet.
  HeroHits("N2");
  EXPECT_EQ(foe->hpNow, 0);
  EXPECT_FALSE(StageController::IsGameOver()) << "a normal hit does not win";
  EXPECT_EQ(Quest(14001), 0);

  // Lands on an enemy already at 0: the finishing type, not the loss of HP, settles the kill and
  // the stage.
  HeroHits("DS");
  EXPECT_TRUE(StageController::IsGameOver());
  EXPECT_TRUE(PanelTriggered("clear"));
  EXPECT_EQ(Time::timeScale(), 0.03f);
  EXPECT_EQ(SaveDataObject::GetStageNow(), 2);
  EXPECT_EQ(Quest(14001), 1);
  EXPECT_EQ(Quest(14002), 1);
  EXPECT_EQ(Quest(14007), 1) << "the hero was unhurt";
  auto kills = SentNamed("enemy_killed");
  ASSERT_EQ(kills.size(), 1u);
  // No special attack is playing because the hit was dealt directly, so the event carries the idle
  // skill number.
  EXPECT_EQ(IntParam(kills[0], "skill_num"), -1);
  EXPECT_EQ(CountSent("+enemies_killed"), 1);

  // The final slow motion has to run out first, or the unchanged time scale after the next hit
  // would prove nothing.
  StepSeconds(2);
  EXPECT_EQ(Time::timeScale(), 1) << "the slow motion ended";
  HeroHits("DS");
  EXPECT_EQ(Time::timeScale(), 1) << "no second stage end";
  EXPECT_EQ(CountSent("stage_clear"), 1);
  EXPECT_EQ(Quest(14001), 1);
  EXPECT_EQ(Quest(14007), 1);
  EXPECT_EQ(CountSent("enemy_killed"), 1);
}

// Unhurt is judged against the raised maximum: 13015 makes it 1000 x 112 / 100 = 1120. One HP
// missing, 999 of 1000, is enough to lose the count.
TEST_F(Death, AWinWithTheHeroHurtOrBelowItsRaisedMaximumCountsNoClearWithoutDamage) {
  struct Case {
    const char* what;
    bool hurt;
    bool maxHpBuff;
    std::int32_t quest;
  };
  const Case cases[] = {{"unhurt under a max-HP buff", false, true, 1}, {"hurt", true, false, 0}};
  for (const Case& c : cases) {
    Settle(GameState::PlayerAction);
    MakeLastEnemy();
    if (c.maxHpBuff) Collect(13015);
    hero->InitChar(100, 1000, PropColor::none);
    // Comes after Collect and InitChar because MaxHP depends on both the buff and the base HP.
    hero->SetHP(hero->MaxHP() - (c.hurt ? 1 : 0));
    foe->InitChar(100, 10, PropColor::Blu);
    std::int32_t before = Quest(14007);
    HeroHits("DS");
    ASSERT_TRUE(StageController::IsGameOver()) << c.what;
    EXPECT_EQ(Quest(14007) - before, c.quest) << c.what;
  }
}

// Covers a last enemy brought to 0 by a normal hit with no finisher after it. The passing turn
// finds it dead and does the whole win, kill and quest included, exactly once.
TEST_F(Death, TheLastEnemyLeftAtZeroWithoutAFinishingHitIsWonWhenTheTurnPasses) {
  MakeLastEnemy();
  StageController::SetPlayerAction();
  foe->hpNow = 10;
  HeroHits("NR");
  ASSERT_EQ(foe->hpNow, 0);
  hero->ForceEndTurnNow();
  StepSeconds(0.2);
  EXPECT_TRUE(StageController::IsGameOver());
  EXPECT_EQ(CountSent("stage_clear"), 1);
  EXPECT_EQ(CountSent("enemy_killed"), 1);
  EXPECT_EQ(Quest(14001), 1);
  EXPECT_TRUE(PanelTriggered("clear"));
}

TEST_F(Death, ThePassedTurnAfterTheLastButOneEnemyBringsTheLastOneIn) {
  while (enemySide->charInfos.size() > 1) enemySide->charInfos.pop_front();
  // One enemy is left to come after the one standing. Killing the present one must therefore not
  // clear the stage; the next one enters during the enemy's turn and gives the turn back within
  // 0.9 s.
  StageController::SetPlayerAction();
  foe->hpNow = 10;
  HeroHits("DS");
  hero->ForceEndTurnNow();
  StepSeconds(0.2);
  EXPECT_TRUE(StageController::IsEnemyTurn());
  EXPECT_FALSE(StageController::IsGameOver());
  EXPECT_GT(foe->hpNow, 0) << "the last enemy stands";
  StepSeconds(0.7);
  EXPECT_TRUE(StageController::IsPlayerInput()) << "its entry hands the turn back";
  EXPECT_EQ(CountSent("stage_clear"), 0);
}

TEST_F(Death, AKilledEnemyWithOthersToComeIsCountedAndTheNextOneEnters) {
  ASSERT_FALSE(enemySide->charInfos.empty());
  // Read before the turn starts, while the next enemy is still at the head of the queue.
  std::int32_t nextHp = enemySide->charInfos.front().hp;
  StageController::SetPlayerAction();
  foe->hpNow = 10;
  HeroHits("DS");
  EXPECT_FALSE(StageController::IsGameOver());
  EXPECT_EQ(Quest(14001), 1);
  // Takes the place of the turn flip, so the entry is tested without waiting for the hero's way
  // home.
  StageController::SetEnemyTurn();
  enemySide->StartTurn();
  EXPECT_EQ(StageController::GetWaveNow(), 2);
  StepSeconds(0.05);
  EXPECT_EQ(foe->hpNow, nextHp);
  // The finishing hit counted the kill; the turn that finds the enemy dead must not count it
  // again.
  EXPECT_EQ(Quest(14001), 1);
}

TEST_F(Death, ADamageNumberShowsTheHitOrDodgeWhenItRoundsToNothing) {
  struct Case {
    float share;
    const char* text;
    bool critical;
  };
  Collect(13016);  // every hit is critical
  // Half of power 100 is 50, doubled to 100 by the critical. A share of 0 stays 0 after doubling,
  // and then the number reads DODGE and drops the critical look.
  for (Case c : {Case{50, "100", true}, Case{0, "DODGE", false}}) {
    HeroHits("NR", c.share);
    TextAnimPlayer* shown = ShownNumber();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->textUI->text, c.text);
    EXPECT_EQ(Triggered(shown->anim.get(), "crit"), c.critical) << c.text;
    StepSeconds(1.0);  // the number goes back to the pool after its lifetime
  }
}

}  // namespace
