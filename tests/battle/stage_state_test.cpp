/*
 * Checks the stage's state queries and writers, the main colour drawn from the saved stage, and
 * the collected buffs, on a bare object instead of the loaded battle scene. Most calls go through
 * static functions that answer for the controller held in StageController::sc; a test builds one
 * with MakeController or leaves it out to check the fallback answers. Tests that read the wave or
 * the collected buffs run a frame first.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "battle/buff_manager.h"
#include "battle/stage_controller.h"
#include "core/buff_data.h"
#include "platform/core/object.h"
#include "tests/support/battle_world.h"

namespace {

class StageState : public testsupport::BattleWorld {
 protected:
  StageController* MakeController() {
    auto* o = platform::Object::Create("StageController");
    o->AddComponent<BuffManager>();
    return o->AddComponent<StageController>();
  }
};

TEST_F(StageState, EachQueryAnswersForItsOwnStateOnly) {
  StageController* sc = MakeController();
  using Query = bool (*)();
  // The order must match the values of GameState, since the index doubles as the state: at s = 2
  // only the third query, IsPlayerAction, may answer true.
  const Query queries[] = {&StageController::IsBeforeGame, &StageController::IsPlayerInput,
                           &StageController::IsPlayerAction, &StageController::IsEnemyTurn,
                           &StageController::IsPaused,     &StageController::IsGameOver};
  for (int s = 0; s < 6; ++s) {
    sc->gameState = static_cast<GameState>(s);
    for (int q = 0; q < 6; ++q) EXPECT_EQ(queries[q](), q == s) << "state " << s << " query " << q;
  }
}

TEST_F(StageState, WritersSetTheirStateAndGameOverEmptiesTheCollectedBuffs) {
  StageController* sc = MakeController();
  Step();
  auto buffs = BuffManager::GetCollectedBuffs();
  // Set through the kept handle, this level has to survive the three writers below and go only at
  // game over.
  buffs->Set(13001, 2);
  StageController::SetPlayerInput();
  EXPECT_EQ(sc->gameState, GameState::PlayerInput);
  StageController::SetPlayerAction();
  EXPECT_EQ(sc->gameState, GameState::PlayerAction);
  StageController::SetEnemyTurn();
  EXPECT_EQ(sc->gameState, GameState::EnemyTurn);
  EXPECT_EQ(BuffManager::GetBuffLevel(13001), 2);
  StageController::SetGameOver();
  EXPECT_EQ(sc->gameState, GameState::GameOver);
  EXPECT_EQ(BuffManager::GetBuffLevel(13001), 0);
  // The same map lives on, emptied: whoever keeps it sees later pick-ups.
  EXPECT_EQ(BuffManager::GetCollectedBuffs(), buffs);
  EXPECT_TRUE(buffs->empty());
}

TEST_F(StageState, WithoutAControllerNothingReactsAndWritersAreHarmless) {
  EXPECT_FALSE(StageController::IsPlayerInput());
  EXPECT_FALSE(StageController::IsBeforeGame());
  // With no controller to hold it, the state written here is dropped, so the query after it still
  // answers false.
  StageController::SetPlayerInput();
  StageController::SetGameOver();
  EXPECT_FALSE(StageController::IsPlayerInput());
  EXPECT_EQ(StageController::GetCircleManager(), nullptr);
  EXPECT_TRUE(StageController::GetMainCircles().empty());
}

TEST_F(StageState, MainColourFollowsTheSavedStage) {
  // The expected index is (stage - 1) % 3 once stages below 1 are raised to 1: stage 31 gives 30 %
  // 3 = 0. INT32_MIN has to be raised before the subtraction, which would overflow.
  struct Case {
    int stage;
    int main;
  };
  // A saved stage below 1 is played as stage 1, in stage 1's colour.
  for (const Case c : {Case{1, 0}, {2, 1}, {3, 2}, {4, 0}, {5, 1}, {6, 2}, {31, 0}, {0, 0}, {-7, 0}, {INT32_MIN, 0},
                       {INT32_MAX, 0}}) {
    SetStage(c.stage);
    EXPECT_EQ(StageController::GetMainColorIdx(), c.main) << "stage " << c.stage;
  }
}

TEST_F(StageState, ASecondControllerRemovesItself) {
  StageController* first = MakeController();
  auto* second = platform::Object::Create("Second");
  second->AddComponent<StageController>();
  Step();
  EXPECT_EQ(StageController::sc.get(), first);
  EXPECT_EQ(first->waveCount, 1);
  EXPECT_EQ(StageController::GetWaveNow(), 1);
}

TEST_F(StageState, BuffQueriesReadTheCollectedLevelAndItsEffect) {
  MakeController();
  Step();
  EXPECT_EQ(BuffManager::GetBuffLevel(13009), 0);
  EXPECT_EQ(BuffManager::GetBuffEffectNum(13009), 0.0f);
  ASSERT_TRUE(BuffData::InitStaticData().ok());
  BuffManager::GetCollectedBuffs()->Set(13009, 1);
  EXPECT_EQ(BuffManager::GetBuffLevel(13009), 1);
  // Compared with the table's own value, so retuning the buff does not break the test.
  EXPECT_EQ(BuffManager::GetBuffEffectNum(13009), BuffData::GetEffectNum(13009, 1));
}

}  // namespace
