/*
 * Follows a fight through its turn flips, pauses, waves, start and resets, all measured in game
 * time. Both combatants report the end of their action, a 0.1 s wait runs, and then the state
 * flips; a pause sets the time scale to 0 and so freezes that wait and the longer ones of start
 * and reset. The tests share the fixture's stage, hero, foe and screens, and use Settle or
 * StartStage to reach a known state. Delays are checked just before and just after they end, so
 * changing a delay or the frame step can move several checks.
 */
#include <gtest/gtest.h>

#include "battle/buff_manager.h"
#include "core/character_data.h"
#include "core/save_data_object.h"
#include "platform/core/time.h"
#include "platform/ui/text.h"
#include "screens/tutorial_manager.h"
#include "tests/battle/fight_world.h"

using namespace battletest;
using platform::Time;

namespace {

class Turns : public FightWorld {};

// A time effect that writes the time scale every frame, as a slow motion ramping in real time.
class ScaleWriter : public platform::Component {
 public:
  // Each write comes after a frame wait, so the first lands one frame after the start. The last
  // scale written stays in force when the routine ends.
  platform::Routine Write(float scale, int frames) {
    for (int i = 0; i < frames; ++i) {
      co_await platform::NextFrame{};
      Time::SetTimeScale(scale);
    }
  }
};

TEST_F(Turns, TheTurnFlipsOnceBothCombatantsReportedAndNotForOneReportingTwice) {
  struct Case {
    GameState from, to;
  };
  // The two player states both lead to the enemy's turn, and the enemy's turn leads back to player
  // input. Before and GameOver must stay put even when both combatants have reported.
  const Case cases[] = {{GameState::PlayerInput, GameState::EnemyTurn}, {GameState::PlayerAction, GameState::EnemyTurn},
                        {GameState::EnemyTurn, GameState::PlayerInput}, {GameState::Before, GameState::Before},
                        {GameState::GameOver, GameState::GameOver}};
  for (const Case& c : cases) {
    Settle(c.from);
    StageController::SetEndAction(hero);
    // The second report from the same combatant must not count as the other one's. The 0.3 s that
    // follow are three times the wait, so a wrong flip would show.
    StageController::SetEndAction(hero);
    StepSeconds(0.3);
    EXPECT_EQ(stage->gameState, c.from) << "one reporter, twice";
    StageController::SetEndAction(foe);
    StepSeconds(0.05);
    EXPECT_EQ(stage->gameState, c.from) << "inside the 0.1 s wait";
    // Together with the 0.05 s above this makes 0.12 s, just past the 0.1 s wait.
    StepSeconds(0.07);
    EXPECT_EQ(stage->gameState, c.to) << static_cast<int>(c.from);
  }
}

TEST_F(Turns, APauseInsideTheWaitHoldsTheFlip) {
  StartStage();
  // Hidden by hand first, so that finding it active below proves the button opened it.
  pauseScreen->SetActive(false);
  StageController::SetEndAction(hero);
  StageController::SetEndAction(foe);
  StepSeconds(0.05);
  StageController::PauseButtonPushed();
  EXPECT_TRUE(StageController::IsPaused());
  EXPECT_TRUE(pauseScreen->activeSelf());
  EXPECT_EQ(Time::timeScale(), 0);
  // Two seconds of frames at time scale 0 use up none of the wait.
  StepSeconds(2);
  EXPECT_TRUE(StageController::IsPaused());
  StageController::PauseButtonPushed();
  EXPECT_TRUE(StageController::IsPlayerInput());
  EXPECT_EQ(Time::timeScale(), 1);
  // The wait goes on from where it stopped: 0.05 s before the pause plus 0.03 s is 0.08 s, still
  // too early. The next 0.05 s bring it to 0.13 s and the flip is due.
  StepSeconds(0.03);
  EXPECT_TRUE(StageController::IsPlayerInput());
  StepSeconds(0.05);
  EXPECT_TRUE(StageController::IsEnemyTurn());
}

// Presses the pause button in the per-frame step of the first frame at or after `at` (game time).
class PausePresser : public platform::Component {
 public:
  double at = 0;
  bool pressed = false;

 protected:
  void OnUpdate() override {
    // The small tolerance keeps rounding in the summed frame times from pushing the press one
    // frame late. The flag limits it to one press, since a second would resume the game.
    if (pressed || Time::timeAsDouble() + 1e-4 < at) return;
    pressed = true;
    StageController::PauseButtonPushed();
  }
};

TEST_F(Turns, APausePressedInTheFrameTheWaitEndsHoldsTheFlipUntilTheResume) {
  // With frames of 0.02 s the 0.1 s wait ends on the fifth frame, the same one in which the
  // presser acts.
  step = 0.02;
  StartStage();
  StageController::SetPlayerAction();
  auto* presser = platform::Object::Create("Presser")->AddComponent<PausePresser>();
  // Taken in the same frame as the two reports below, so that the press and the end of the wait
  // fall due together.
  presser->at = Time::timeAsDouble() + 0.1;
  StageController::SetEndAction(hero);
  StageController::SetEndAction(foe);
  StepSeconds(0.5);
  ASSERT_TRUE(presser->pressed);
  EXPECT_TRUE(StageController::IsPaused()) << "no flip behind the pause screen";
  StageController::PauseButtonPushed();
  // A single frame after the resume is enough, because the wait itself was already over when the
  // pause began.
  StepSeconds(step);
  EXPECT_TRUE(StageController::IsEnemyTurn()) << "the attack is answered after the resume";
}

TEST_F(Turns, ThePauseKeepsTheSlowTimeScaleAndHoldsAgainstEffectsInRealTime) {
  StartStage();
  Time::SetTimeScale(0.3f);
  StageController::PauseButtonPushed();
  double before = Time::timeAsDouble();
  auto* effect = platform::Object::Create("Effect")->AddComponent<ScaleWriter>();
  // The effect keeps writing 0.65 while the game is paused. The pause must hold the real scale at
  // 0 yet remember the written value for the resume; otherwise an effect could set the game moving
  // behind the pause screen.
  effect->StartRoutine(effect->Write(0.65f, 30));
  StepSeconds(1);
  EXPECT_EQ(Time::timeAsDouble(), before) << "game time stood still";
  EXPECT_EQ(Time::timeScale(), 0);
  StageController::PauseButtonPushed();
  EXPECT_EQ(Time::timeScale(), 0.65f) << "the resume restores the effect's latest scale";

  // The second round runs without a writer, so the resume must return the 0.3 in force at this
  // pause and not the 0.65 kept from the first one.
  Time::SetTimeScale(0.3f);
  StageController::PauseButtonPushed();
  StepSeconds(1);
  StageController::PauseButtonPushed();
  EXPECT_EQ(Time::timeScale(), 0.3f);
}

TEST_F(Turns, ThePauseIsRefusedAtGameOverAndTheResumeOnlyFromThePauseScreen) {
  Settle(GameState::GameOver);
  StageController::PauseButtonPushed();
  EXPECT_TRUE(StageController::IsGameOver());
  EXPECT_FALSE(pauseScreen->activeSelf());

  Settle(GameState::PlayerInput);
  StageController::PauseButtonPushed();
  // The state is still paused but the screen is no longer showing. The button resumes only while
  // the screen is active, so this press must leave both the state and the zero time scale alone.
  pauseScreen->SetActive(false);
  StageController::PauseButtonPushed();
  EXPECT_TRUE(StageController::IsPaused());
  EXPECT_EQ(Time::timeScale(), 0);
}

TEST_F(Turns, ANewWaveOpensOnceAndIsReported) {
  StartStage();
  StageController::CheckNextWave(2);
  // A repeat of the same wave number must neither advance the count nor send a second event.
  StageController::CheckNextWave(2);
  EXPECT_EQ(StageController::GetWaveNow(), 2);
  auto reached = SentNamed("wave_reached");
  ASSERT_EQ(reached.size(), 1u);
  EXPECT_EQ(IntParam(reached[0], "wave_num"), 2);
  EXPECT_EQ(IntParam(reached[0], "stage_id"), 1);
}

TEST_F(Turns, LinksAreRefusedBeforeTheStartAndAfterTheEnd) {
  for (GameState s : {GameState::Before, GameState::GameOver}) {
    Settle(s);
    // Drops the clips recorded so far, so that a Hit found below can only come from this attack.
    clipCalls.clear();
    stage->CircleSelectAttack(3, PropColor::Red);
    StepSeconds(2);
    EXPECT_TRUE(Calls("Hit").empty()) << static_cast<int>(s);
    EXPECT_EQ(hero->transform().position(), hero->charInitPos);
  }
}

TEST_F(Turns, StartingTheStageWaitsHalfASecondAndReportsItsWave) {
  stage->StartGame();
  EXPECT_FALSE(menu->activeSelf());
  EXPECT_TRUE(PanelTriggered("start"));
  // The menu closes at once but play begins after 0.5 s: 0.45 s is still before the game, 0.55 s
  // is in it.
  StepSeconds(0.45);
  EXPECT_TRUE(StageController::IsBeforeGame());
  StepSeconds(0.1);
  EXPECT_TRUE(StageController::IsPlayerInput());
  EXPECT_TRUE(stage->healthBarUI->activeSelf());
  auto started = SentNamed("stage_start");
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(IntParam(started[0], "stage_id"), 1);
  EXPECT_EQ(IntParam(started[0], "wave_num"), 1);
  EXPECT_EQ(panel->object()->Find("StageNum")->GetComponent<platform::Text>()->text(), "Level 01");
}

TEST_F(Turns, GetToTitleOutsideThePauseScreenOpensItAndTheResetWaitsForTheResume) {
  struct Case {
    GameState from;
    bool opensPause;
  };
  // From a running turn the title button opens the pause, which stops game time and with it the
  // rest of the reset. At game over no pause can open, so the reset finishes within the 2 s.
  for (Case c : {Case{GameState::PlayerInput, true}, Case{GameState::EnemyTurn, true}, Case{GameState::GameOver, false}}) {
    Settle(c.from);
    // Clears the trigger left by the previous case, so each pass sees its own.
    panel->ResetTrigger("reset");
    stage->GetToTitle();
    EXPECT_TRUE(PanelTriggered("reset")) << "the reset's first step runs at once";
    EXPECT_EQ(StageController::IsPaused(), c.opensPause);
    StepSeconds(2);
    EXPECT_EQ(StageController::IsBeforeGame(), !c.opensPause);
    if (c.opensPause) {
      StageController::PauseButtonPushed();
      EXPECT_EQ(stage->gameState, c.from);
      // The 0.8 s of the reset count only from the resume, as the 2 s spent paused moved no game
      // time.
      StepSeconds(0.85);
      EXPECT_TRUE(StageController::IsBeforeGame());
    }
  }
}

TEST_F(Turns, TheStartButtonWaitsForARunningLesson) {
  TutorialManager::tutor->tutEnd = false;
  stage->StartGame();
  // Twice the normal start delay, so a start that was merely late would have shown.
  StepSeconds(1);
  EXPECT_TRUE(StageController::IsBeforeGame());
  EXPECT_TRUE(menu->activeSelf());
}

TEST_F(Turns, GetToTitleFromThePauseScreenSetsTheStageUpAgainAfterPointEight) {
  StartStage();
  StageController::CheckNextWave(2);
  StageController::PauseButtonPushed();
  stage->GetToTitle();
  EXPECT_TRUE(StageController::IsPlayerInput()) << "the pause screen closed";
  EXPECT_FALSE(pauseScreen->activeSelf());
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_TRUE(PanelTriggered("reset"));
  // 0.78 s is just short of the 0.8 s reset, and the 0.05 s below carry it to 0.83 s.
  StepSeconds(0.78);
  EXPECT_TRUE(StageController::IsPlayerInput());
  StepSeconds(0.05);
  EXPECT_TRUE(StageController::IsBeforeGame());
  EXPECT_TRUE(menu->activeSelf());
  EXPECT_EQ(StageController::GetWaveNow(), 1);

  // Forgets the first start's event, so the one counted below belongs to the second start. Its
  // wave number must be back at 1 although the old run had reached wave 2.
  sent.clear();
  StartStage();
  auto started = SentNamed("stage_start");
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(IntParam(started[0], "wave_num"), 1);
}

TEST_F(Turns, AResetLandsNothingOfTheOldStageOnTheNewOne) {
  StartStage();
  // A stray report of the old stage, a second reset press and a start press during the reset.
  Settle(GameState::GameOver);
  StageController::SetEndAction(hero);
  log->Clear();
  stage->ResetStage();
  // The reset above is still waiting, so this second request must be dropped rather than queued.
  stage->GetToNextStage();
  StepSeconds(0.5);
  // Pressed 0.5 s into the 0.8 s reset. Had it been kept, its own half second would be over by the
  // check at 1.5 s and play would have begun.
  stage->StartGame();
  StepSeconds(1);
  EXPECT_TRUE(StageController::IsBeforeGame()) << "the pending start was dropped";
  EXPECT_EQ(CountSent("stage_start"), 1);
  // A single reset clears the enemies twice, so a count above 2 would mean the second request ran
  // as well.
  EXPECT_EQ(log->Count("EnemyController.ResetCharacters()"), 2) << "one reset, not two";

  StartStage();
  // The hero's report from the old stage together with this one would make a full pair. No flip
  // after 0.3 s shows that the reset cleared it.
  StageController::SetEndAction(foe);
  StepSeconds(0.3);
  EXPECT_TRUE(StageController::IsPlayerInput()) << "the old report was forgotten";
}

TEST_F(Turns, NextStageAfterAWinAndRetryAfterALossSetUpTheSavedStage) {
  struct Case {
    bool win;
    std::int32_t stage;
  };
  // The order matters: the win moves the save from stage 1 to 2, and the loss then starts on stage
  // 2 and must stay there.
  for (Case c : {Case{true, 2}, Case{false, 2}}) {
    StartStage();
    if (c.win) StageController::SetGameWin();
    else StageController::SetGameLoss();
    ASSERT_TRUE(StageController::IsGameOver());
    if (c.win) stage->GetToNextStage();
    else stage->ResetStage();
    StepSeconds(0.85);
    EXPECT_TRUE(StageController::IsBeforeGame());
    EXPECT_EQ(StageController::CurrentPlayingStageId, c.stage);
    EXPECT_EQ(enemySide->stageNum, c.stage);
    EXPECT_EQ(hero->hpNow, hero->MaxHP());
  }
}

TEST_F(Turns, ChangingTheHeroSavesItAndResetsItsStats) {
  SaveDataObject::SetCharUpgrade(12002, 1);
  stage->ChangeHero(12002);
  EXPECT_EQ(SaveDataObject::GetSelectedChar(), 12002);
  EXPECT_EQ(player->selectedChar, 12002);
  // With level 1 saved above, attack and health equal the table's basic values, with no upgrade on
  // top.
  EXPECT_EQ(hero->attPower, CharacterData::GetBasicPwr(12002));
  EXPECT_EQ(hero->hpNow, CharacterData::GetBasicHp(12002));
}

}  // namespace
